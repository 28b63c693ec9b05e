/*
 * Takes this machine's setting from the registry and accepts it only when the key's owner and
 * access list pass looseness(). The value is read first, because without one there is no setting
 * and the key's security is not asked for. A failed read, a loose key or a blank value becomes a
 * RecordError that names the registry place.
 */
#include <windows.h>
// After windows.h, whose types they use.
#include <aclapi.h>
#include <sddl.h>

#include <QString>
#include <optional>
#include <string>

#include "record/machine_setting.h"
#include "record/record_error.h"

namespace pelora {

namespace {

// Under HKEY_LOCAL_MACHINE, where the installer writes it (PELORA_RECORD=...) and Group Policy
// can: only the administrators may change what is there.
constexpr const wchar_t* kKey = L"SOFTWARE\\PELORA_MMSI";
constexpr const wchar_t* kValue = L"Record";
// The key as GetNamedSecurityInfoW names it.
constexpr const wchar_t* kSecurityObject = L"MACHINE\\SOFTWARE\\PELORA_MMSI";
const QString kPlace = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\PELORA_MMSI\\Record");

// The rights that let an account change the value, delete the key, or give itself those.
constexpr ACCESS_MASK kChangingRights =
    KEY_SET_VALUE | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

RecordError settingError(const QString& why) {
    return RecordError(RecordError::Kind::InvalidLocation, kPlace, why);
}

QString errorText(LSTATUS code) {
    wchar_t* text = nullptr;
    // The call allocates the buffer and stores its address in text, hence the cast. Inserts are
    // ignored because a system message may hold places such as %1, for which there are no values
    // here.
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // text stays null when the system has no message for the code; the number is then shown.
    const QString message =
        text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(code);
    LocalFree(text);
    return message;
}

// The value's text, none when the key or the value is not there.
std::optional<QString> settingText() {
    DWORD size = 0;
    // Without a buffer this call only reports the size, which the second call needs.
    LSTATUS status =
        RegGetValueW(HKEY_LOCAL_MACHINE, kKey, kValue, RRF_RT_REG_SZ, nullptr, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) {
        return std::nullopt;
    }
    // The size is in bytes and counts the closing null: 10 bytes make 5 characters, room for a
    // text of 4.
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (status == ERROR_SUCCESS) {
        status = RegGetValueW(HKEY_LOCAL_MACHINE, kKey, kValue, RRF_RT_REG_SZ, nullptr, text.data(),
                              &size);
    }
    // Catches a failure of either call, such as a value that grew in between and no longer fits.
    if (status != ERROR_SUCCESS) {
        throw settingError(QStringLiteral("this machine's setting cannot be read "
                                          "(a REG_SZ value is needed): ") +
                           errorText(status));
    }
    // Reading from c_str() stops at the first null, so the counted terminator stays out of the
    // text.
    return QString::fromWCharArray(text.c_str());
}

// DOMAIN\name of @p sid, or the SID's own text where no name is known.
QString accountName(PSID sid) {
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameSize = 256;
    DWORD domainSize = 256;
    SID_NAME_USE use{};
    // A name too long for its buffer fails here as an unknown one does, and the SID's text is
    // used.
    if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
        const QString account = QString::fromWCharArray(name);
        return domainSize == 0 ? account : QString::fromWCharArray(domain) + u'\\' + account;
    }
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) {
        return {};
    }
    const QString sidText = QString::fromWCharArray(text);
    LocalFree(text);
    return sidText;
}

// The system, the administrators, and the service that installs Windows' own files.
bool isAdministration(PSID sid) {
    if (IsWellKnownSid(sid, WinLocalSystemSid) ||
        IsWellKnownSid(sid, WinBuiltinAdministratorsSid)) {
        return true;
    }
    PSID installer = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
                                &installer)) {
        // An SID that cannot be compared counts as outside the administration, which is the
        // stricter answer.
        return false;
    }
    const bool same = EqualSid(sid, installer);
    LocalFree(installer);
    return same;
}

// Who, other than the administration, may change the key; none when nobody may.
std::optional<QString> looseness(PSID owner, PACL access) {
    // The owner is judged before the list, since an owner may rewrite the list whatever it grants.
    if (!isAdministration(owner)) {
        return QStringLiteral("the key belongs to %1").arg(accountName(owner));
    }
    // A null list grants everything to everybody; a list with no entries grants nothing and passes
    // the loop below.
    if (!access) {
        return QStringLiteral("the key has no access list, so everybody may change it");
    }
    for (DWORD index = 0; index < access->AceCount; ++index) {
        ACE_HEADER* header = nullptr;
        // An entry that denies grants no right, and an inherit-only one applies to subkeys rather
        // than to this key.
        if (!GetAce(access, index, reinterpret_cast<void**>(&header)) ||
            header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
            continue;
        }
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        // The SID is stored inside the entry, starting at this field, so it is not freed on its
        // own.
        const PSID sid = &allowed->SidStart;
        // One changing right is enough: KEY_READ shares no bit with the mask and passes,
        // KEY_SET_VALUE does not.
        if ((allowed->Mask & kChangingRights) != 0 && !isAdministration(sid)) {
            return QStringLiteral("%1 may change the key").arg(accountName(sid));
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<MachineSetting> machineSettingOfSystem() {
    const auto text = settingText();
    if (!text) {
        return std::nullopt;
    }
    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetNamedSecurityInfoW(
        kSecurityObject, SE_REGISTRY_KEY, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
        &owner, nullptr, &access, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) {
        throw settingError(QStringLiteral("who may change this machine's setting cannot be "
                                          "read: ") +
                           errorText(static_cast<LSTATUS>(status)));
    }
    // owner and access point into descriptor, so the name and the verdict are taken before it is
    // freed; both are copies that outlive it.
    const QString ownerName = accountName(owner);
    const auto loose = looseness(owner, access);
    LocalFree(descriptor);
    if (loose) {
        throw settingError(QStringLiteral("this machine's setting may be changed by users other "
                                          "than its administrators: ") +
                           *loose);
    }
    // Unlike a setting file, the value has no comment lines: a text starting with # is taken as
    // the record.
    const QString record = text->trimmed();
    if (record.isEmpty()) {
        throw settingError(QStringLiteral("this machine's setting names no record"));
    }
    return MachineSetting{kPlace, ownerName, record};
}

}  // namespace pelora
