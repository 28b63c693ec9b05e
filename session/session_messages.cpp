/*
 * Turns results, errors and states of the session into the sentences an operator reads, each
 * looked up through one translation context at the moment of the call. A finished Set enters at
 * setOutcome, which passes through outcomeOf to refusal or commandFailure; a failed connect
 * reaches commandFailure through connectProblem, and port trouble goes on to portError and
 * deviceProblem. Record errors go from recordProblem to recordTrouble and, for a file with
 * unsuitable rights or place, to fileRiskTrouble. Nothing is stored between calls, so the
 * functions can be called in any order; what they need is that the optional parts of a result are
 * filled for the outcome it reports.
 */
#include "session/session_messages.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "session/session.h"

namespace pelora::messages {

namespace {

// The translation context of every message, the session's and the front ends' alike;
// English is the source language.
struct Messages {
    // Gives the struct a static tr() whose context is the macro's argument, the plain word
    // "Messages", without the namespace. Translation files are keyed by that word and the source
    // text, so renaming it or rewording a text leaves the old translation unmatched and the
    // English appears.
    Q_DECLARE_TR_FUNCTIONS(Messages)
};

// The parts of the texts below that no other file says on its own.
QString refusal(const SetResult& result);
QString sameAsBefore();
QString portNotOpen();
QString busy();
QString setNotRecorded(const RecordError& error);
QString alreadySet(const QString& mmsi);
QString notConnected();
QString declined();
QString unallocatedMidRefused(int mid);
QString dryRun();

}  // namespace

QString wrongLength() {
    return Messages::tr("The MMSI has the wrong number of digits.\r\nAn MMSI has nine digits.");
}

// The two bounds are words of the text and are not taken from a constant. They are the nine-digit
// numbers whose first three digits run from 200 to 799; a change of the accepted range has to be
// made here and in the translations as well.
QString outOfRange() {
    return Messages::tr(
        "The MMSI is out of range.\r\nAn MMSI lies between 200000000 and 799999999.");
}

QString firstConfirmation() {
    return Messages::tr(
        "Is the MMSI to be set correct?\r\nOnce set, an MMSI cannot be erased.\r\n"
        "Do you want to go on?");
}

QString secondConfirmation(const QString& digits) {
    return Messages::tr("The MMSI will be set to %1.\r\nAre you really sure?").arg(digits);
}

namespace {

QString sameAsBefore() { return Messages::tr("The MMSI is the same as before."); }

}  // namespace

QString mmsiSet() { return Messages::tr("The MMSI has been set."); }

QString mmsiNotConfirmed() {
    return Messages::tr("The MMSI could not be confirmed.\r\nCheck the state of the radio.");
}

QString notAnInteger(const QString& text) {
    return Messages::tr("'%1' is not a valid integer value").arg(text);
}

namespace {

// The MID table holds each country's name in English and Japanese. Which one the operator reads
// follows the translation in use: its translator answers "ja" here.
QString countryName(const MidCountry& country) {
    // The source text is "en", so with no translator, or with one that lacks this entry, the
    // English name is used. Only the exact answer "ja" selects the Japanese name; another answer,
    // such as "fr" or "JA", also gives English.
    const QString language =
        Messages::tr("en", "Language of the country names of the MID table: en or ja");
    return language == QLatin1String("ja") ? country.japaneseName.toString()
                                           : country.englishName.toString();
}

// Returns a noun phrase without a full stop, because shipStation and notAShipStation set it into
// longer texts. The switch has no default, which lets a compiler warn when a new kind has no name
// here.
QString kindName(MmsiKind kind) {
    switch (kind) {
        case MmsiKind::ShipStation:
            return Messages::tr("Ship station");
        case MmsiKind::GroupOfShips:
            return Messages::tr("Group call number");
        case MmsiKind::CoastStation:
            return Messages::tr("Coast station number");
        case MmsiKind::SarAircraft:
            return Messages::tr("SAR aircraft number");
        case MmsiKind::Handheld:
            return Messages::tr("Handheld radio number");
        case MmsiKind::ParentShipCraft:
            return Messages::tr("Number of a craft associated with a parent ship");
        case MmsiKind::AidToNavigation:
            return Messages::tr("AIS aid to navigation number");
        case MmsiKind::AisSart:
            return Messages::tr("AIS-SART number");
        case MmsiKind::ManOverboard:
            return Messages::tr("MOB device number");
        case MmsiKind::EpirbAis:
            return Messages::tr("EPIRB-AIS number");
        case MmsiKind::AutonomousDevice:
            return Messages::tr("Autonomous maritime radio device number");
        // Leaves the switch for the return below, which also serves a value that no case lists.
        case MmsiKind::NotAnMmsi:
            break;
    }
    return notAnMmsi();
}

}  // namespace

// With the English names, the country of MID 431 reads "Japan (MID 431)". The brackets and the
// order belong to the translated pattern, so a translation may arrange them differently.
QString midCountry(const MidCountry& country) {
    return Messages::tr("%1 (MID %2)", "country, MID").arg(countryName(country)).arg(country.mid);
}

QString shipStation(const MidCountry& country) {
    // Both strings go into one arg() call, which fills the places in a single pass: a percent sign
    // inside the country's text is not taken for a place. The result nests midCountry, as in "Ship
    // station, Japan (MID 431)".
    return Messages::tr("%1, %2", "kind of MMSI, country (MID)")
        .arg(kindName(MmsiKind::ShipStation), midCountry(country));
}

QString unallocatedMid(int mid) {
    return Messages::tr("MID %1: not allocated to any country").arg(mid);
}

QString notAShipStation(MmsiKind kind) {
    return Messages::tr("%1: not a ship station's MMSI").arg(kindName(kind));
}

QString notAnMmsi() { return Messages::tr("Not a valid MMSI"); }

// Worded as a question, for a caller that can take an answer. Where a Set has been refused for the
// same cause, unallocatedMidRefused is used instead and names the option that allows the number.
QString unallocatedMidQuestion(int mid) {
    return Messages::tr(
               "The MID %1 of this MMSI is not allocated to any country.\r\n"
               "An MMSI cannot be erased once set.\r\nSet it all the same?")
        .arg(mid);
}

QString deviceLost(const QString& portName, const QString& reason) {
    const QString text =
        Messages::tr("The connection to the radio was lost (%1).\r\n"
                     "Check the cable and the radio's power.")
            .arg(portName);
    // The reason is added after a blank line and outside the translated text, in whatever language
    // it arrives. An empty reason adds nothing, so the message does not end in blank lines.
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + reason;
}

namespace {

// The number is filled in before the explanation is joined on, so a "%1" within the explanation
// stays as it is. Code 5 with the text "Access denied" gives "Unable to open com port (Error: 5)",
// then "Access denied" on the next line.
QString unableToOpen(int code, const QString& why) {
    return Messages::tr("Unable to open com port (Error: %1)").arg(code) + '\n' + why;
}

// The hint stands apart after a blank line. The breaks here are bare \n, while other texts in this
// namespace use \r\n, so code that splits a message into lines has to accept both.
QString withHint(const QString& text, const QString& hint) { return text + "\n\n" + hint; }

// USER is the usual variable on Unix and USERNAME on Windows. With neither set the result is
// empty, and the command built in portError then ends without a user name.
QString loginName() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

}  // namespace

// The failures to open share the first line from unableToOpen, and those with a known remedy add a
// hint. What error.detail() holds depends on the kind: for Busy it is the program that has the
// port, for AccessDenied the group to join. A new kind must keep to the meaning its text gives it.
QString portError(const PortError& error) {
    const int code = error.systemCode();
    switch (error.kind()) {
        case PortError::Kind::NoPortChosen:
            return unableToOpen(code, Messages::tr("No port is chosen in the COM list."));
        case PortError::Kind::CannotOpen:
            return unableToOpen(code, error.systemText());
        case PortError::Kind::NotFound:
            return withHint(unableToOpen(code, error.systemText()),
                            Messages::tr("No such port is present now: plug the adapter in and "
                                         "choose its port again (pelora-mmsi ports also lists "
                                         "adapters whose driver does not work)."));
        case PortError::Kind::Busy:
            // An empty detail means the program holding the port is not known, and the general
            // sentence is used so that the message has no gap where the name would stand.
            return withHint(unableToOpen(code, error.systemText()),
                            error.detail().isEmpty()
                                ? Messages::tr("The port is in use by another program: close "
                                               "that program.")
                                : Messages::tr("The port is in use by %1: close that program.",
                                               "program (process id)")
                                      .arg(error.detail()));
        // The group fills %1 in both places where it occurs, and the login name fills %2. Group
        // "dialout" and user "bench" give the command "sudo usermod -aG dialout bench".
        case PortError::Kind::AccessDenied:
            return withHint(unableToOpen(code, error.systemText()),
                            Messages::tr("Add your user to the %1 group (sudo usermod -aG %1 %2) "
                                         "and log in again",
                                         "group, user")
                                .arg(error.detail(), loginName()));
        case PortError::Kind::DriverProblem:
            return withHint(unableToOpen(code, error.systemText()),
                            deviceProblem(error.deviceProblem()));
        case PortError::Kind::ModemLines:
            return Messages::tr("EscapeCommFunction function failed (Error: %1)").arg(code) +
                   '\n' + error.systemText();
        // The code and the system's text are dropped here: a lost port reads the same as a command
        // ended by a closed one, which commandFailure also answers with portNotOpen.
        case PortError::Kind::Lost:
            return portNotOpen();
        case PortError::Kind::Timeout:
            return Messages::tr("Write timeout");
        case PortError::Kind::WriteFailed:
        case PortError::Kind::ListFailed:
            return error.systemText();
    }
    return error.systemText();
}

QString adapterDescription(const QString& name, const QString& serialNumber) {
    return serialNumber.isEmpty()
               ? name
               : Messages::tr("%1 (serial %2)", "adapter, serial number").arg(name, serialNumber);
}

// The adapter's description and the driver's name are prepared first, as the causes share them.
// The driver's name also goes into a modprobe command, so for ModuleNotLoaded it has to be a
// module name; the replacement phrase for an empty driver is meant for reading, as in "install the
// driver of the adapter's maker".
QString deviceProblem(const DeviceProblem& problem) {
    const QString adapter = adapterDescription(problem.adapter, problem.serialNumber);
    const QString driver = problem.driver.isEmpty()
                               ? Messages::tr("the driver of the adapter's maker")
                               : problem.driver;
    switch (problem.cause) {
        case DeviceProblem::Cause::ModuleNotLoaded:
            // Compares the driver as reported, not the variable that may hold the translated
            // phrase. On Linux, brltty is known to claim adapters of this driver as braille
            // displays, so loading the module alone may not bring the port back.
            return problem.driver == QLatin1String("ch341")
                       ? Messages::tr("No driver has taken %1: load it (sudo modprobe %2); if it "
                                      "is loaded, brltty may hold the adapter (sudo apt remove "
                                      "brltty).")
                             .arg(adapter, driver)
                       : Messages::tr("No driver has taken %1: load it (sudo modprobe %2).")
                             .arg(adapter, driver);
        case DeviceProblem::Cause::DriverNotInstalled:
            return Messages::tr("No driver is installed for %1: install %2.").arg(adapter, driver);
        // The calls are chained because the problem code is a number, and the form of arg() that
        // fills several places at once takes strings. Each call fills the lowest place still open,
        // so their order must follow %1, %2, %3.
        case DeviceProblem::Cause::DriverFailed:
            return Messages::tr("The driver of %1 does not start it (problem code %2): install "
                                "%3; a chip that the newest driver refuses needs another cable.")
                .arg(adapter)
                .arg(problem.problemCode)
                .arg(driver);
    }
    return adapter;
}

namespace {

QString portNotOpen() { return Messages::tr("Port not open"); }

}  // namespace

namespace {

QString busy() { return Messages::tr("Another command is running on this radio; wait for it."); }

}  // namespace

// An empty string means there is no problem to show: a blank radio and one that holds an MMSI both
// count as a successful connect. For Failed, the note about the kept exchanges is left to
// commandFailure, which adds it only for a lost device.
QString connectProblem(const ConnectResult& result) {
    switch (result.outcome) {
        case ConnectResult::Outcome::NoCpMode:
            return withExchangesKept(noCpMode(result.portName));
        case ConnectResult::Outcome::NoAnswer:
            return withExchangesKept(noAnswer(result.portName));
        case ConnectResult::Outcome::Failed:
            return commandFailure(result.failure);
        case ConnectResult::Outcome::Blank:
        case ConnectResult::Outcome::HoldsMmsi:
            break;
    }
    return {};
}

// Decides in two steps: the kind comes first, and only for Ended does the reason of the end count.
// The fields endReason, portName and lostReason are therefore not read for Busy or PortFailed.
QString commandFailure(const CommandFailure& failure) {
    switch (failure.kind) {
        case CommandFailure::Kind::Busy:
            return busy();
        case CommandFailure::Kind::PortFailed:
            // Dereferenced without a test, so whoever reports PortFailed must also set portError.
            return portError(*failure.portError);
        case CommandFailure::Kind::Ended:
            break;
    }
    switch (failure.endReason) {
        case SequenceEnded::Reason::DeviceLost:
            return withExchangesKept(deviceLost(failure.portName, failure.lostReason));
        case SequenceEnded::Reason::Stopped:
            return interrupted();
        case SequenceEnded::Reason::Closed:
            break;
    }
    return portNotOpen();
}

// Adds the note on a line of its own. The texts passed in do not contain it, so it should be
// applied once, at the point where the outcome is chosen; wrapping the result again would repeat
// the sentence.
QString withExchangesKept(const QString& problem) {
    return problem + u'\n' +
           Messages::tr("The line's last exchanges were kept in memory for a support report.");
}

namespace {

// The meaning of result.subject changes with the refusal: the MMSI held for AlreadySet, the text
// entered for NotANumber, a list of options for DetailsMissing, a single option for DetailTooLong.
// Code that sets a refusal must fill subject to match, since nothing here can tell a wrong one.
QString refusal(const SetResult& result) {
    switch (result.refusal) {
        case Refusal::AlreadySet:
            return alreadySet(result.subject);
        case Refusal::WrongLength:
            return wrongLength();
        case Refusal::NotANumber:
            return notAnInteger(result.subject);
        case Refusal::OutOfRange:
            return outOfRange();
        case Refusal::UnallocatedMid:
            // Only a number with a MID is refused for it.
            return unallocatedMidRefused(leadingMid(result.subject).value_or(0));
        case Refusal::NotRecorded:
            // NotRecorded needs recordError to be set, just as SameMmsiRecorded further down needs
            // earlierWrite; both are dereferenced untested.
            return setNotRecorded(*result.recordError);
        case Refusal::SameAsBefore:
            return sameAsBefore();
        case Refusal::UnusableCounter:
            // The subject comes without the dollar sign, which is put in front for display: the
            // subject "ZZ" reads "'$ZZ' is not a valid integer value".
            return notAnInteger(QStringLiteral("$") + result.subject);
        case Refusal::RetypeDiffers:
            return retypeDiffers();
        case Refusal::DetailsMissing:
            // The separator has to be exactly the comma and space used to build the subject. "--a,
            // --b" becomes two options, which detailsRequired joins again in the same way; with
            // another separator the whole text would count as one option.
            return detailsRequired(result.subject.split(QLatin1String(", ")));
        case Refusal::DetailTooLong:
            return detailTooLong(result.subject);
        case Refusal::SameMmsiRecorded:
            return sameMmsiRefused(result.subject, *result.earlierWrite);
        case Refusal::ClaimLost:
            return Messages::tr("The work order of %1 is no longer this bench's: nothing was "
                                "written.")
                .arg(result.subject);
        // None shares the text of NotConnected, which would mislead after a Set that was not
        // refused. outcomeOf keeps to this by calling refusal only for the outcome Refused.
        case Refusal::NotConnected:
        case Refusal::None:
            break;
    }
    return notConnected();
}

}  // namespace

namespace {

// Failed leaves the switch for commandFailure, so result.failure has to be filled for that
// outcome; the other outcomes do not read it.
QString outcomeOf(const SetResult& result) {
    switch (result.outcome) {
        case SetResult::Outcome::Confirmed:
            return mmsiSet();
        case SetResult::Outcome::NotConfirmed:
        case SetResult::Outcome::NotWritten:
            // The operator's words are the same: the set could not be confirmed. The record
            // keeps which it was.
            return withExchangesKept(mmsiNotConfirmed());
        case SetResult::Outcome::Refused:
            return refusal(result);
        case SetResult::Outcome::Declined:
            return declined();
        case SetResult::Outcome::DryRun:
            return dryRun();
        case SetResult::Outcome::Failed:
            break;
    }
    return commandFailure(result.failure);
}

}  // namespace

// The warning depends only on recordInPlainText and follows whatever the outcome was, so a refused
// or declined Set carries it as well as a confirmed one.
QString setOutcome(const SetResult& result) {
    const QString outcome = outcomeOf(result);
    if (!result.recordInPlainText) {
        return outcome;
    }
    return outcome + QStringLiteral("\r\n") +
           Messages::tr(
               "The record's server was reached without encryption (PGSSLMODE=disable): "
               "others on the network could read or change the Set's row.");
}

QString sameMmsiRecorded(const QString& digits, const PriorWrite& earlier) {
    // The stored time is shown in the bench's own time zone and in a fixed pattern that does not
    // vary with the language. A write at 23:30 UTC reads 08:30 of the next day on a bench at
    // UTC+9.
    const QString when = earlier.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // A Set not confirmed, failed after its first write, in progress or interrupted may have
    // put the number into its radio all the same.
    const QString written =
        earlier.status == RecordEntry::Status::Confirmed
            ? Messages::tr(
                  "The record shows the MMSI %1 already written and confirmed on %2, at "
                  "the bench %3 on the port %4.\r\n")
                  .arg(digits, when, earlier.host, earlier.portName)
            : Messages::tr(
                  "The record shows a Set of the MMSI %1 on %2, at the bench %3 on the "
                  "port %4, that is not confirmed: it is \"%5\". Its radio may hold "
                  "the number.\r\n")
                  .arg(digits, when, earlier.host, earlier.portName, recordStatus(earlier.status));
    // Rows of programs that did not ask for the job name no vessel and no radio.
    const QString job = earlier.vessel.isEmpty() && earlier.radioSerial.isEmpty()
                            ? QString()
                            : Messages::tr("It went to the vessel \"%1\", into the radio with "
                                           "the serial number \"%2\".\r\n")
                                  .arg(earlier.vessel, earlier.radioSerial);
    // The middle part is empty only when both the vessel and the serial number are missing. If one
    // is known, the sentence appears and the other stands as an empty pair of quotation marks.
    return written + job +
           Messages::tr("A replacement radio for the same vessel may take it again.\r\n"
                        "Write it into this radio too?");
}

QString orderFileNotText() {
    return Messages::tr("The file is neither UTF-8 nor Shift_JIS text.");
}

QString unclosedQuote() { return Messages::tr("A quoted field is not closed."); }

QString noOrders() {
    return Messages::tr("No orders: a header row and one line an order are needed.");
}

QString unknownOrderColumn(const QString& columns) {
    return Messages::tr("Unknown column; the columns are %1.").arg(columns);
}

QString repeatedOrderColumn() { return Messages::tr("The column is named twice."); }

QString noMmsiColumn() { return Messages::tr("The header names no MMSI column."); }

QString moreFieldsThanColumns(qsizetype columns) {
    return Messages::tr("More fields than the %1 columns of the header.").arg(columns);
}

QString sameMmsiInFile(int firstLine) {
    return Messages::tr("The same MMSI as line %1.").arg(firstLine);
}

QString mmsiWrittenBefore(const PriorWrite& earlier) {
    return Messages::tr("The record holds a Set of this MMSI: row %1, %2.")
        .arg(earlier.id)
        .arg(recordStatus(earlier.status));
}

// The counterpart of sameMmsiRecorded for when nobody can be asked: it refuses and names the
// option. Two row numbers appear: the row described is earlier.id, while the one to give to
// --replacing-row is earlier.newestId, and the two can differ. The numbers are made into strings
// first so that one arg() call can fill all seven places.
QString sameMmsiRefused(const QString& digits, const PriorWrite& earlier) {
    const QString when = earlier.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString serial = earlier.radioSerial.isEmpty() ? QStringLiteral("-") : earlier.radioSerial;
    return Messages::tr("Not written: the record holds row %1 of the MMSI %2, %3 on %4 at the "
                        "bench %5, radio serial number %6. Only a person may write it into "
                        "another radio: answer the question on a terminal, or name the row of "
                        "the radio this one replaces with --replacing-row %7.")
        .arg(QString::number(earlier.id), digits, recordStatus(earlier.status), when,
             earlier.host, serial, QString::number(earlier.newestId));
}

QString confirmedOnLaterRead(qint64 attemptRow) {
    return Messages::tr("confirmed on a later read: the writes of row %1 all took").arg(attemptRow);
}

// checkSubject is read for two reasons and means something different in each: why radios would
// refuse the order, or the number of the other order with the same MMSI. The row matters only for
// Unconfirmed and WrittenBefore, and shows as "-" when the order has none. An order with nothing
// to check gives an empty string.
QString checkReason(const WorkOrder& order) {
    const QString row = order.setRow ? QString::number(*order.setRow) : QStringLiteral("-");
    switch (order.checkReason) {
        case CheckReason::Unconfirmed:
            return Messages::tr("its Set (row %1) may have written it into a radio that did not "
                                "confirm it: plug that radio in again, or reopen the order once "
                                "a person has seen the radio does not hold it")
                .arg(row);
        case CheckReason::WrittenBefore:
            return Messages::tr("the record holds another Set of its MMSI (row %1): cancel the "
                                "order, or reopen it once a person has seen no radio holds it")
                .arg(row);
        case CheckReason::Refused:
            return Messages::tr("every radio would refuse it (%1): cancel it, or reopen it once "
                                "the order or the record is mended")
                .arg(order.checkSubject);
        case CheckReason::Duplicate:
            return Messages::tr("a second order of the MMSI of order %1: cancel one of them")
                .arg(order.checkSubject);
        case CheckReason::None:
            break;
    }
    return {};
}

QString mmsiOrderedBefore(const WorkOrder& order) {
    return Messages::tr("The record holds this MMSI as order %1, %2.")
        .arg(order.id)
        .arg(orderState(order.state));
}

// The second argument of tr() separates these words from the same words elsewhere: "in progress"
// also occurs in recordStatus for a Set, and a language may need another form there. Changing that
// argument loses the translation just as changing the text does.
QString orderState(OrderState state) {
    switch (state) {
        case OrderState::Open:
            return Messages::tr("open", "a work order");
        case OrderState::InProgress:
            return Messages::tr("in progress", "a work order");
        case OrderState::Check:
            return Messages::tr("to check", "a work order");
        case OrderState::Done:
            return Messages::tr("done", "a work order");
        case OrderState::Cancelled:
            break;
    }
    return Messages::tr("cancelled", "a work order");
}

QString noSuchRow(qint64 row) { return Messages::tr("The record has no row %1.").arg(row); }

QString retypeDiffers() { return Messages::tr("The two entries differ: check the licence"); }

QString detailsRequired(const QStringList& options) {
    return Messages::tr("The record requires these of every Set: %1")
        .arg(options.join(QLatin1String(", ")));
}

// The limit is taken from the constant, so the sentence follows it; were it 64, the text would end
// "longer than 64 characters."
QString detailTooLong(const QString& option) {
    return Messages::tr("%1 is longer than %2 characters.").arg(option).arg(kJobDetailMaxLength);
}

namespace {

// A path as a POSIX shell reads it, for a command the operator may copy.
QString shellWord(const QString& path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+,:@%-]+$"));
    if (plain.match(path).hasMatch()) {
        return path;
    }
    // No escape works inside single quotes, so each quote in the path closes the string, adds an
    // escaped quote and opens the string again: it's.db becomes 'it'\''s.db'. The path is copied
    // first because replace() changes the string it is called on.
    return u'\'' + QString(path).replace(u'\'', QLatin1String("'\\''")) + u'\'';
}

// The path is shown as it is in the sentence and goes through shellWord only where it is part of a
// command to copy. risk.name is a user for OtherOwner and the type of file system for
// NetworkFileSystem.
QString fileRiskTrouble(const FileRisk& risk) {
    switch (risk.kind) {
        case FileRisk::Kind::SymbolicLink:
            return Messages::tr("%1 is a symbolic link, and the record is never opened through "
                                "one: give the path of the file itself")
                .arg(risk.path);
        case FileRisk::Kind::OpenFile:
            return Messages::tr("other users have rights to %1: make it yours alone with "
                                "chmod 600 %2")
                .arg(risk.path, shellWord(risk.path));
        case FileRisk::Kind::OpenFolder:
            return Messages::tr("other users may write in the folder %1 and so replace the "
                                "record: make it yours alone with chmod 700 %2")
                .arg(risk.path, shellWord(risk.path));
        case FileRisk::Kind::OtherOwner:
            return Messages::tr("%1 belongs to the user %2: copy the record into a folder of "
                                "your own, or run the program as %2")
                .arg(risk.path, risk.name);
        case FileRisk::Kind::NetworkFileSystem:
            break;
    }
    return Messages::tr("%1 is on a network file system (%2), where the write-ahead log of a "
                        "record file works for one machine only: keep the file on this "
                        "machine's own disk, or share the record on a PostgreSQL server "
                        "(--record postgresql://USER@HOST:PORT/DB)")
        .arg(risk.path, risk.name);
}

// These texts begin in lower case and have no full stop, because recordProblem sets them after
// "Problem: " and adds the stop itself. A new text should keep to that form.
QString recordTrouble(const RecordError& error) {
    switch (error.kind()) {
        case RecordError::Kind::DiskFull:
            return Messages::tr("the disk is full");
        case RecordError::Kind::Unwritable:
            return Messages::tr("it cannot be written (read-only, or no permission)");
        case RecordError::Kind::ServerUnreachable:
            return Messages::tr("the record's server does not answer");
        case RecordError::Kind::LoginRefused:
            return Messages::tr("the database server refused the login (user, password in "
                                "PGPASSWORD or ~/.pgpass, or database name)");
        case RecordError::Kind::NewerSchema:
            return Messages::tr("a newer version of this program made it; update this program");
        case RecordError::Kind::DriverMissing:
            return Messages::tr("the database driver is not installed");
        case RecordError::Kind::PasswordInLocation:
            return Messages::tr("the address may not carry a password; give it in PGPASSWORD or "
                                "~/.pgpass");
        case RecordError::Kind::InvalidLocation:
            return Messages::tr("the address cannot be used");
        case RecordError::Kind::NoRecord:
            return Messages::tr("there is no record there yet; check the path");
        case RecordError::Kind::UnsafeFile:
            // The details of the risk may be absent. The case then leaves the switch and the
            // general text at the end is used; RequiredByMachine does the same when it has no
            // setting.
            if (error.fileRisk()) {
                return fileRiskTrouble(*error.fileRisk());
            }
            break;
        case RecordError::Kind::RequiredByMachine:
            if (const auto& setting = error.machineSetting()) {
                const QString owner =
                    setting->owner.isEmpty() ? Messages::tr("its administrator") : setting->owner;
                return Messages::tr(
                           "this machine's setting in %1, made by %2, requires this "
                           "record: --no-record, and another record in --record or "
                           "PELORA_RECORD, are refused")
                    .arg(setting->place, owner);
            }
            break;
        case RecordError::Kind::NotEncrypted:
            return Messages::tr(
                "the record's server does not offer TLS, and the connection would "
                "be readable and could be taken over on the network: turn on "
                "TLS on the server (ssl = on), or, on a network you trust, set "
                "PGSSLMODE=disable");
        case RecordError::Kind::ServerNotVerified:
            return Messages::tr(
                "the workshop requires every bench to check the record's server "
                "(record require verified-server), and this connection does "
                "not: set PGSSLMODE=verify-full and PGSSLROOTCERT to the "
                "server's certificate or its authority's");
        case RecordError::Kind::Other:
            break;
    }
    return Messages::tr("the database reported an error");
}

}  // namespace

// The first two lines name the place and the cause, as in "Record: /data/r.db" and "Problem: the
// disk is full."; the detail follows on a third line, outside the translation, and is left out
// when empty.
QString recordProblem(const RecordError& error) {
    const QString problem =
        Messages::tr("Record: %1\r\nProblem: %2.").arg(error.where(), recordTrouble(error));
    // The database's own words, where it has any.
    return error.detail().isEmpty() ? problem : problem + QStringLiteral("\r\n") + error.detail();
}

namespace {

// Says outright that the radio was not touched. That holds only while a Set is entered in the
// record before its first write goes out, so that order must not be reversed.
QString setNotRecorded(const RecordError& error) {
    return Messages::tr("Nothing was written to the radio: the Set could not be entered in the "
                        "record first.") +
           QStringLiteral("\r\n\r\n") + recordProblem(error);
}

}  // namespace

QString setEndedBeforeReadBack() {
    return Messages::tr("The connection ended before the read-back.");
}

// The words are lower-case fragments that other messages put into their sentences, as in "row 12,
// not confirmed". Connected stands for a connect rather than a Set, and so has its own note for
// translators. Failed, and a value that no case lists, end at the last return.
QString recordStatus(RecordEntry::Status status) {
    switch (status) {
        case RecordEntry::Status::Connected:
            return Messages::tr("read", "a connect in the record");
        case RecordEntry::Status::InProgress:
            return Messages::tr("in progress", "a Set in the record");
        case RecordEntry::Status::Interrupted:
            return Messages::tr("interrupted", "a Set in the record");
        case RecordEntry::Status::Confirmed:
            return Messages::tr("confirmed", "a Set in the record");
        case RecordEntry::Status::NotConfirmed:
            return Messages::tr("not confirmed", "a Set in the record");
        case RecordEntry::Status::NotStarted:
            return Messages::tr("not started", "a Set in the record");
        case RecordEntry::Status::NotWritten:
            return Messages::tr("not written", "a Set in the record");
        case RecordEntry::Status::Failed:
            break;
    }
    return Messages::tr("failed", "a Set in the record");
}

namespace {

QString alreadySet(const QString& mmsi) {
    return Messages::tr("The radio already holds the MMSI %1; an MMSI cannot be changed.")
        .arg(mmsi);
}

}  // namespace

namespace {

QString notConnected() { return Messages::tr("The radio is not connected."); }

}  // namespace

// Tells the earlier of two silences: the radio never entered its programming mode. noAnswer is for
// the later one, when the read of the MMSI got no reply, so the two texts show how far a connect
// came.
QString noCpMode(const QString& portName) {
    return Messages::tr("The radio on %1 did not answer: it did not enter its programming mode.")
        .arg(portName);
}

QString noAnswer(const QString& portName) {
    return Messages::tr("The radio on %1 did not answer the read of its MMSI.").arg(portName);
}

namespace {

QString declined() { return Messages::tr("Nothing was written."); }

}  // namespace

namespace {

QString unallocatedMidRefused(int mid) {
    return Messages::tr("Nothing was written: the MID %1 is not allocated to any country. Give "
                        "--allow-unallocated-mid to write it all the same.")
        .arg(mid);
}

}  // namespace

namespace {

// Speaks of "these lines", so it makes sense only where the caller shows the lines along with it.
QString dryRun() {
    return Messages::tr("Dry run: these lines would be sent; nothing was sent.");
}

}  // namespace

// commandFailure gives this for a sequence that was stopped. It states that the port is closed, so
// it should be shown only once that is so.
QString interrupted() { return Messages::tr("Interrupted: the port is closed."); }

}  // namespace pelora::messages
