#include "messages.h"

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
