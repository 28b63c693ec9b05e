/*
 * Builds the sentences that the window and pelora-mmsi show the operator. The functions keep no
 * state: a typical one looks up its English text through Messages::tr() and fills the %1-style
 * markers with its arguments, so the text comes out in whatever language is installed at the time
 * of the call. Words for states, outcomes and record errors come from shared helpers such as
 * orderState, recordStatus, checkReason and recordProblem. cancelOutcome and reopenOutcome turn a
 * result and the order's present state into one of the other sentences, while orderClaimed and
 * about join several pieces.
 */
#include "frontend/messages.h"

#include <QCoreApplication>

#include "session/session.h"
#include "session/session_messages.h"

namespace pelora::messages {

namespace {

// The translation context of every message, the session's and the front ends' alike;
// English is the source language.
struct Messages {
    // The macro's argument, not the struct's name, is the context Qt looks the texts up under.
    // Together with the exact English text it forms the key of a translation, so changing either
    // one leaves the old translation unfound and the operator sees English.
    Q_DECLARE_TR_FUNCTIONS(Messages)
};

}  // namespace

// Outside tr(), so the title reads the same in both languages.
QString title() { return QStringLiteral("PELORA MMSI Setup Tool  Ver 1.00"); }

// Gives at least two lines, the chip or USB ids and the serial number, as both have a wording for
// a missing value. The location and the maker's line are left out when there is nothing to say.
QString adapterDetails(const UsbAdapter& adapter) {
    QStringList lines;
    const QString ids = adapter.vendorId + ':' + adapter.productId;
    // The second argument of tr(), "chip, USB ids", is a note for the translator that is also part
    // of the lookup key. It is not shown to the operator.
    lines.append(adapter.chip.isEmpty()
                     ? Messages::tr("USB adapter %1").arg(ids)
                     : Messages::tr("%1 (USB %2)", "chip, USB ids").arg(adapter.chip, ids));
    lines.append(adapter.serialNumber.isEmpty()
                     ? Messages::tr("No serial number")
                     : Messages::tr("Serial number: %1").arg(adapter.serialNumber));
    if (!adapter.location.isEmpty()) {
        lines.append(Messages::tr("USB location: %1").arg(adapter.location));
    }
    // The join puts a space between the two even when one is empty, and trimmed() takes it off
    // again: an empty manufacturer with the product "X" gives " X", then "X". With both empty only
    // the space is left, which trims to nothing, so no blank line is added.
    const QString madeBy = QStringList{adapter.manufacturer, adapter.product}.join(u' ').trimmed();
    if (!madeBy.isEmpty()) {
        lines.append(madeBy);
    }
    return lines.join(u'\n');
}

QString orderFileUnreadable(const QString& path, const QString& reason) {
    // Both values go into one arg() call, which fills the markers of the template in a single
    // pass. With arg(path).arg(reason), a path such as "a%2b.csv" would bring in a "%2" of its
    // own, and the reason would land inside the file name as well.
    return Messages::tr("Cannot read %1: %2").arg(path, reason);
}

QString ordersImported(int count) {
    // The number stands after a colon so that the sentence reads right for 1 as for 30, without a
    // plural form. nothingImported does the same.
    return Messages::tr("Orders added: %1.").arg(count);
}

QString nothingImported(int problems) {
    return Messages::tr("Nothing was imported; problems: %1.").arg(problems);
}

// The orders to check are named only when there are some. With 12 of 30 done and 1 in progress,
// check at 0 gives "12 of 30 done, 1 in progress", and check at 2 gives "12 of 30 done, 1 in
// progress, 2 to check".
QString orderSummary(const OrderCounts& counts) {
    if (counts.check > 0) {
        return Messages::tr("%1 of %2 done, %3 in progress, %4 to check")
            .arg(counts.done)
            .arg(counts.total)
            .arg(counts.inProgress)
            .arg(counts.check);
    }
    return Messages::tr("%1 of %2 done, %3 in progress")
        .arg(counts.done)
        .arg(counts.total)
        .arg(counts.inProgress);
}

QString noSuchOrder(qint64 id) { return Messages::tr("There is no order %1.").arg(id); }

// Also what cancelOutcome falls back on, with the state read after the attempt. The state goes in
// as the word orderState gives for it.
QString orderNotOpen(qint64 id, OrderState state) {
    return Messages::tr("The order %1 is %2: only an open order, or one to check, can be "
                        "cancelled.")
        .arg(id)
        .arg(orderState(state));
}

QString orderBeingProgrammed(const WorkOrder& order) {
    // The id is made a string first because the arg() that takes several values at once accepts
    // only strings. The claim's time is turned into local time, so it reads as the clock of the
    // machine showing the message, not necessarily that of the bench holding the claim.
    return Messages::tr("The order %1 is in progress on the bench %2 since %3: a radio may be "
                        "taking its MMSI now. It cannot be cancelled.")
        .arg(QString::number(order.id), order.claimedHost,
             order.claimedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString orderNotToCheck(qint64 id, OrderState state) {
    return Messages::tr("The order %1 is %2: only an order to check can be reopened.")
        .arg(id)
        .arg(orderState(state));
}

// Puts the question together from up to three parts, set apart by "\r\n": the order and why it
// waits, the row of the Set in doubt when there is one, and the condition for saying Yes. Each
// part has its markers filled before it is joined to the others, so text that came from the
// record, such as a vessel's name, is not searched for markers again.
QString reopenQuestion(const WorkOrder& order, const std::optional<RecordEntry>& attempt) {
    // A dash stands in for a missing serial number, which would otherwise leave an empty gap in
    // the parentheses.
    const QString serial =
        order.job.radioSerial.isEmpty() ? QStringLiteral("-") : order.job.radioSerial;
    QString text = Messages::tr("The order %1 of the MMSI %2 for \"%3\" (radio serial number "
                                "%4) waits for a check: %5.")
                       .arg(QString::number(order.id), order.mmsi, order.job.vessel, serial,
                            checkReason(order));
    // Without an attempt there is no row, time, bench or port to name, and this part is skipped.
    if (attempt) {
        text += QStringLiteral("\r\n") +
                Messages::tr("Row %1: %2 on %3 at the bench %4, port %5.")
                    .arg(QString::number(attempt->id), recordStatus(attempt->status),
                         attempt->time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                         attempt->host, attempt->port.portName);
    }
    // The arg() call belongs to the last tr() alone, as a member call binds before the plus. The
    // text built so far is not touched by it.
    return text + QStringLiteral("\r\n") +
           Messages::tr("Reopen it for any radio only if you have seen that the radio of that "
                        "row does not hold %1. Reopen it?")
               .arg(order.mmsi);
}

QString orderReopened(qint64 id) {
    return Messages::tr("The order %1 is open again.").arg(id);
}

// Chooses the sentence from two sources: the result says what the attempt did, and the order as it
// is now supplies the details. A missing order is settled first, whatever the result, because the
// branches below read through the optional.
QString cancelOutcome(qint64 id, OrderCancel result, const std::optional<WorkOrder>& now) {
    if (!now) {
        return noSuchOrder(id);
    }
    switch (result) {
        case OrderCancel::Cancelled:
            return orderCancelled(id);
        case OrderCancel::InProgress:
            return orderBeingProgrammed(*now);
        // These two share the sentence after the switch. NoSuchOrder can get this far only when
        // the order is there on the later read, and then its present state is the more useful
        // answer. With no default label, a compiler that checks switches over enums can point out
        // an enumerator added later.
        case OrderCancel::NoSuchOrder:
        case OrderCancel::NotOpen:
            break;
    }
    return orderNotOpen(id, now->state);
}

// Works as cancelOutcome does, with a missing order answered first. A Duplicate needs the order
// itself, since orderDuplicate names the MMSI that another order holds, while a refusal for any
// other reason is explained by the state the order has now.
QString reopenOutcome(qint64 id, OrderReopen result, const std::optional<WorkOrder>& now) {
    if (!now) {
        return noSuchOrder(id);
    }
    switch (result) {
        case OrderReopen::Reopened:
            return orderReopened(id);
        case OrderReopen::Duplicate:
            return orderDuplicate(*now);
        case OrderReopen::NoSuchOrder:
        case OrderReopen::NotChecked:
            break;
    }
    return orderNotToCheck(id, now->state);
}

QString orderNotReopened(qint64 id) {
    return Messages::tr("The order %1 still waits for a check.").arg(id);
}

QString orderDuplicate(const WorkOrder& order) {
    return Messages::tr("The order %1 cannot open again: another order holds the MMSI %2. "
                        "Cancel one of them.")
        .arg(QString::number(order.id), order.mmsi);
}

QString orderCancelled(qint64 id) { return Messages::tr("The order %1 is cancelled.").arg(id); }

QString notARow(const QString& text) {
    return Messages::tr("Not the number of a row of the record: %1").arg(text);
}

QString notAnOrderId(const QString& text) {
    return Messages::tr("Not the number of an order: %1").arg(text);
}

QString orderImportUsage() {
    return Messages::tr("Name the CSV file: pelora-mmsi orders import FILE.csv");
}

QString oneOrderFilter() { return Messages::tr("Give one of --open, --done and --all."); }

QString waitingForRadio(const QString& portName) {
    // The ellipsis is a single non-ASCII character. Qt reads the source text of tr() as UTF-8, so
    // the file has to stay in that encoding for the character to show and for the translation to
    // be found.
    return Messages::tr("Waiting for a radio on %1…").arg(portName);
}

QString waitingForPort(const QString& portName, const QString& reason) {
    return Messages::tr("Waiting for the port %1 to come back (%2)…").arg(portName, reason);
}

// Singular and plural are two separate texts. Qt's own %n plural forms are chosen by a loaded
// translation, and useLanguage loads none for English. The arg() call belongs to the plural only,
// as the singular has no marker to fill. A count of 0 takes the plural.
QString waitingOnOtherBenches(int inProgress) {
    return inProgress == 1
               ? Messages::tr("Waiting: 1 order in progress on another bench.")
               : Messages::tr("Waiting: %1 orders in progress on other benches.").arg(inProgress);
}

QString radioFound(const QString& mmsi) {
    return mmsi.isEmpty() ? Messages::tr("A radio without an MMSI answers.")
                          : Messages::tr("A radio that holds the MMSI %1 answers.").arg(mmsi);
}

QString orderClaimed(const WorkOrder& order, int position, int total) {
    // The kind comes from the number itself, not from the order's other fields. When the
    // classification finds a country, shipStation describes it; otherwise notAShipStation names
    // what kind of number it is.
    const MmsiClass number = classifyMmsi(order.mmsi);
    const QString kind =
        number.country ? shipStation(*number.country) : notAShipStation(number.kind);
    // The two numbers go in first and take the lowest markers: position 3 of 30 gives "Order 3 of
    // 30: MMSI %3 (%4)" and so on. The last call then fills the four markers left, %3 to %6, in
    // one pass, so a vessel or call sign with a percent sign in it stays as it was typed.
    return Messages::tr("Order %1 of %2: MMSI %3 (%4), vessel \"%5\", call sign \"%6\"")
        .arg(position)
        .arg(total)
        .arg(order.mmsi, kind, order.job.vessel, order.job.callSign);
}

QString orderDone(const WorkOrder& order, qint64 row) {
    return Messages::tr("Done: %1 for \"%2\", row %3 of the record.")
        .arg(order.mmsi, order.job.vessel)
        .arg(row);
}

QString orderOpenAgain(const WorkOrder& order, const QString& why) {
    return Messages::tr("The order of %1 for \"%2\" is open again: %3")
        .arg(order.mmsi, order.job.vessel, why);
}

// Gives two reasons: checkReason, from the order as it stands, in the sentence itself, and the
// caller's account of the Set on a line of its own. That account is added after the markers are
// filled, so it may hold percent signs.
QString orderToCheck(const WorkOrder& order, const QString& why) {
    return Messages::tr("The order of %1 for \"%2\" waits for a check: %3")
               .arg(order.mmsi, order.job.vessel, checkReason(order)) +
           QStringLiteral("\n") + why;
}

QString orderLost(const WorkOrder& order) {
    return Messages::tr("The order of %1 for \"%2\" was taken by another bench before this "
                        "one wrote: nothing was written.")
        .arg(order.mmsi, order.job.vessel);
}

QString orderConfirmedLater(const WorkOrder& order, qint64 row) {
    return Messages::tr("Done: %1 for \"%2\", confirmed on a later read, row %3 of the record.")
        .arg(order.mmsi, order.job.vessel)
        .arg(row);
}

QString checkLeftAlone(const WorkOrder& order) {
    return Messages::tr("This radio holds the MMSI %1 of an order to check, not as that order's "
                        "Set wrote it: nothing was written. The order waits for a person: %2")
        .arg(order.mmsi, checkReason(order));
}

// The number is already in a radio although its order does not look finished. Hence the closing
// warning: giving it to another radio would put the same MMSI on two of them.
QString orderNotCompleted(const WorkOrder& order, qint64 row) {
    return Messages::tr("The radio holds %1 for \"%2\" (row %3 of the record), but the record "
                        "did not mark the order done; it does so once the claim ages. Do not "
                        "give this number to another radio.")
        .arg(order.mmsi, order.job.vessel)
        .arg(row);
}

QString alreadyDoneFor(const QString& vessel) {
    return Messages::tr("This radio is already done for %1: nothing was written.").arg(vessel);
}

QString holdsAnotherMmsi(const QString& mmsi) {
    return Messages::tr("This radio holds the MMSI %1, which is no order done: nothing was "
                        "written.")
        .arg(mmsi);
}

// Takes the same two-text form as waitingOnOtherBenches, with arg() on the plural only. It also
// tells the operator that the radio is still blank.
QString nothingToClaim(int inProgress) {
    return inProgress == 1
               ? Messages::tr("This blank radio gets no order: the one left is in progress on "
                              "another bench. Nothing was written.")
               : Messages::tr("This blank radio gets no order: the %1 left are in progress on "
                              "other benches. Nothing was written.")
                     .arg(inProgress);
}

QString disconnectThisRadio() { return Messages::tr("Disconnect this radio."); }

QString radioGone() { return Messages::tr("The radio is gone."); }

QString noOpenOrderLeft() { return Messages::tr("No open order is left."); }

// The time is shown with one decimal: 12 of 30 done, 2 to check and 41.26 seconds give "12 of 30
// done, 2 to check; 41.3 s for this radio". The plain %4 and %3 markers format the number with a
// decimal point whatever the desktop's locale is.
QString orderProgress(const OrderCounts& counts, double secondsPerRadio) {
    if (counts.check > 0) {
        return Messages::tr("%1 of %2 done, %3 to check; %4 s for this radio")
            .arg(counts.done)
            .arg(counts.total)
            .arg(counts.check)
            .arg(secondsPerRadio, 0, 'f', 1);
    }
    return Messages::tr("%1 of %2 done; %3 s for this radio")
        .arg(counts.done)
        .arg(counts.total)
        .arg(secondsPerRadio, 0, 'f', 1);
}

QString ordersLeftToCheck(const OrderCounts& counts) {
    return Messages::tr("No order is left to set: %1 of %2 done, %3 to check. A person must look "
                        "at those: pelora-mmsi orders lists why.")
        .arg(counts.done)
        .arg(counts.total)
        .arg(counts.check);
}

QString radioFoundShort(const QString& mmsi) {
    return mmsi.isEmpty() ? Messages::tr("Radio found: blank")
                          : Messages::tr("Radio found: %1").arg(mmsi);
}

QString ordersDoneOfAll(const OrderCounts& counts) {
    return Messages::tr("%1 of %2 done").arg(counts.done).arg(counts.total);
}

QString certificateTitle() { return Messages::tr("Certificate of MMSI programming"); }

// Gives the caption of one line of the certificate; the value beside it is the caller's. A new
// enumerator needs a case here, or its caption comes out empty.
QString certificateLine(CertificateLine line) {
    switch (line) {
        case CertificateLine::Vessel:
            return Messages::tr("Vessel");
        case CertificateLine::CallSign:
            return Messages::tr("Call sign");
        case CertificateLine::Licence:
            return Messages::tr("Licence or certificate number");
        case CertificateLine::RadioModel:
            return Messages::tr("Radio model");
        case CertificateLine::RadioSerial:
            return Messages::tr("Radio serial number");
        case CertificateLine::Time:
            return Messages::tr("Date and time");
        case CertificateLine::Bench:
            return Messages::tr("Bench");
        case CertificateLine::ServerLogin:
            return Messages::tr("Recorded by (server login)");
        case CertificateLine::Port:
            return Messages::tr("Port");
        case CertificateLine::Technician:
            return Messages::tr("Technician");
        case CertificateLine::Row:
            return Messages::tr("Record row");
    }
    // Reached only by a value that is no enumerator, as every case above returns.
    return {};
}

QString confirmedByReadBack() { return Messages::tr("Confirmed by reading the radio back."); }

QString notCertifiable(qint64 row) {
    return Messages::tr("Row %1 is not a Set confirmed by reading the radio back: it gets no "
                        "certificate.")
        .arg(row);
}

QString certificateNotWritten(const QString& path, const QString& reason) {
    return Messages::tr("The certificate could not be written to %1: %2").arg(path, reason);
}

QString traceNotWritten(const QString& path, const QString& reason) {
    return Messages::tr("The trace could not be written to %1: %2").arg(path, reason);
}

QString supportReportWritten(const QString& path) {
    return Messages::tr("The support report is in %1. It holds the check-up of this bench, the "
                        "versions, the system, the ports, the record's address without its "
                        "password, this run's commands with the line's last exchanges, and the "
                        "last rows made on this machine; no password.")
        .arg(path);
}

QString noReportFileGiven() {
    return Messages::tr("Give the file to write the report to with --out FILE.");
}

QString supportReportNotWritten(const QString& path, const QString& reason) {
    return Messages::tr("The support report could not be written to %1: %2").arg(path, reason);
}

QString certificateWritten(const QString& path) {
    return Messages::tr("Certificate written to %1.").arg(path);
}

QString labelWritten(const QString& path) {
    return Messages::tr("Label written to %1.").arg(path);
}

QString certificateModuleNotLoaded(const QString& path, const QString& reason) {
    return Messages::tr("The certificate could not be made: its module %1 could not be loaded: %2")
        .arg(path, reason);
}

QString certificateModuleNotLoaded() {
    return Messages::tr("The certificate could not be made: its module was not loaded at the "
                        "program's start.");
}

QString certificateUsage() {
    return Messages::tr("Give the row with --row ID and the file with --out FILE.pdf.");
}

QString retypePrompt() { return Messages::tr("Type the MMSI again:"); }

// Lists the codes that are accepted, taken from requirementCodes() at each call, so the message
// needs no change when a code is added there.
QString unknownRequirement(const QString& code) {
    return Messages::tr("Unknown requirement: %1 (one of %2)")
        .arg(code, requirementCodes().join(QLatin1String(",")));
}

// An empty list is a valid setting, meaning that nothing is required, and has its own sentence so
// that the text does not end at a colon.
QString requirementsSet(const QStringList& codes) {
    return codes.isEmpty() ? Messages::tr("The record requires nothing of a Set.")
                           : Messages::tr("The record requires of every Set: %1")
                                 .arg(codes.join(QLatin1String(",")));
}

QString benchRole(const std::optional<QString>& role) {
    return role ? Messages::tr("The benches are the members of the role %1.").arg(*role)
                : Messages::tr("The benches are the roles that may connect to the database.");
}

// The markers do not follow the order of the parameters. With expected 431000001 and found
// 431000002 the second text reads "The radio holds 431000002, not 431000001", so found is passed
// first. In the first text the only marker is the expected number.
QString notTheExpectedMmsi(const QString& expected, const QString& found) {
    return found.isEmpty()
               ? Messages::tr("The radio holds no MMSI, not %1.").arg(expected)
               : Messages::tr("The radio holds %1, not %2.").arg(found, expected);
}

QString notRecorded(const RecordError& error) {
    return Messages::tr("This could not be entered in the record.") + QStringLiteral("\r\n\r\n") +
           recordProblem(error);
}

// Speaks only when the record failed to take the outcome of a Set that was not refused. Past this
// check recordError holds a value, which the last line relies on.
std::optional<QString> setOutcomeNotRecorded(const SetResult& result) {
    if (!result.recordError || result.outcome == SetResult::Outcome::Refused) {
        return std::nullopt;
    }
    // Failed is the starting value and stays for any outcome not named below. An outcome added to
    // SetResult would therefore be reported as failed until it gets a branch of its own.
    RecordEntry::Status status = RecordEntry::Status::Failed;
    if (result.outcome == SetResult::Outcome::Confirmed) {
        status = RecordEntry::Status::Confirmed;
    } else if (result.outcome == SetResult::Outcome::NotConfirmed) {
        status = RecordEntry::Status::NotConfirmed;
    } else if (result.outcome == SetResult::Outcome::NotWritten) {
        status = RecordEntry::Status::NotWritten;
    }
    // The row is shown as 0 when the result carries none. The record's own explanation follows
    // after a blank line, joined on once the markers are filled.
    return Messages::tr(
               "How the Set ended, \"%1\", could not be entered in its row %2 of the "
               "record. The program tries again at the next command and before it "
               "ends.")
               .arg(recordStatus(status))
               .arg(result.recordRow.value_or(0)) +
           QStringLiteral("\r\n\r\n") + recordProblem(*result.recordError);
}

// Writes one line for each outcome and a single closing line for all of them, so two outcomes give
// three lines. With no outcomes the text is empty, whatever the other fields say, and a caller can
// test for that.
QString outcomesKeptAtExit(const KeptOutcomes& kept) {
    if (kept.outcomes.isEmpty()) {
        return {};
    }
    QStringList lines;
    for (const UnrecordedOutcome& outcome : kept.outcomes) {
        lines.append(Messages::tr("How the Set ended, \"%1\", is not in its row %2 of the "
                                  "record %3.")
                         .arg(recordStatus(completedStatus(outcome.outcome)),
                              QString::number(outcome.row), outcome.record));
    }
    // The closing line quotes the status the operator will find in the row meanwhile. Taking the
    // word from recordStatus keeps it the same as that function gives elsewhere, in either
    // language. When the file could not be written, the operator's own note is the only trace
    // left, so the text asks for one.
    const QString interrupted = recordStatus(RecordEntry::Status::Interrupted);
    lines.append(kept.kept ? Messages::tr("It is kept in %1 and entered at the next start of "
                                          "either program; until then the row reads \"%2\".")
                                 .arg(kept.file, interrupted)
                           : Messages::tr("It could not be kept in %1 either: the row reads "
                                          "\"%2\"; note the outcome.")
                                 .arg(kept.file, interrupted));
    return lines.join(QStringLiteral("\r\n"));
}

// The two leading spaces separate the note from the title and belong to the translated text, so a
// translation has to keep them.
QString titleNotRecorded() { return title() + Messages::tr("  (nothing is recorded)"); }

QString connectionSecurity(ConnectionSecurity security) {
    switch (security) {
        case ConnectionSecurity::EncryptedVerified:
            return Messages::tr("encrypted, server verified");
        case ConnectionSecurity::EncryptedUnverified:
            return Messages::tr("encrypted, server not verified");
        case ConnectionSecurity::NotEncrypted:
            break;
    }
    // NotEncrypted ends here, and so would a value not listed above: in doubt the text claims no
    // protection.
    return Messages::tr("not encrypted");
}

QString recordConnection(const RecordLocation& record,
                         const std::optional<ConnectionSecurity>& security) {
    // An absent value means that no connection could be made, which is not the same as an
    // unencrypted one, and gets words of its own.
    return Messages::tr("Record: %1 (%2)")
        .arg(record.description(), security ? connectionSecurity(*security)
                                             : Messages::tr("no connection now"));
}

QString about(const QString& version, const RecordLocation& record,
              const std::optional<ConnectionSecurity>& security) {
    // Says that nothing is recorded when the record is off, and otherwise where it is.
    QString where = record.isOff() ? nothingRecorded()
                                   : Messages::tr("The record: %1").arg(record.description());
    // Only a server is reached over a connection, so a record of any other kind gets no such line.
    if (record.kind() == RecordLocation::Kind::Server) {
        where += QStringLiteral("\r\n") +
                 Messages::tr("Connection to it: %1")
                     .arg(security ? connectionSecurity(*security)
                                   : Messages::tr("no connection now"));
    }
    // The version is filled in before the record's part is joined on. Were it the other way round,
    // a "%1" within the record's description would be taken for the marker as well.
    return Messages::tr("PELORA MMSI Setup Tool %1\r\nLicence: proprietary, all rights reserved.")
               .arg(version) +
           QStringLiteral("\r\n\r\n") + where;
}

QString nothingRecorded() { return Messages::tr("Nothing is recorded (--no-record)."); }

QString portOptionHelp() {
    return Messages::tr("The serial port the radio is on; the window offers each one given in "
                        "its port list.");
}

QString simulateOptionHelp() {
    return Messages::tr("Uses a simulated radio on a pseudo-terminal; the window offers it in "
                        "its port list.");
}

QString simulateMmsiOptionHelp() {
    return Messages::tr("The simulated radio already holds this nine-digit MMSI.");
}

QString languageOptionHelp() { return Messages::tr("The language of messages: ja or en."); }

QString recordOptionHelp() {
    return Messages::tr("Keeps the record in FILE, or on the PostgreSQL server at "
                        "postgresql://USER@HOST:PORT/DB (password from PGPASSWORD or ~/.pgpass). "
                        "Default: $PELORA_RECORD, else a file in the user's data folder.");
}

QString noRecordOptionHelp() { return Messages::tr("Records nothing."); }

QString notADate() { return Messages::tr("--since takes a date: YYYY-MM-DD."); }

QString notAnMmsiFilter() { return Messages::tr("--mmsi takes up to nine digits."); }

QString csvOrJson() { return Messages::tr("Give --csv or --json, not both."); }

// For questions that --yes may answer, which is why the text points to it. noPersonToAsk is for
// those that --yes cannot answer and so does not offer it.
QString noTerminalToAsk() {
    return Messages::tr("Nothing was written: there is no terminal to ask on; give --yes to "
                        "answer the questions.");
}

QString noPersonToAsk() {
    return Messages::tr("Nothing was changed: only a person may answer this, on a terminal, and "
                        "there is none to ask on.");
}

// The space at the end keeps the typed answer apart from the prompt. It is part of the translated
// text.
QString yesNoPrompt() { return Messages::tr("[y/N] "); }

QString noPortGiven(const QString& program) {
    return Messages::tr("Give the radio's port with --port DEVICE (see: %1 ports).").arg(program);
}

QString noAdapterMatches(const QString& argument) {
    return Messages::tr("No port present is on the adapter %1. The ports present:").arg(argument);
}

QString severalAdaptersMatch(const QString& argument) {
    return Messages::tr("Several ports present are on the adapter %1 (some adapters share one "
                        "serial number); give one of them by its device:")
        .arg(argument);
}

QString noMmsiGiven() { return Messages::tr("Give the MMSI to write with --mmsi DIGITS."); }

QString unexpectedArgument(const QString& argument) {
    return Messages::tr("Unexpected argument: %1").arg(argument);
}

// An empty name means that no command was typed, which would otherwise read as an unknown command
// with nothing after the colon.
QString unknownCommand(const QString& command) {
    return command.isEmpty() ? Messages::tr("No command given.")
                             : Messages::tr("Unknown command: %1").arg(command);
}

QString unknownLanguage(const QString& code) {
    return Messages::tr("--language takes ja or en, not '%1'.").arg(code);
}

// The whole page is one text and therefore one translation key: a change of a single space here,
// without the same change in the translation's source, turns the entire page back to English. Line
// breaks and indentation are shown as they stand. The raw string ends at the first closing
// parenthesis followed directly by a double quote, so that pair cannot appear in the text. No
// arg() follows, so nothing in it is treated as a marker.
QString cliUsage() {
    return Messages::tr(R"(Usage: pelora-mmsi COMMAND [OPTIONS]

Reads, and sets once, the MMSI of a marine radio on a serial port.

Commands:
  ports [--json]                       the serial ports present: device, TAB, label
  read --port DEVICE [--expect DIGITS] [--json]
                                       the radio's MMSI, or "blank"
  set --port DEVICE --mmsi DIGITS [--yes] [--dry-run] [--allow-unallocated-mid] [--json]
      [--replacing-row ROW] [--mmsi-again DIGITS] [--vessel NAME] [--call-sign TEXT]
      [--licence NUMBER] [--radio-model TEXT] [--radio-serial TEXT] [--technician NAME]
      [--note TEXT]
      [--certificate FILE.pdf] [--print-label[=PRINTER]] [--print-certificate[=PRINTER]]
                                       writes the MMSI into a radio that has none
  record require [LIST|--none]         what the record requires of every Set
  certificate --row ID (--out FILE.pdf|--print[=PRINTER]) [--label]
                                       the certificate, or label, of a confirmed Set
  history [--csv|--json] [--since DATE] [--mmsi DIGITS]
                                       the record, newest first; interrupted Sets marked
  orders [--open|--done|--all] [--csv|--json]
                                       the work orders, open ones first
  orders import FILE.csv               adds a fleet's list of work orders, all or none
  orders cancel ID                     cancels a work order, open or to check
  orders reopen ID                     opens an order to check again, once you say its
                                       radio does not hold the MMSI (asked on the terminal)
  orders run --port DEVICE [--yes] [--labels-to FOLDER] [--certificates-to FOLDER] [--json]
      [--print-label[=PRINTER]] [--print-certificate[=PRINTER]]
                                       programs the open orders radio after radio
  printers [--json]                    the printers: name, TAB, description, default, stopped
  doctor [--port DEVICE] [--json]      checks this bench: one line per check, with what to do
  support-report --out FILE [--port DEVICE]
                                       a text file for the developers, with nothing secret
  read and set also take --simulate [--simulate-mmsi DIGITS] instead of --port; read, set
  and orders run take --trace FILE: each command's outcome and the line's last exchanges, as
  the program ends.
  read, set, history and orders take --record FILE|postgresql://USER@HOST:PORT/DB (or the
  environment variable PELORA_RECORD) and --no-record; the default record is a file in the
  user's data folder. A server's password comes from PGPASSWORD or ~/.pgpass.
  Every command takes --language ja|en.
  pelora-mmsi COMMAND --help           the options of one command

Exit status:
  0  done (for set: the read-back shows the digits)
  1  usage error
  2  the port could not be opened, or was lost
  3  the radio did not enter CP mode, or did not answer
  4  refused, nothing written (entry checks, a MID no country holds, radio already set,
     unusable counter)
  5  written, but the read-back does not show the digits (or shows the radio still blank)
  6  declined, nothing written (a question answered No, or no --yes and no terminal)
  7  the record could not be read or written, or this machine's setting refuses the one
     asked for (for read: the MMSI is printed all the same; for set: nothing was written,
     or how the Set ended could not be entered in its row; --json's result is the radio's)
  8  read --expect: the radio holds another MMSI, or none
  9  certificate: the file could not be written
  10  orders import: a line of the file is refused, nothing was added
  11  doctor: a check found a problem
  12  support-report: the file could not be written
  13  a page was not printed (the Set stands), or its printer is not there (nothing written)
  14  set: the record holds a Set of the same MMSI that confirmed or may have written it,
      and no person said Yes to a second radio (--yes never does; --replacing-row ROW names
      the radio replaced); nothing written
  15  orders run: no order is left to set, and some wait for a person's check
  130  interrupted (Ctrl-C, SIGTERM, SIGHUP): the port is closed, nothing more was sent;
       during a Set's writes, once the last of them is out

Data goes to standard output, messages to standard error.
)");
}

}  // namespace pelora::messages
