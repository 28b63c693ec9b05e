/*
 * Builds the texts shown to the operator, each from its arguments alone, with no state kept
 * between calls. Texts that go through translate() follow the translation installed in the
 * program; those given as plain literals read the same in every language, some Japanese and some
 * English. Small private helpers supply the parts that several messages share: the country and
 * kind of an MMSI, and the opening line and hint of port errors.
 */
#include "messages.h"

#include <QCoreApplication>

namespace pelora::messages {

QString title() { return QStringLiteral("PELORA MMSI Setup Tool  Ver 1.00"); }

// Like the other dialog texts given in Japanese, breaks its lines with a carriage return and a
// line feed; the translated texts use a line feed alone.
QString wrongLength() {
    return QStringLiteral("MMSIの桁数が間違っています。\r\nMMSIの桁数は９桁です。");
}

// The limits are written into the text, not taken from the code that checks them, so a change of
// the range must be made here too.
QString outOfRange() {
    return QStringLiteral(
        "MMSIの値が範囲外です。\r\nMMSIの範囲は、200000000 から 799999999 です。");
}

QString firstConfirmation() {
    return QStringLiteral(
        "設定するMSIは正しいですか?\r\n一度MMSIの設定すると消去できません。\r\nよろしいですか?");
}

// Puts the digits in as text, exactly as given, so leading zeros stay.
QString secondConfirmation(const QString& digits) {
    return QStringLiteral("MMSIを %1 で設定します。\r\n本当によろしいですか?").arg(digits);
}

QString sameAsBefore() { return QStringLiteral("MMSIが変更前と同じです。"); }

QString mmsiSet() { return QStringLiteral("MMSIを設定しました。"); }

QString mmsiNotConfirmed() {
    return QStringLiteral("MMSIの設定を確認できませんでした。\r\n無線機の状態を確認してください。");
}

// Quotes the input unchanged, so that blanks or stray characters in it can be seen.
QString notAnInteger(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// The texts below are English in the code; Qt's translation gives them in the operator's
// language (context "pelora::messages").

namespace {

// The MID table holds each country's name in English and Japanese. Which one the operator reads
// follows the translation in use: its translator answers "ja" here.
QString countryName(const MidCountry& country) {
    // With no translation installed, translate() hands back its source text, "en". The third
    // argument is part of the key by which a translation is found, so changing it here alone would
    // lose the "ja" answer and bring the English names back.
    const QString language = QCoreApplication::translate(
        "pelora::messages", "en", "Language of the country names of the MID table: en or ja");
    // Any answer other than "ja" gives the English name, as the table has no third language.
    return language == QLatin1String("ja") ? country.japaneseName.toString()
                                           : country.englishName.toString();
}

// Each name is a whole literal in its own translate() call, because Qt's extraction tool collects
// literals and could not follow a name put together at run time.
QString kindName(MmsiKind kind) {
    switch (kind) {
        case MmsiKind::ShipStation:
            return QCoreApplication::translate("pelora::messages", "Ship station");
        case MmsiKind::GroupOfShips:
            return QCoreApplication::translate("pelora::messages", "Group call number");
        case MmsiKind::CoastStation:
            return QCoreApplication::translate("pelora::messages", "Coast station number");
        case MmsiKind::SarAircraft:
            return QCoreApplication::translate("pelora::messages", "SAR aircraft number");
        case MmsiKind::Handheld:
            return QCoreApplication::translate("pelora::messages", "Handheld radio number");
        case MmsiKind::ParentShipCraft:
            return QCoreApplication::translate("pelora::messages",
                                               "Number of a craft associated with a parent ship");
        case MmsiKind::AidToNavigation:
            return QCoreApplication::translate("pelora::messages", "AIS aid to navigation number");
        case MmsiKind::AisSart:
            return QCoreApplication::translate("pelora::messages", "AIS-SART number");
        case MmsiKind::ManOverboard:
            return QCoreApplication::translate("pelora::messages", "MOB device number");
        case MmsiKind::EpirbAis:
            return QCoreApplication::translate("pelora::messages", "EPIRB-AIS number");
        case MmsiKind::AutonomousDevice:
            return QCoreApplication::translate("pelora::messages",
                                               "Autonomous maritime radio device number");
        // Leaves the switch for the general text below, which also serves a value that has no
        // case.
        case MmsiKind::NotAnMmsi:
            break;
    }
    return notAnMmsi();
}

}  // namespace

// For a country named Japan with MID 431 this gives "Japan (MID 431)". Order and brackets belong
// to the translatable text, so a language may arrange them its own way.
QString midCountry(const MidCountry& country) {
    return QCoreApplication::translate("pelora::messages", "%1 (MID %2)", "country, MID")
        .arg(countryName(country))
        .arg(country.mid);
}

// Wraps midCountry(), as in "Ship station, Japan (MID 431)". Both parts go into one arg() call,
// which fills the places in a single pass: a percent sign in the first part cannot be taken for a
// place.
QString shipStation(const MidCountry& country) {
    return QCoreApplication::translate("pelora::messages", "%1, %2", "kind of MMSI, country (MID)")
        .arg(kindName(MmsiKind::ShipStation), midCountry(country));
}

// Takes the bare number, since an unallocated MID has no MidCountry to pass.
QString unallocatedMid(int mid) {
    return QCoreApplication::translate("pelora::messages", "MID %1: not allocated to any country")
        .arg(mid);
}

QString notAShipStation(MmsiKind kind) {
    return QCoreApplication::translate("pelora::messages", "%1: not a ship station's MMSI")
        .arg(kindName(kind));
}

QString notAnMmsi() {
    return QCoreApplication::translate("pelora::messages", "Not a valid MMSI");
}

// Asks about the same case that unallocatedMidRefused() reports as a refusal; the two must agree
// on what an unallocated MID means.
QString unallocatedMidQuestion(int mid) {
    return QCoreApplication::translate("pelora::messages",
                                       "The MID %1 of this MMSI is not allocated to any country.\n"
                                       "An MMSI cannot be erased once set.\n"
                                       "Set it all the same?")
        .arg(mid);
}

QString deviceLost(const QString& portName, const QString& reason) {
    const QString text = QStringLiteral("無線機との接続が切れました（%1）。\r\n"
                                        "ケーブルと無線機の電源を確認してください。")
                             .arg(portName);
    // The reason is joined on after arg() has run, so percent signs in it stay as they are.
    // Without a reason the blank line before it goes too.
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + reason;
}

namespace {

// Gives two lines, the code and then the cause: code 5 begins "Unable to open com port (Error:
// 5)".
QString unableToOpen(int code, const QString& why) {
    return QStringLiteral("Unable to open com port (Error: %1)").arg(code) + '\n' + why;
}

// Sets the hint apart from the error by a blank line.
QString withHint(const QString& text, const QString& hint) { return text + "\n\n" + hint; }

}  // namespace

// Chooses the text by the error's kind. The kinds about opening share unableToOpen(), and Busy and
// AccessDenied add what the operator can do about it.
QString portError(const PortError& error) {
    const int code = error.systemCode();
    switch (error.kind()) {
        // The cause is a text of this program's own here, not the system's: no port was ever
        // tried.
        case PortError::Kind::NoPortChosen:
            return unableToOpen(code, QStringLiteral("COMリストでポートが選択されていません。"));
        case PortError::Kind::CannotOpen:
            return unableToOpen(code, error.systemText());
        case PortError::Kind::Busy:
            return withHint(unableToOpen(code, error.systemText()),
                            QStringLiteral("このポートは他のプログラムが使用中です。"
                                           "そのプログラムを終了してください。"));
        case PortError::Kind::AccessDenied:
            // The error's detail is the name of the group to join. One arg() fills both places
            // marked %1, in the sentence and in the command. It is applied to the hint alone,
            // before the joining, so the system's text is not searched for places.
            return withHint(unableToOpen(code, error.systemText()),
                            QStringLiteral("このポートを使う権限がありません。ユーザーを %1 "
                                           "グループに追加し（sudo adduser $USER %1）、"
                                           "ログインし直してください。")
                                .arg(error.detail()));
        case PortError::Kind::ModemLines:
            return QStringLiteral("EscapeCommFunction function failed (Error: %1)").arg(code) +
                   '\n' + error.systemText();
        // For a lost port and a timeout the fixed words are the whole message; the system's code
        // and text are not shown.
        case PortError::Kind::Lost:
            return QStringLiteral("Port not open");
        case PortError::Kind::Timeout:
            return QStringLiteral("Write timeout");
        case PortError::Kind::WriteFailed:
        case PortError::Kind::ListFailed:
            return error.systemText();
    }
    // Reached only by a kind without a case above, which then still gets the system's words.
    return error.systemText();
}

QString alreadySet(const QString& mmsi) {
    return QStringLiteral("The radio already holds the MMSI %1; an MMSI cannot be changed.").arg(mmsi);
}

QString notConnected() { return QStringLiteral("The radio is not connected."); }

// Names the entry into programming mode as the step that failed, where noAnswer() names the read
// of the MMSI.
QString noCpMode(const QString& portName) {
    return QStringLiteral("The radio on %1 did not answer: it did not enter its programming mode.")
        .arg(portName);
}

QString noAnswer(const QString& portName) {
    return QStringLiteral("The radio on %1 did not answer the read of its MMSI.").arg(portName);
}

QString declined() { return QStringLiteral("Nothing was written."); }

// Tells which option lets the write through, as here no question is put to the operator.
QString unallocatedMidRefused(int mid) {
    return QCoreApplication::translate("pelora::messages",
                                       "Nothing was written: the MID %1 is not allocated to any "
                                       "country. Give --allow-unallocated-mid to write it all the "
                                       "same.")
        .arg(mid);
}

QString noTerminalToAsk() {
    return QStringLiteral("Nothing was written: there is no terminal to ask on; give --yes to "
                          "answer the questions.");
}

QString dryRun() { return QStringLiteral("Dry run: these lines would be sent; nothing was sent."); }

QString interrupted() { return QStringLiteral("Interrupted: the port is closed."); }

// The space at the end keeps the typed answer apart from the prompt.
QString yesNoPrompt() { return QStringLiteral("[y/N] "); }

}  // namespace pelora::messages
