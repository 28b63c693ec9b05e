/*
 * Works through the open orders at one port and reports each step as it happens. OrderRun drives
 * the loop and calls back with events; OrderRunShow turns each event into words, an optional JSON
 * object and the finished order's papers. ConsoleQuestions answers what the run must ask, and the
 * callback stops the run when nobody is there to answer. How the run ended then decides the exit
 * status. The record behind the radio's session is also the one the papers are read from.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <optional>
#include <utility>

#include "certificate/certificate.h"
#include "cli/command_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/console_questions.h"
#include "cli/exit_codes.h"
#include "cli/print_options.h"
#include "cli/radio_run.h"
#include "cli/set_report.h"
#include "frontend/messages.h"
#include "record/work_order.h"
#include "session/order_run.h"
#include "session/session_messages.h"
#include "session/session_record.h"

namespace pelora::cli {

namespace {

/// What `orders run` shows of its run: words on standard error, with --json one object a
/// line on standard output; and the label and certificate of each order done.
class OrderRunShow {
public:
    // The two folders may be empty, which means that no such page is written. The record is held
    // by reference and must outlive this object.
    OrderRunShow(bool json, QString labelsTo, QString certificatesTo, QList<PrintRequest> prints,
                 SessionRecord& record)
        : m_json(json),
          m_labelsTo(std::move(labelsTo)),
          m_certificatesTo(std::move(certificatesTo)),
          m_prints(std::move(prints)),
          m_record(record) {}

    // Handles one event from start to end: tells the operator, fills the JSON object, and prints
    // that object last. Which optional parts of the event are read depends on its kind, so a kind
    // that dereferences the order or the set relies on the run having filled it.
    void operator()(const OrderRunEvent& event) {
        using Kind = OrderRunEvent::Kind;
        // Every object starts with its event key, and the cases add to it. DisconnectRadio and
        // RadioGone add nothing, so their objects hold the key alone.
        QJsonObject object{{QStringLiteral("event"), eventKey(event.kind)}};
        switch (event.kind) {
            case Kind::Waiting:
                printStatus(messages::waitingForRadio(event.portName));
                object.insert(QStringLiteral("port"), event.portName);
                break;
            case Kind::WaitingOnOthers:
                printStatus(messages::waitingOnOtherBenches(event.counts.inProgress));
                object.insert(QStringLiteral("port"), event.portName);
                object.insert(QStringLiteral("in_progress"), event.counts.inProgress);
                break;
            case Kind::PortMissing:
                printStatus(messages::waitingForPort(event.portName, event.reason));
                object.insert(QStringLiteral("port"), event.portName);
                object.insert(QStringLiteral("message"), event.reason);
                break;
            case Kind::RadioFound:
                printHuman(messages::radioFound(event.mmsi));
                object.insert(QStringLiteral("mmsi"), textOrNull(event.mmsi));
                object.insert(QStringLiteral("radio_ms"), event.radioMs);
                break;
            case Kind::OrderClaimed:
                printHuman(messages::orderClaimed(*event.order, event.position, event.total));
                // withKindOf returns a new object, so its result must be assigned back; the fields
                // that follow are added to that one.
                object = withKindOf(object, event.mmsi);
                object.insert(QStringLiteral("order"), jsonOf(*event.order));
                object.insert(QStringLiteral("position"), event.position);
                object.insert(QStringLiteral("total"), event.total);
                object.insert(QStringLiteral("radio_ms"), event.radioMs);
                break;
            case Kind::OrderDone:
            case Kind::OrderOpenAgain:
            case Kind::OrderToCheck:
                // These three share the event key "outcome"; scripts tell them apart by the result
                // and state fields.
                object = outcome(event, object);
                break;
            case Kind::OrderLost:
                printHuman(messages::orderLost(*event.order));
                object.insert(QStringLiteral("id"), event.order->id);
                object.insert(QStringLiteral("mmsi"), event.mmsi);
                break;
            case Kind::ConfirmedLater:
                printHuman(messages::orderConfirmedLater(*event.order, event.row));
                // The radio's time comes in milliseconds and is told in seconds: 4200 becomes 4.2.
                // The JSON of this event does not carry it.
                printHuman(messages::orderProgress(event.counts,
                                                   static_cast<double>(event.radioMs) / 1000.0));
                object.insert(QStringLiteral("id"), event.order->id);
                object.insert(QStringLiteral("mmsi"), event.mmsi);
                // There is no SetResult to report from here, as the order was confirmed by a later
                // read, so result and state are fixed words.
                object.insert(QStringLiteral("result"), QStringLiteral("confirmed-later"));
                object.insert(QStringLiteral("state"), stateKey(OrderState::Done));
                object.insert(QStringLiteral("row"), event.row);
                object.insert(QStringLiteral("done"), event.counts.done);
                object.insert(QStringLiteral("total"), event.counts.total);
                // The papers are made before the JSON object is printed, because how the prints
                // went belongs in it. The key is left out when there is nothing to tell.
                if (const QJsonArray printed = writePapers(event.row); !printed.isEmpty()) {
                    object.insert(QStringLiteral("printed"), printed);
                }
                break;
            case Kind::CheckLeftAlone:
                printHuman(messages::checkLeftAlone(*event.order));
                object.insert(QStringLiteral("mmsi"), event.mmsi);
                object.insert(QStringLiteral("order"), jsonOf(*event.order));
                break;
            case Kind::AlreadyDone:
                printHuman(messages::alreadyDoneFor(event.order->job.vessel));
                object.insert(QStringLiteral("mmsi"), event.mmsi);
                object.insert(QStringLiteral("order"), jsonOf(*event.order));
                break;
            case Kind::OtherMmsi:
                printHuman(messages::holdsAnotherMmsi(event.mmsi));
                object.insert(QStringLiteral("mmsi"), event.mmsi);
                break;
            case Kind::NothingToClaim:
                printHuman(messages::nothingToClaim(event.counts.inProgress));
                object.insert(QStringLiteral("in_progress"), event.counts.inProgress);
                break;
            case Kind::DisconnectRadio:
                printStatus(messages::disconnectThisRadio());
                break;
            case Kind::RadioGone:
                printHuman(messages::radioGone());
                break;
        }
        // Comes after the switch so that an event gives one complete object. If making the papers
        // throws, the object for that event is not printed, though the operator has already been
        // told the outcome.
        if (m_json) {
            printJson(object);
        }
    }

private:
    // These words are what scripts match on, so changing one changes the command's output format.
    static QString eventKey(OrderRunEvent::Kind kind) {
        using Kind = OrderRunEvent::Kind;
        switch (kind) {
            case Kind::Waiting:
                return QStringLiteral("waiting");
            case Kind::WaitingOnOthers:
                return QStringLiteral("waiting-on-others");
            case Kind::PortMissing:
                return QStringLiteral("port-missing");
            case Kind::RadioFound:
                return QStringLiteral("radio-found");
            case Kind::OrderClaimed:
                return QStringLiteral("order-claimed");
            case Kind::OrderDone:
            case Kind::OrderOpenAgain:
            case Kind::OrderToCheck:
                return QStringLiteral("outcome");
            case Kind::OrderLost:
                return QStringLiteral("order-lost");
            case Kind::ConfirmedLater:
                return QStringLiteral("confirmed-later");
            case Kind::CheckLeftAlone:
                return QStringLiteral("check-left-alone");
            case Kind::AlreadyDone:
                return QStringLiteral("already-done");
            case Kind::OtherMmsi:
                return QStringLiteral("other-mmsi");
            case Kind::NothingToClaim:
                return QStringLiteral("nothing-to-claim");
            case Kind::DisconnectRadio:
                return QStringLiteral("disconnect-radio");
            case Kind::RadioGone:
                // Leaves the switch for the return below, which gives the function a value on
                // every path without a default label; a compiler that warns about unhandled
                // enumerators can then point out a new kind.
                break;
        }
        return QStringLiteral("radio-gone");
    }

    // The radio's outcome, said even when the record did not take the order's completion.
    QJsonObject outcome(const OrderRunEvent& event, QJsonObject object) {
        // Called for the three outcome kinds, which must carry both a set and an order.
        const SetResult& set = *event.set;
        const QString message = outcomeMessage(set);
        const WorkOrder& order = *event.order;
        const bool done = event.kind == OrderRunEvent::Kind::OrderDone;
        switch (event.kind) {
            case OrderRunEvent::Kind::OrderDone:
                // An order done needs a record row, which is read here without a test. When
                // notCompleted holds an error, the radio was set but the record did not complete
                // the order, and the operator is told that instead.
                printHuman(event.notCompleted
                               ? messages::orderNotCompleted(order, *set.recordRow)
                               : messages::orderDone(order, *set.recordRow));
                break;
            case OrderRunEvent::Kind::OrderToCheck:
                printHuman(messages::orderToCheck(order, message));
                break;
            // Stands for OrderOpenAgain, the one kind left of the three that reach this method.
            default:
                printHuman(messages::orderOpenAgain(order, message));
                break;
        }
        // Without the completion in the record there is no progress to announce, so the line is
        // left out; the counts still go into the JSON below.
        if (!event.notCompleted) {
            const double seconds = static_cast<double>(event.radioMs) / 1000.0;
            printHuman(messages::orderProgress(event.counts, seconds));
        }
        object.insert(QStringLiteral("id"), order.id);
        object.insert(QStringLiteral("mmsi"), event.mmsi);
        object.insert(QStringLiteral("result"), reportOf(set).result);
        object.insert(QStringLiteral("state"), stateKey(order.state));
        // The reason's code is written with hyphens for its spaces, in the style of the other
        // keywords: a code "a b" would appear as "a-b".
        if (order.state == OrderState::Check) {
            object.insert(QStringLiteral("reason"),
                          checkReasonCode(order.checkReason).replace(u' ', u'-'));
        }
        // Must follow the block above: inserting a key a second time replaces its value, so the
        // record's error takes the place of a check reason. Here "order" is a plain word, whereas
        // in events such as order-claimed it is an object.
        if (event.notCompleted) {
            object.insert(QStringLiteral("order"), QStringLiteral("not-completed"));
            object.insert(QStringLiteral("reason"), messages::recordProblem(*event.notCompleted));
        }
        object.insert(QStringLiteral("row"), rowOrNull(set.recordRow));
        object.insert(QStringLiteral("recorded"), recordedOf(set));
        object.insert(QStringLiteral("message"), message);
        object.insert(QStringLiteral("done"), event.counts.done);
        object.insert(QStringLiteral("total"), event.counts.total);
        object.insert(QStringLiteral("radio_ms"), event.radioMs);
        // Papers are made for an order that is both done and completed in the record. One that was
        // set but not completed gets none here.
        if (done && !event.notCompleted) {
            if (const QJsonArray printed = writePapers(*set.recordRow); !printed.isEmpty()) {
                object.insert(QStringLiteral("printed"), printed);
            }
        }
        return object;
    }

    // Writes the order's pages into the folders given and prints those asked for; a page that
    // fails is said and the loop goes on, the order done; a record that cannot be read ends
    // the run. Returns how each print went.
    QJsonArray writePapers(qint64 row) {
        const CertificateRow found = m_record.certificateRow(row);
        QJsonArray printed;
        switch (found.outcome) {
            case CertificateRow::Outcome::Found:
                break;
            // The empty list makes the callers leave out "printed", and the run goes on without
            // papers for this order.
            case CertificateRow::Outcome::NoSuchRow:
                return printed;
            case CertificateRow::Outcome::RecordFailed:
                // Thrown on to the caller rather than told like a failed page.
                throw *found.error;
        }
        const RecordEntry& entry = *found.entry;
        // Pairs each folder with its page kind, label first, so both go through the same steps. An
        // empty folder means that its option was not given.
        for (const auto& [folder, page] :
             {std::pair{m_labelsTo, CertificatePage::Label},
              std::pair{m_certificatesTo, CertificatePage::Certificate}}) {
            if (folder.isEmpty()) {
                continue;
            }
            const QString path = QDir(folder).filePath(certificateFileName(entry, page));
            // A value returned here is the problem to tell; none means the file was written.
            // Either way the loop continues, so a label that fails does not hold back the
            // certificate.
            if (const auto problem = writeCertificate(entry, page, path)) {
                printHuman(*problem);
            } else {
                printHuman(messages::certificateWritten(QDir::toNativeSeparators(path)));
            }
        }
        // Printing works from the entry and not from the files, so it goes ahead even when a page
        // could not be written. The overall result is not used: how each print went comes back
        // through the list.
        printPages(entry, m_prints, &printed);
        return printed;
    }

    bool m_json;
    QString m_labelsTo;
    QString m_certificatesTo;
    QList<PrintRequest> m_prints;
    SessionRecord& m_record;
};

}  // namespace

// Sets up the printers, the radio, the display and the questions in that order, runs the loop
// until it ends, and maps its end to an exit status.
int runOrderRun(const QStringList& arguments) {
    using Option = CommandLine::Option;
    CommandLine commandLine(
        QStringLiteral("orders run"),
        Cli::tr("Programs the open work orders radio after radio: waits for a radio on the "
                "port, sets the next order into a blank one as set does, and waits for it to be "
                "disconnected; until no order is left open or in progress on another bench."),
        Option::Radio | Option::Recording | Option::Json | Option::Trace);
    QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption yesOption(
        QStringLiteral("yes"),
        Cli::tr("Answers Yes to the two confirmations; an MMSI the workshop requires typed "
                "again is still typed for each radio. An order whose MMSI the record holds from "
                "another Set is never written: it waits for a person."));
    const QCommandLineOption labelsOption(QStringLiteral("labels-to"),
                                          Cli::tr("Writes the label of each order done into "
                                                  "FOLDER (PDF)."),
                                          QStringLiteral("FOLDER"));
    const QCommandLineOption certificatesOption(
        QStringLiteral("certificates-to"),
        Cli::tr("Writes the certificate of each order done into FOLDER (PDF)."),
        QStringLiteral("FOLDER"));
    parser.addOptions({yesOption, labelsOption, certificatesOption});
    const PrintOptions printOptions;
    printOptions.addTo(parser);
    commandLine.parse(PrintOptions::withDefaultPrinters(arguments));
    const QList<PrintRequest> prints = printOptions.requests(parser);
    // Comes before the radio is set up, so that a printer this call turns down ends the command
    // before any order is claimed.
    requirePrinters(prints);
    RadioRun radio(commandLine);
    // The orders live in the record, so there is nothing to run without one. The test also covers
    // the dereference below, where the display takes the record by reference.
    if (!radio.record()) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    radio.traceTo(parser.value(commandLine.trace));
    OrderRunShow show(parser.isSet(commandLine.json), parser.value(labelsOption),
                      parser.value(certificatesOption), prints, *radio.record());
    ConsoleQuestions questions(parser.isSet(yesOption));
    // The callback needs the run, but is itself an argument of the run's constructor. It captures
    // this pointer by reference, so it sees the address once it is assigned below; that must
    // happen before run.run(), where the events are expected.
    OrderRun* running = nullptr;
    OrderRun run(
        radio.session(), radio.portName(), [&](const OrderRunEvent& event) {
            // Shown first, so the outcome that leads to the stop is still told and, with --json,
            // printed.
            show(event);
            // Nobody to answer the questions: every radio would end alike.
            if (event.kind == OrderRunEvent::Kind::OrderOpenAgain && questions.hadNobodyToAsk()) {
                running->stop();
            }
        });
    running = &run;
    // A request to end goes through the run's own stop, so the loop returns with Stopped and the
    // command still finishes in the ordinary way, through the switch below.
    radio.whenAskedToEnd([&run] { run.stop(); });
    const OrderRunEnd end = run.run(questions);
    switch (end.kind) {
        case OrderRunEnd::Kind::NoOrderLeft:
            // No open order left is not yet a finished job: with two orders waiting for a check
            // the status is kOrdersToCheck, and with none it is kDone.
            if (end.counts.check > 0) {
                printHuman(messages::ordersLeftToCheck(end.counts));
                return kOrdersToCheck;
            }
            printHuman(messages::noOpenOrderLeft());
            return kDone;
        case OrderRunEnd::Kind::Stopped:
            // Stopped has two causes. If a question found nobody to answer, the callback ended the
            // run and the status is kDeclined; otherwise it counts as an interruption.
            if (questions.hadNobodyToAsk()) {
                printHuman(messages::noTerminalToAsk());
                return kDeclined;
            }
            printHuman(messages::interrupted());
            return kInterrupted;
        case OrderRunEnd::Kind::RecordFailed:
            break;
    }
    // Reached by RecordFailed, which must carry its error, as it is read here without a test.
    throw CommandExit{kRecordFailed, messages::recordProblem(*end.recordError)};
}

}  // namespace pelora::cli
