// The machine's record setting as Windows keeps it, in the registry of the test's Wine prefix:
// read with who made it, and refused while users other than the administrators may change it.

#include <windows.h>
// After windows.h, whose types they use.
#include <aclapi.h>
#include <sddl.h>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "record/machine_setting.h"
#include "record/record_error.h"

using namespace pelora;

namespace {

// Checks requiredRecordSetting() against a real registry key. makeSetting() writes the key and
// replaces its owner and access list, the tests read it back through requiredRecordSetting(), and
// cleanup() deletes it after each test row so that none starts with another's key. The path here
// must match the one spelled out for SetNamedSecurityInfoW, which takes MACHINE in place of the
// root handle.
constexpr const wchar_t* kKey = L"SOFTWARE\\PELORA_MMSI";

void removeSetting() {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_64KEY, 0);
}

// The key with its value Record, then given the owner and access list that @p sddl describes.
bool makeSetting(const QString& record, const QString& sddl) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring text = record.toStdWString();
    // The registry counts bytes and wants the terminating null included: 25 characters make (25 +
    // 1) * 2 = 52 bytes.
    const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    const bool written =
        RegSetValueExW(key, L"Record", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       size) == ERROR_SUCCESS;
    RegCloseKey(key);

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // After a failed write the conversion is not attempted, so this early return has no descriptor
    // to free.
    if (!written || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                        reinterpret_cast<const wchar_t*>(sddl.utf16()), SDDL_REVISION_1,
                        &descriptor, nullptr)) {
        return false;
    }
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL access = nullptr;
    PSID owner = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &access, &defaulted);
    GetSecurityDescriptorOwner(descriptor, &owner, &defaulted);
    // The protected flag keeps out entries inherited from SOFTWARE, so the key has just the rights
    // in the SDDL. Both owner and access point into descriptor, which therefore is freed only
    // after this call.
    const DWORD status = SetNamedSecurityInfoW(
        const_cast<wchar_t*>(L"MACHINE\\SOFTWARE\\PELORA_MMSI"), SE_REGISTRY_KEY,
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
            PROTECTED_DACL_SECURITY_INFORMATION,
        owner, nullptr, access, nullptr);
    LocalFree(descriptor);
    return status == ERROR_SUCCESS;
}

}  // namespace

class TestMachineSettingWin : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { removeSetting(); }

    // The rights as Windows gives a key under HKEY_LOCAL_MACHINE\SOFTWARE, and as others may
    // get them.
    void onlyTheAdministratorsMayChangeIt_data() {
        QTest::addColumn<QString>("sddl");
        QTest::addColumn<QString>("refusal");  // what the refusal names; empty when read
        const QString administration = QStringLiteral("(A;;KA;;;SY)(A;;KA;;;BA)");
        // The CREATOR OWNER entry is inherit-only (IO): it grants nothing on this key itself, so
        // its full access must not cause a refusal.
        QTest::newRow("as Windows makes it")
            << "O:BAD:P" + administration + "(A;OICIIO;KA;;;CO)(A;;KR;;;BU)" << QString();
        // Users have two entries, the first only for reading; DC in the second is the bit for
        // setting values, so the entries must be judged together.
        QTest::newRow("users may set values")
            << "O:BAD:P" + administration + "(A;;KR;;;BU)(A;;CCDCLCSW;;;BU)"
            << "BUILTIN\\Users may change the key";
        // The WD among the rights is leave to rewrite the access list, with which Everyone could
        // grant themselves the rest; the last WD is Everyone.
        QTest::newRow("everyone may change the rights")
            << "O:BAD:P" + administration + "(A;;KRWD;;;WD)"
            << "Everyone may change the key";
        // The access list lets Users only read, but an owner may change the list, so ownership
        // alone must be refused.
        QTest::newRow("a user's key") << "O:BUD:P" + administration + "(A;;KR;;;BU)"
                                      << "the key belongs to BUILTIN\\Users";
    }
    void onlyTheAdministratorsMayChangeIt() {
        QFETCH(QString, sddl);
        QFETCH(QString, refusal);
        const QString record = QStringLiteral("postgresql://bench_1@records.workshop.lan/pelora");
        QVERIFY(makeSetting(record, sddl));
        try {
            const auto setting = requiredRecordSetting();
            // Reached only when nothing was thrown, so a row that expects a refusal fails here;
            // the catch block fails the opposite case.
            QVERIFY2(refusal.isEmpty(), "read a setting that others may change");
            QVERIFY(setting);
            QCOMPARE(setting->record, record);
            QCOMPARE(setting->owner, QStringLiteral("BUILTIN\\Administrators"));
            QCOMPARE(setting->place,
                     QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\PELORA_MMSI\\Record"));
        } catch (const RecordError& error) {
            QVERIFY2(!refusal.isEmpty(), error.what());
            QCOMPARE(error.kind(), RecordError::Kind::InvalidLocation);
            QVERIFY2(error.detail().contains(refusal), error.what());
        }
    }

    // The environment's setting file counts only where the registry holds none.
    void theRegistryBeforeTheEnvironment() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("record"));
        QFile setting(file);
        QVERIFY(setting.open(QIODevice::WriteOnly));
        setting.write("C:\\pelora\\test.sqlite\n");
        setting.close();
        qputenv(kMachineSettingVariable, file.toLocal8Bit());
        // The variable belongs to the whole process, and a failing check returns early; the guard
        // unsets it either way.
        const auto unset = qScopeGuard([] { qunsetenv(kMachineSettingVariable); });
        QCOMPARE(requiredRecordSetting().value().record, QStringLiteral("C:\\pelora\\test.sqlite"));
        // The file and its variable stay in place, so the changed answer below comes from the key
        // alone.
        QVERIFY(makeSetting(QStringLiteral("C:\\pelora\\workshop.sqlite"),
                            QStringLiteral("O:BAD:P(A;;KA;;;SY)(A;;KA;;;BA)(A;;KR;;;BU)")));
        QCOMPARE(requiredRecordSetting().value().record,
                 QStringLiteral("C:\\pelora\\workshop.sqlite"));
    }
};

QTEST_GUILESS_MAIN(TestMachineSettingWin)
#include "tst_machine_setting_win.moc"
