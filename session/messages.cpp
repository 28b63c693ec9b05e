#include "messages.h"

#include <QLocale>

namespace pelora::messages {

QString title() { return QStringLiteral("PELORA MMSI Setup Tool  Ver 1.00"); }

QString wrongLength() {
    return QStringLiteral("MMSIの桁数が間違っています。\r\nMMSIの桁数は９桁です。");
}

QString outOfRange() {
    return QStringLiteral(
        "MMSIの値が範囲外です。\r\nMMSIの範囲は、200000000 から 799999999 です。");
}

QString firstConfirmation() {
    return QStringLiteral(
        "設定するMSIは正しいですか?\r\n一度MMSIの設定すると消去できません。\r\nよろしいですか?");
}

QString secondConfirmation(const QString& digits) {
    return QStringLiteral("MMSIを %1 で設定します。\r\n本当によろしいですか?").arg(digits);
}

QString sameAsBefore() { return QStringLiteral("MMSIが変更前と同じです。"); }

QString mmsiSet() { return QStringLiteral("MMSIを設定しました。"); }

QString mmsiNotConfirmed() {
    return QStringLiteral("MMSIの設定を確認できませんでした。\r\n無線機の状態を確認してください。");
}

QString notAnInteger(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString deviceLost(const QString& portName, const QString& reason) {
    const QString text = QStringLiteral("無線機との接続が切れました（%1）。\r\n"
                                        "ケーブルと無線機の電源を確認してください。")
                             .arg(portName);
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + reason;
}

namespace {

QString unableToOpen(int code, const QString& why) {
    return QStringLiteral("Unable to open com port (Error: %1)").arg(code) + '\n' + why;
}

QString withHint(const QString& text, const QString& hint) { return text + "\n\n" + hint; }

}  // namespace

QString portError(const PortError& error) {
    const int code = error.systemCode();
    switch (error.kind()) {
        case PortError::Kind::NoPortChosen:
            return unableToOpen(code, QStringLiteral("COMリストでポートが選択されていません。"));
        case PortError::Kind::CannotOpen:
            return unableToOpen(code, error.systemText());
        case PortError::Kind::Busy:
            return withHint(unableToOpen(code, error.systemText()),
                            QStringLiteral("このポートは他のプログラムが使用中です。"
                                           "そのプログラムを終了してください。"));
        case PortError::Kind::AccessDenied:
            return withHint(unableToOpen(code, error.systemText()),
                            QStringLiteral("このポートを使う権限がありません。ユーザーを %1 "
                                           "グループに追加し（sudo adduser $USER %1）、"
                                           "ログインし直してください。")
                                .arg(error.detail()));
        case PortError::Kind::ModemLines:
            return QStringLiteral("EscapeCommFunction function failed (Error: %1)").arg(code) +
                   '\n' + error.systemText();
        case PortError::Kind::Lost:
            return QStringLiteral("Port not open");
        case PortError::Kind::Timeout:
            return QStringLiteral("Write timeout");
        case PortError::Kind::WriteFailed:
        case PortError::Kind::ListFailed:
            return error.systemText();
    }
    return error.systemText();
}

QString sameMmsiRecorded(const QString& digits, const PriorWrite& earlier) {
    const QString when =
        QLocale::system().toString(earlier.time.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"));
    return QStringLiteral("The record shows the MMSI %1 already written and confirmed on %2, "
                          "at the bench %3 on the port %4.\r\n"
                          "A replacement radio for the same vessel may take it again.\r\n"
                          "Write it into this radio too?")
        .arg(digits, when, earlier.host, earlier.portName);
}

QString recordProblem(const RecordError& error) {
    QString why;
    switch (error.kind()) {
        case RecordError::Kind::DiskFull:
            why = QStringLiteral("the disk is full");
            break;
        case RecordError::Kind::Unwritable:
            why = QStringLiteral("it cannot be written (read-only, or no permission)");
            break;
        case RecordError::Kind::ServerUnreachable:
            why = QStringLiteral("the database server does not answer");
            break;
        case RecordError::Kind::LoginRefused:
            why = QStringLiteral("the database server refused the login (user, password in "
                                 "PGPASSWORD or ~/.pgpass, or database name)");
            break;
        case RecordError::Kind::NewerSchema:
            why = QStringLiteral("a newer version of this program made it; update this program");
            break;
        case RecordError::Kind::DriverMissing:
            why = QStringLiteral("the database driver is not installed");
            break;
        case RecordError::Kind::PasswordInLocation:
            why = QStringLiteral("the address may not carry a password; give it in PGPASSWORD "
                                 "or ~/.pgpass");
            break;
        case RecordError::Kind::InvalidLocation:
            why = QStringLiteral("the address cannot be used");
            break;
        case RecordError::Kind::Other:
            why = QStringLiteral("the database reported an error");
            break;
    }
    return QStringLiteral("Record: %1\r\nProblem: %2.\r\n%3").arg(error.where(), why, error.detail());
}

QString setNotRecorded(const RecordError& error) {
    return QStringLiteral("Nothing was written to the radio: the Set could not be entered in "
                          "the record first.\r\n\r\n") +
           recordProblem(error);
}

QString notRecorded(const RecordError& error) {
    return QStringLiteral("This could not be entered in the record.\r\n\r\n") + recordProblem(error);
}

QString setEndedBeforeReadBack() {
    return QStringLiteral("The connection ended before the read-back.");
}

QString titleNotRecorded() { return title() + QStringLiteral("  (nothing is recorded)"); }

QString recordStatus(RecordEntry::Status status) {
    switch (status) {
        case RecordEntry::Status::Connected:
            return QStringLiteral("read");
        case RecordEntry::Status::InProgress:
            return QStringLiteral("in progress");
        case RecordEntry::Status::Interrupted:
            return QStringLiteral("interrupted");
        case RecordEntry::Status::Confirmed:
            return QStringLiteral("confirmed");
        case RecordEntry::Status::NotConfirmed:
            return QStringLiteral("not confirmed");
        case RecordEntry::Status::Failed:
            return QStringLiteral("failed");
    }
    return {};
}

QString about(const QString& version, const RecordLocation& record) {
    return QStringLiteral("PELORA MMSI Setup Tool %1\r\nLicence: proprietary, all rights "
                          "reserved.\r\n\r\n%2")
        .arg(version, record.isOff() ? nothingRecorded()
                                     : QStringLiteral("The record: %1").arg(record.description()));
}

QString nothingRecorded() {
    return QStringLiteral("Nothing is recorded (--no-record).");
}

QString alreadySet(const QString& mmsi) {
    return QStringLiteral("The radio already holds the MMSI %1; an MMSI cannot be changed.").arg(mmsi);
}

QString notConnected() { return QStringLiteral("The radio is not connected."); }

QString noCpMode(const QString& portName) {
    return QStringLiteral("The radio on %1 did not answer: it did not enter its programming mode.")
        .arg(portName);
}

QString noAnswer(const QString& portName) {
    return QStringLiteral("The radio on %1 did not answer the read of its MMSI.").arg(portName);
}

QString declined() { return QStringLiteral("Nothing was written."); }

QString noTerminalToAsk() {
    return QStringLiteral("Nothing was written: there is no terminal to ask on; give --yes to "
                          "answer the questions.");
}

QString dryRun() { return QStringLiteral("Dry run: these lines would be sent; nothing was sent."); }

QString interrupted() { return QStringLiteral("Interrupted: the port is closed."); }

QString yesNoPrompt() { return QStringLiteral("[y/N] "); }

}  // namespace pelora::messages
