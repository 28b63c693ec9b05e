// How the record is pointed at (--record, PELORA_RECORD), how it is exported as CSV, and how
// its texts are shown on a terminal.

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "record/machine_setting.h"
#include "record/machine_setting_unix.h"
#include "record/record_error.h"
#include "record/record_export.h"
#include "record/record_location.h"

using namespace pelora;

using Kind = RecordLocation::Kind;
using ErrorKind = RecordError::Kind;
// QFETCH and addColumn carry values through Qt's metatype system, so the optional kind has to be
// declared here, at namespace scope and ahead of the first column that uses it.
Q_DECLARE_METATYPE(std::optional<RecordError::Kind>)

class TestRecordFormats : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once, before the first test. Test mode moves the standard folders to places
    // of their own, so a default record found by a test is not the user's real one.
    // choiceOfTheRecord() switches it off for a while.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // QTest pairs this slot with the test of the same name without _data, which runs once for each
    // row. An empty refusal means that parse() must accept the text as a server; otherwise it
    // holds the kind of the error that must be thrown.
    void addressesAreReadAsLibpqWould_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ErrorKind>>("refusal");
        QTest::addColumn<QString>("description");  // for a refusal: where it says the record is
        QTest::newRow("server") << QStringLiteral("postgresql://tech@db.workshop:5432/pelora")
                                << std::optional<ErrorKind>()
                                << QStringLiteral("postgresql://tech@db.workshop:5432/pelora");
        QTest::newRow("libpq's short scheme")
            << QStringLiteral("postgres://tech@db:5433/pelora") << std::optional<ErrorKind>()
            << QStringLiteral("postgresql://tech@db:5433/pelora");
        // A missing user or port stays missing in the description; filling in 5432 here would fail
        // the row.
        QTest::newRow("defaults left to libpq")
            << QStringLiteral("postgresql://db/pelora") << std::optional<ErrorKind>()
            << QStringLiteral("postgresql://db/pelora");
        // A refusal drops everything before the @, the user name included, so tech:s3cret@db:5432
        // is reported as db:5432.
        QTest::newRow("password") << QStringLiteral("postgresql://tech:s3cret@db:5432/pelora")
                                  << std::optional(ErrorKind::PasswordInLocation)
                                  << QStringLiteral("postgresql://db:5432/pelora");
        // The colon alone decides: tech:@ counts as giving a password even though nothing follows
        // the colon.
        QTest::newRow("empty password") << QStringLiteral("postgresql://tech:@db/pelora")
                                        << std::optional(ErrorKind::PasswordInLocation)
                                        << QStringLiteral("postgresql://db/pelora");
        // Any query is refused as InvalidLocation, not as PasswordInLocation, and the text from
        // the question mark on is left out of what is reported, as is the user.
        QTest::newRow("settings, which may hold a password")
            << QStringLiteral("postgresql://tech@db/pelora?password=s3cret")
            << std::optional(ErrorKind::InvalidLocation)
            << QStringLiteral("postgresql://db/pelora");
        QTest::newRow("two database names")
            << QStringLiteral("postgresql://tech@db/a/b")
            << std::optional(ErrorKind::InvalidLocation) << QStringLiteral("postgresql://db/a/b");
        QTest::newRow("another database")
            << QStringLiteral("mysql://tech@db/pelora") << std::optional(ErrorKind::InvalidLocation)
            << QStringLiteral("mysql://db/pelora");
        QTest::newRow("nothing") << QStringLiteral(" ") << std::optional(ErrorKind::InvalidLocation)
                                 << QStringLiteral(" ");
        // Neither a path nor an address: none of these may become a file of that name.
        QTest::newRow("libpq's key=value settings")
            << QStringLiteral("host=db dbname=pelora") << std::optional(ErrorKind::InvalidLocation)
            << QStringLiteral("host=db dbname=pelora");
        // Only the value is masked. The settings on both sides of it survive, so the user can
        // still recognise what was typed.
        QTest::newRow("key=value settings with a password")
            << QStringLiteral("host=db password=s3cret dbname=pelora")
            << std::optional(ErrorKind::PasswordInLocation)
            << QStringLiteral("host=db password=… dbname=pelora");
        // The keyword is matched in any case and with spaces around the equals sign. The quoted
        // value holds a space and an escaped quote, so masking that stopped at either one would
        // leave cret' in the message.
        QTest::newRow("a quoted password")
            << QStringLiteral("dbname=pelora PASSWORD = 's3 \\'cret'")
            << std::optional(ErrorKind::PasswordInLocation)
            << QStringLiteral("dbname=pelora PASSWORD = …");
        // The text looks like a path, yet password= inside it is enough for a refusal. The mask
        // runs to the end of the word, taking .sqlite with it.
        QTest::newRow("a password in a file's name")
            << QStringLiteral("/srv/password=s3cret.sqlite")
            << std::optional(ErrorKind::PasswordInLocation) << QStringLiteral("/srv/password=…");
        // Without slashes there is no telling which part is a password, so everything after the
        // colon is masked.
        QTest::newRow("another scheme without slashes")
            << QStringLiteral("mysql:tech:s3cret@db") << std::optional(ErrorKind::InvalidLocation)
            << QStringLiteral("mysql:…");
        // Refused like any other scheme that is not libpq's, instead of becoming a file called
        // file:record.sqlite. The variant with slashes in the next row is shown whole.
        QTest::newRow("a file URL") << QStringLiteral("file:record.sqlite")
                                    << std::optional(ErrorKind::InvalidLocation)
                                    << QStringLiteral("file:…");
        QTest::newRow("a file URL with slashes")
            << QStringLiteral("file:///srv/record.sqlite")
            << std::optional(ErrorKind::InvalidLocation) << QStringLiteral("file:///srv/record.sqlite");
    }
    // Both outcomes share the description column: for an accepted address it is compared with
    // description(), for a refused one with the error's where().
    void addressesAreReadAsLibpqWould() {
        QFETCH(QString, text);
        QFETCH(std::optional<ErrorKind>, refusal);
        QFETCH(QString, description);
        try {
            const RecordLocation location = RecordLocation::parse(text);
            // Reached only when parse() returned, so a text that should have been refused fails
            // here.
            QVERIFY(!refusal.has_value());
            QCOMPARE(location.kind(), Kind::Server);
            QCOMPARE(location.description(), description);
        } catch (const RecordError& error) {
            // Checked before *refusal is read below: an unexpected error would otherwise
            // dereference an empty optional.
            QVERIFY(refusal.has_value());
            QCOMPARE(error.kind(), *refusal);
            QCOMPARE(error.where(), description);
            // The made-up passwords in the rows begin with s3, so even a fragment of one in the
            // message fails the test, also where the kind and the place are right.
            QVERIFY(!QString::fromUtf8(error.what()).contains(QLatin1String("s3")));
        }
    }

    void aPlainTextIsAFilePath() {
        const RecordLocation location =
            RecordLocation::parse(QStringLiteral("records/../bench.sqlite"));
        QCOMPARE(location.kind(), Kind::File);
        // The path is made absolute against the current folder and its .. is resolved:
        // records/../bench.sqlite in /work becomes /work/bench.sqlite.
        QCOMPARE(location.filePath(), QDir::current().filePath(QStringLiteral("bench.sqlite")));
        // A drive letter is no scheme.
        QCOMPARE(RecordLocation::parse(QStringLiteral("C:/records/bench.sqlite")).kind(),
                 Kind::File);
    }

    // The rows go up in precedence: default file, environment, --record, --no-record. Each one
    // sets the weaker sources as well where that shows which of them wins.
    void choiceOfTheRecord_data() {
        QTest::addColumn<bool>("noRecord");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("description");
        // In the user's data folder, here the one that XDG_DATA_HOME names.
        const QString defaultFile = QStringLiteral("/srv/bench-data/PELORA_MMSI/record.sqlite");
        const QString server = QStringLiteral("postgresql://tech@db/pelora");
        // An environment variable that is set but empty counts as no choice, so the default file
        // is taken.
        QTest::newRow("default") << false << QString() << QByteArray() << defaultFile;
        QTest::newRow("environment") << false << QString() << server.toUtf8() << server;
        QTest::newRow("option over environment")
            << false << QStringLiteral("/srv/bench.sqlite") << server.toUtf8()
            << QStringLiteral("/srv/bench.sqlite");
        // With the record off, the description must be empty although both other sources name a
        // server.
        QTest::newRow("--no-record over both") << true << server << server.toUtf8() << QString();
    }
    void choiceOfTheRecord() {
        QFETCH(bool, noRecord);
        QFETCH(QString, option);
        QFETCH(QByteArray, environment);
        QFETCH(QString, description);
        // Where a user's record goes: nothing is written here, so the real folders may show.
        QStandardPaths::setTestModeEnabled(false);
        // A failing QCOMPARE returns from the function at once; the guard restores test mode on
        // that path too, so later tests do not run against the real folders.
        const auto testMode = qScopeGuard([] { QStandardPaths::setTestModeEnabled(true); });
        // QStandardPaths heeds this variable only outside test mode, which is why the mode was
        // switched off above.
        qputenv("XDG_DATA_HOME", "/srv/bench-data");
        // Set afresh for every row, empty value included, so that no row inherits the choice of
        // the one before.
        qputenv(RecordLocation::kEnvironmentVariable, environment);
        const RecordLocation location = RecordLocation::choose(noRecord, option);
        QCOMPARE(location.isOff(), noRecord);
        QCOMPARE(location.description(), description);
    }

    // A workshop's machine-wide setting names the record: asking for it again is fine,
    // asking for none or another is refused, naming the setting.
    void aMachineSettingRequiresItsRecord_data() {
        QTest::addColumn<bool>("noRecord");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<bool>("refused");
        const QString required = QStringLiteral("/srv/workshop.sqlite");
        const QString other = QStringLiteral("postgresql://tech@db/pelora");
        QTest::newRow("nothing asked") << false << QString() << QByteArray() << false;
        // Records are compared after their paths are cleaned: /srv/../srv/workshop.sqlite is the
        // required /srv/workshop.sqlite and is accepted, from the option and from the environment
        // alike.
        QTest::newRow("the same record")
            << false << QStringLiteral("/srv/../srv/workshop.sqlite") << required.toUtf8() << false;
        QTest::newRow("--no-record") << true << QString() << QByteArray() << true;
        // Naming the required record does not help here: --no-record still asks for none, and that
        // is refused.
        QTest::newRow("--no-record and the same") << true << required << QByteArray() << true;
        QTest::newRow("another --record") << false << other << QByteArray() << true;
        QTest::newRow("another PELORA_RECORD") << false << QString() << other.toUtf8() << true;
    }
    void aMachineSettingRequiresItsRecord() {
        QFETCH(bool, noRecord);
        QFETCH(QString, option);
        QFETCH(QByteArray, environment);
        QFETCH(bool, refused);
        QTemporaryDir folder;
        const QString setting = folder.filePath(QStringLiteral("record"));
        QFile file(setting);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three things the reader of the setting has to cope with: a comment line, a blank line,
        // and spaces around the value, which must come out as /srv/workshop.sqlite.
        file.write("# the workshop's record\n\n  /srv/workshop.sqlite  \n");
        file.close();
        // Points the lookup at the temporary file in place of the machine's own setting, so the
        // test neither needs nor sees the latter.
        qputenv(kMachineSettingVariable, setting.toLocal8Bit());
        qputenv(RecordLocation::kEnvironmentVariable, environment);
        // Runs on every way out, failed checks included. Declared after the folder, it is
        // destroyed first, so the variable never names a file that has already been deleted.
        const auto unset = qScopeGuard([] {
            qunsetenv(kMachineSettingVariable);
            qunsetenv(RecordLocation::kEnvironmentVariable);
        });
        try {
            const RecordLocation location = RecordLocation::choose(noRecord, option);
            QVERIFY(!refused);
            // Holds for each accepted row, including the one where nothing was asked for: there
            // the setting alone supplies the record.
            QCOMPARE(location.description(), QStringLiteral("/srv/workshop.sqlite"));
        } catch (const RecordError& error) {
            // Prints the error's text if a row that should pass is refused.
            QVERIFY2(refused, error.what());
            QCOMPARE(error.kind(), RecordError::Kind::RequiredByMachine);
            // The error names the record that is required, not the one that was asked for.
            QCOMPARE(error.where(), QStringLiteral("/srv/workshop.sqlite"));
            // Tested before the next line dereferences it. Its place is the path of the setting
            // file, which tells the user where the requirement comes from.
            QVERIFY(error.machineSetting());
            QCOMPARE(error.machineSetting()->place, setting);
        }
    }

    // The machine's setting counts only while nobody but root may change it or put another
    // file in its place.
    void aMachineSettingOthersMayChangeIsLoose_data() {
        // Rights of the folder and of the file are separate columns because either one is enough
        // to make the setting loose.
        QTest::addColumn<QFileDevice::Permissions>("folderRights");
        QTest::addColumn<QFileDevice::Permissions>("fileRights");
        QTest::addColumn<QString>("fileOwner");
        QTest::addColumn<QString>("looseness");  // what it names; empty when none
        // This is mode 0755; the file's counterpart below is 0644. Each failing row departs from
        // this pair in one point only.
        const QFileDevice::Permissions rwxr_xr_x = QFileDevice::ReadOwner |
                                                   QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther;
        const QFileDevice::Permissions rw_r__r__ = QFileDevice::ReadOwner |
                                                   QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QTest::newRow("root's, others read") << rwxr_xr_x << rw_r__r__ << "root" << QString();
        QTest::newRow("group may write the file")
            << rwxr_xr_x << (rw_r__r__ | QFileDevice::WriteGroup) << "root"
            << "may write to the file";
        // The file itself stays 0644, but whoever may write in its folder can remove it and put
        // another in its place.
        QTest::newRow("others may write in the folder")
            << (rwxr_xr_x | QFileDevice::WriteOther) << rw_r__r__ << "root"
            << "may write to the folder";
        // The rights are the tight ones, yet an owner can change them at will, so a file that is
        // not root's counts as loose.
        QTest::newRow("another's file") << rwxr_xr_x << rw_r__r__ << "nobody"
                                        << "belongs to nobody, not to root";
    }
    void aMachineSettingOthersMayChangeIsLoose() {
        QFETCH(QFileDevice::Permissions, folderRights);
        QFETCH(QFileDevice::Permissions, fileRights);
        QFETCH(QString, fileOwner);
        QFETCH(QString, looseness);
        // Giving a file to another user takes root's rights, so for ordinary users the rows are
        // skipped, not failed.
        if (::geteuid() != 0) {
            QSKIP("only root can make a file of root's and of another user's");
        }
        QTemporaryDir folder;
        const QString setting = folder.filePath(QStringLiteral("record"));
        QFile file(setting);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("postgresql://bench@db/pelora\n");
        file.close();
        // Set explicitly, since the rights of a new file depend on the umask and QTemporaryDir
        // makes its folder for the owner alone.
        QVERIFY(file.setPermissions(fileRights));
        QVERIFY(QFile::setPermissions(folder.path(), folderRights));
        // getpwnam() returns null when the system has no such account, hence the check before
        // pw_uid is read.
        const passwd* owner = ::getpwnam(fileOwner.toLocal8Bit().constData());
        QVERIFY(owner);
        // The group is 0 in every row, so that only the owner varies. chown() returns 0 on
        // success.
        QCOMPARE(::chown(QFile::encodeName(setting).constData(), owner->pw_uid, 0), 0);

        const auto found = settingFileLooseness(setting);
        if (looseness.isEmpty()) {
            // The message may be built even when the check passes, and then found is empty;
            // value_or() avoids dereferencing it.
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        } else {
            QVERIFY(found);
            // Compared by fragment, which leaves the rest of the sentence free to change.
            QVERIFY2(found->contains(looseness), qPrintable(*found));
        }
    }

    // The byte-order mark first, so that a spreadsheet reads the file as UTF-8.
    void csvHasAHeaderRowAndCrLfLines() {
        RecordEntry entry;
        entry.id = 17;
        entry.event = RecordEntry::Event::Set;
        // The last argument of QTime is milliseconds: 5 must be written as .005, with Z for UTC.
        entry.time = QDateTime(QDate(2024, 5, 1), QTime(9, 0, 0, 5), Qt::UTC);
        entry.host = QStringLiteral("bench-1");
        entry.osUser = QStringLiteral("sato");
        entry.programVersion = QStringLiteral("1.0.0");
        entry.processId = 4242;
        // Filled by position, so reordering the members of the port would silently move these
        // values. In the CSV the first four follow the process, while the chip and the location
        // come later, after completed.
        entry.port = {QStringLiteral("COM3"),        QStringLiteral("0403"),
                      QStringLiteral("6001"),        QStringLiteral("A1"),
                      QStringLiteral("FTDI FT232R"), QStringLiteral("1-1.2")};
        // The MMSI before, the ec, the error and the completion are left unset on purpose: their
        // columns must still be there, empty, as in A1,,211000013 and interrupted,,,FTDI.
        entry.mmsiRequested = QStringLiteral("211000013");
        entry.wc = QStringLiteral("01");
        entry.status = RecordEntry::Status::Interrupted;
        entry.job = {QStringLiteral("Sakura Maru"), QStringLiteral("JD2345"),
                     QStringLiteral("LIC-42"), QStringLiteral("RT-500"), QStringLiteral("SN-1"),
                     QStringLiteral("Sato"), QStringLiteral("spare")};
        entry.login = QStringLiteral("bench_1");
        entry.clientAddress = QStringLiteral("192.168.1.21");
        // Comparing head and line as one text fixes the order of the columns, the single
        // byte-order mark at the very start and the CR LF after each line.
        QCOMPARE(csvHead() + csvLine(entry),
                 QByteArray("\xEF\xBB\xBFtime,event,host,user,version,process,port,usb vendor id,"
                            "usb product id,usb serial number,mmsi before,mmsi asked for,wc,ec,"
                            "outcome,error,completed,usb chip,usb location,vessel,call sign,"
                            "licence,radio model,radio serial,technician,note,id,server login,"
                            "client address\r\n"
                            "2024-05-01T09:00:00.005Z,set,bench-1,sato,1.0.0,4242,COM3,0403,6001,"
                            "A1,,211000013,01,,interrupted,,,FTDI FT232R,1-1.2,Sakura Maru,JD2345,"
                            "LIC-42,RT-500,SN-1,Sato,spare,17,bench_1,192.168.1.21\r\n"));
    }

    // Quotes are added only where a comma, a quote or a line break demands them; other fields are
    // written bare.
    void csvFieldsAreQuotedAsRfc4180Says_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QStringLiteral("COM3") << QByteArray("COM3");
        QTest::newRow("comma") << QStringLiteral("a,b") << QByteArray("\"a,b\"");
        // Each inner quote is doubled and the whole is wrapped in a pair: say "no" becomes "say
        // ""no""".
        QTest::newRow("quotes") << QStringLiteral("say \"no\"") << QByteArray("\"say \"\"no\"\"\"");
        QTest::newRow("line break") << QStringLiteral("one\r\ntwo") << QByteArray("\"one\r\ntwo\"");
        QTest::newRow("Japanese, in UTF-8")
            << QStringLiteral("技術者") << QStringLiteral("技術者").toUtf8();
        QTest::newRow("Japanese with a comma")
            << QStringLiteral("佐藤, 技術者") << QStringLiteral("\"佐藤, 技術者\"").toUtf8();
        // A leading apostrophe makes the spreadsheet take the cell as text. It is added before
        // quoting, so in the next row =HYPERLINK("x") first becomes '=HYPERLINK("x") and is then
        // quoted with the apostrophe inside.
        QTest::newRow("Japanese after a formula's sign")
            << QStringLiteral("=技術者") << QStringLiteral("'=技術者").toUtf8();
        // Each of the six characters with which a spreadsheet begins a formula.
        QTest::newRow("formula: =")
            << QStringLiteral("=HYPERLINK(\"x\")") << QByteArray("\"'=HYPERLINK(\"\"x\"\")\"");
        QTest::newRow("formula: +") << QStringLiteral("+1+1") << QByteArray("'+1+1");
        QTest::newRow("formula: -") << QStringLiteral("-1+1") << QByteArray("'-1+1");
        QTest::newRow("formula: @") << QStringLiteral("@SUM(1)") << QByteArray("'@SUM(1)");
        // TAB gets the apostrophe but no quotes; CR in the next row needs both, being a line break
        // as well.
        QTest::newRow("formula: TAB") << QStringLiteral("\t=1+1") << QByteArray("'\t=1+1");
        QTest::newRow("formula: CR") << QStringLiteral("\r=1+1") << QByteArray("\"'\r=1+1\"");
        // Only the first character counts, so model names with a hyphen are left alone.
        QTest::newRow("a sign inside is no formula")
            << QStringLiteral("RT-500") << QByteArray("RT-500");
    }
    void csvFieldsAreQuotedAsRfc4180Says() {
        QFETCH(QString, field);
        QFETCH(QByteArray, written);
        // Everything but the three texts keeps its default, so the expected line also fixes how an
        // untouched entry is written: no time, event connect, process 0, outcome connected, id 0.
        RecordEntry entry;
        entry.host = field;
        entry.job.note = field;  // what a technician types is kept as harmless
        entry.login = field;     // and what the server names
        QCOMPARE(csvLine(entry), ",connect," + written + ",,,0,,,,,,,,,connected,,,,,,,,,,," +
                                     written + ",0," + written + ",\r\n");
    }

    void controlCharactersAreEscapedForATerminal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("bench-1") << QStringLiteral("bench-1");
        QTest::newRow("Japanese") << QStringLiteral("作業台") << QStringLiteral("作業台");
        // TAB, LF and CR get their letter escapes; the other control characters below are written
        // as \x and two lower-case hex digits.
        QTest::newRow("TAB, a field more") << QStringLiteral("a\tb") << QStringLiteral("a\\tb");
        QTest::newRow("LF, a line more") << QStringLiteral("a\nb") << QStringLiteral("a\\nb");
        QTest::newRow("CR, a line overwritten")
            << QStringLiteral("a\rb") << QStringLiteral("a\\rb");
        // ESC ]0; up to BEL would set the window's title. Escaping both control characters leaves
        // the sequence as harmless visible text.
        QTest::newRow("ESC, the terminal steered")
            << QStringLiteral("\x1b]0;owned\x07x") << QStringLiteral("\\x1b]0;owned\\x07x");
        // A string of length one holding a zero: the escaping has to go by length, not stop at the
        // NUL.
        QTest::newRow("NUL") << QString(QChar(0)) << QStringLiteral("\\x00");
        QTest::newRow("DEL") << QStringLiteral("\x7f") << QStringLiteral("\\x7f");
        // U+009B does in one character what ESC [ does in two, so escaping ESC alone would not be
        // enough.
        QTest::newRow("C1's CSI") << QString(QChar(0x9b)) << QStringLiteral("\\x9b");
        QTest::newRow("right-to-left override")
            << QStringLiteral("COM3\u202E1MOC") << QStringLiteral("COM3\\u202e1MOC");
        QTest::newRow("each bidirectional control")
            << QStringLiteral("\u202A\u202D\u2066\u2069\u200E\u200F\u061C")
            << QStringLiteral("\\u202a\\u202d\\u2066\\u2069\\u200e\\u200f\\u061c");
        // Right-to-left letters are text, not controls. They share a Unicode block with U+061C
        // from the row above, so escaping by block would garble Arabic names.
        QTest::newRow("Arabic letters stay") << QStringLiteral("\u0645\u0631\u0633\u0649")
                                             << QStringLiteral("\u0645\u0631\u0633\u0649");
    }
    void controlCharactersAreEscapedForATerminal() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(withControlsEscaped(text), shown);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRecordFormats)
#include "tst_record_formats.moc"
