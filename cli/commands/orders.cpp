/*
 * Lists, imports, cancels and reopens the record's work orders, with runOrders choosing the
 * subcommand by the first argument. Each subcommand parses its own arguments, opens the record,
 * and turns a RecordError into a CommandExit with kRecordFailed. Order rows go to standard output,
 * while summaries and outcomes are told through printHuman. The CSV and the tab-separated listing
 * share one set of fields, whose order is fixed by the column names.
 */
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QStringList>
#include <optional>

#include "cli/command_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/console_questions.h"
#include "cli/exit_codes.h"
#include "frontend/messages.h"
#include "record/record_export.h"
#include "record/work_order.h"
#include "session/order_import.h"
#include "session/session_messages.h"
#include "session/session_record.h"

namespace pelora::cli {

namespace {

// Heads the CSV listing. The names pair with the values of fieldsOf by position alone, so a column
// added, moved or removed here needs the same change there.
const QStringList kOrderColumns = {
    QStringLiteral("id"),          QStringLiteral("state"),        QStringLiteral("mmsi"),
    QStringLiteral("vessel"),      QStringLiteral("call_sign"),    QStringLiteral("licence"),
    QStringLiteral("radio_model"), QStringLiteral("radio_serial"), QStringLiteral("note"),
    QStringLiteral("row"),         QStringLiteral("reason"),
};

/// An order's fields in the order of kOrderColumns.
QStringList fieldsOf(const WorkOrder& order) {
    // An order without a Set gives an empty row field rather than dropping it, so the reason stays
    // the eleventh value for every order.
    return {QString::number(order.id),
            stateKey(order.state),
            order.mmsi,
            order.job.vessel,
            order.job.callSign,
            order.job.licence,
            order.job.radioModel,
            order.job.radioSerial,
            order.job.note,
            order.setRow ? QString::number(*order.setRow) : QString(),
            messages::checkReason(order)};
}

/// The order ID of the command line's first argument, which must be there.
qint64 orderIdArgument(const CommandLine& commandLine) {
    // value(0) gives an empty text when no argument was passed, and that fails the conversion too.
    // "12" gives 12; "12a" and a missing ID both end with kUsage.
    const QString text = commandLine.parser.positionalArguments().value(0);
    bool isNumber = false;
    const qint64 id = text.toLongLong(&isNumber);
    if (!isNumber) {
        throw CommandExit{kUsage, messages::notAnOrderId(text)};
    }
    return id;
}

// Hands the file's bytes to the record in one call and judges the result by its list of problems:
// empty means imported, anything else means refused.
int importOrders(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("orders import"),
        Cli::tr("Adds the work orders of a CSV file (UTF-8 or Shift_JIS) with a header row "
                "naming its columns: mmsi, vessel, call_sign, licence, radio_model, "
                "radio_serial, note. Nothing is added unless every line is good."),
        CommandLine::Option::Recording);
    commandLine.parse(arguments, 1);
    const QString path = commandLine.parser.positionalArguments().value(0);
    if (path.isEmpty()) {
        throw CommandExit{kUsage, messages::orderImportUsage()};
    }
    QFile file(path);
    // The file is opened and read before the record, so a wrong path ends the command without the
    // record being opened.
    if (!file.open(QIODevice::ReadOnly)) {
        throw CommandExit{kUsage, messages::orderFileUnreadable(path, file.errorString())};
    }
    const QByteArray bytes = file.readAll();
    const auto record = commandLine.requiredRecord();
    // Declared outside the try block because the problems and the count are read after it.
    OrderFile orders;
    try {
        orders = record->importOrders(bytes);
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    // Every problem is printed, prefixed with the path and a colon, before the command ends, so
    // the operator can correct the whole file in one go instead of one line per attempt.
    if (!orders.problems.isEmpty()) {
        for (const OrderFileProblem& problem : orders.problems) {
            printHuman(path + u':' + problemText(problem));
        }
        throw CommandExit{kImportRefused,
                          messages::nothingImported(static_cast<int>(orders.problems.size()))};
    }
    printHuman(messages::ordersImported(static_cast<int>(orders.orders.size())));
    return kDone;
}

// Tries the cancellation at once and lets the record's answer choose the exit status: kDone when
// cancelled, kUsage for an unknown ID, kRefused for an order in progress or not open.
int cancelOrder(const QStringList& arguments) {
    CommandLine commandLine(QStringLiteral("orders cancel"),
                            Cli::tr("Cancels the work order ID, open or waiting for a check."),
                            CommandLine::Option::Recording);
    commandLine.parse(arguments, 1);
    const qint64 id = orderIdArgument(commandLine);
    const auto record = commandLine.requiredRecord();
    try {
        const OrderCancel result = record->cancelOrder(id);
        // The order is read again after the attempt, so the message is built from what the record
        // holds now. This read can fail as well, which is why it stands inside the try block.
        const QString said = messages::cancelOutcome(id, result, record->order(id));
        switch (result) {
            case OrderCancel::Cancelled:
                printHuman(said);
                return kDone;
            case OrderCancel::NoSuchOrder:
                throw CommandExit{kUsage, said};
            case OrderCancel::InProgress:
            case OrderCancel::NotOpen:
                // Both refusals leave the switch for the shared throw below. With no default
                // label, a compiler that warns about unhandled enumerators can point out a new
                // result. The CommandExit thrown here passes the handler below, which takes
                // RecordError.
                break;
        }
        throw CommandExit{kRefused, said};
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
}

// Looks the order up, asks a person, then reopens it. An unknown ID or an order in another state
// ends the command before the question, so nobody is asked about an order that cannot be reopened.
int reopenOrder(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("orders reopen"),
        Cli::tr("Opens the work order ID, waiting for a check, again for any radio, once you "
                "say that the radio of its Set does not hold its MMSI. Asked on the terminal, "
                "never answered by a script."),
        CommandLine::Option::Recording);
    commandLine.parse(arguments, 1);
    const qint64 id = orderIdArgument(commandLine);
    const auto record = commandLine.requiredRecord();
    try {
        const std::optional<WorkOrder> order = record->order(id);
        if (!order) {
            throw CommandExit{kUsage, messages::noSuchOrder(id)};
        }
        if (order->state != OrderState::Check) {
            throw CommandExit{kRefused, messages::orderNotToCheck(id, order->state)};
        }
        // The Set's entry gives the question its context. It stays empty when the order names no
        // row or the lookup brings no entry, and the question is asked all the same.
        const std::optional<RecordEntry> attempt =
            order->setRow ? record->certificateRow(*order->setRow).entry : std::nullopt;
        // Whether a radio holds the number is a person's word: a script cannot give it.
        if (!askPerson(messages::reopenQuestion(*order, attempt))) {
            throw CommandExit{kDeclined, messages::orderNotReopened(id)};
        }
        // The answer may take minutes, and another program can change the order meanwhile. The
        // record's own result therefore decides, not the state read before the question:
        // NotChecked and Duplicate are refused even after a Yes.
        const OrderReopen result = record->reopenOrder(id);
        const QString said = messages::reopenOutcome(id, result, record->order(id));
        switch (result) {
            case OrderReopen::Reopened:
                printHuman(said);
                return kDone;
            case OrderReopen::NoSuchOrder:
                throw CommandExit{kUsage, said};
            case OrderReopen::Duplicate:
            case OrderReopen::NotChecked:
                break;
        }
        throw CommandExit{kRefused, said};
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
}

// Reads all orders and filters them here by state. The options are checked before the record is
// opened, and the record is read in full before anything is printed.
int listOrders(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("orders"),
        Cli::tr("Lists the work orders, open ones first, in the order they were imported: id, "
                "state, MMSI, vessel, call sign, licence, radio model, radio serial number, "
                "note, the Set's row, why it waits for a check. Also: orders import FILE.csv, orders "
                "cancel ID, orders reopen ID, orders run --port PORT."),
        CommandLine::Option::Recording);
    QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption openOption(QStringLiteral("open"), Cli::tr("Only the open orders."));
    const QCommandLineOption doneOption(QStringLiteral("done"), Cli::tr("Only the orders done."));
    const QCommandLineOption allOption(QStringLiteral("all"),
                                       Cli::tr("Every order, cancelled ones too (the default)."));
    const QCommandLineOption csvOption(QStringLiteral("csv"),
                                       Cli::tr("Prints CSV (RFC 4180) with a header row."));
    // Its help lists --json beside --csv, after the filters.
    const QCommandLineOption& json = commandLine.json;
    // The json option belongs to commandLine but is added by hand, which is why Option::Json is
    // not among the flags given to the constructor above.
    parser.addOptions({openOption, doneOption, allOption, csvOption, json});
    commandLine.parse(arguments);
    if (parser.isSet(csvOption) && parser.isSet(json)) {
        throw CommandExit{kUsage, messages::csvOrJson()};
    }
    // Each filter set counts as 1: `--open --done` gives 2 and is refused, `--all` alone gives 1
    // and passes, and no filter gives 0.
    const int filters = int(parser.isSet(openOption)) + int(parser.isSet(doneOption)) +
                        int(parser.isSet(allOption));
    if (filters > 1) {
        throw CommandExit{kUsage, messages::oneOrderFilter()};
    }
    // Left empty for --all and for no filter, which makes the two the same: every order is
    // printed, cancelled ones included.
    std::optional<OrderState> only;
    if (parser.isSet(openOption)) {
        only = OrderState::Open;
    } else if (parser.isSet(doneOption)) {
        only = OrderState::Done;
    }
    const auto record = commandLine.requiredRecord();
    QList<WorkOrder> orders;
    OrderCounts counts;
    try {
        // Both reads come before the first output, so a record that fails at either one leaves
        // standard output empty, without even a CSV header.
        orders = record->orders();
        counts = record->orderCounts();
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    DataStream out;
    // Written before the loop, so a listing without matching orders still has its header row.
    if (parser.isSet(csvOption)) {
        out.write(csvHeadOf(kOrderColumns));
    }
    for (const WorkOrder& order : orders) {
        if (only && order.state != *only) {
            continue;
        }
        if (parser.isSet(csvOption)) {
            out.write(csvLineOf(fieldsOf(order)));
        } else if (parser.isSet(json)) {
            out.writeJson(jsonOf(order));
        } else {
            // An empty field becomes "-" so that it stays visible between the tabs. Control
            // characters are escaped because a tab or line break in a vessel's name or a note
            // would otherwise split the row. The CSV branch passes the fields on as they are.
            QStringList fields = fieldsOf(order);
            for (QString& field : fields) {
                field = field.isEmpty() ? QStringLiteral("-") : withControlsEscaped(field);
            }
            out.writeLine(fields.join(u'\t'));
        }
    }
    // The rows go out before the summary, which would otherwise appear among or ahead of them when
    // both streams end on one terminal. The counts were taken without the filter, so `--open` does
    // not narrow them.
    out.flush();
    printHuman(messages::orderSummary(counts));
    return kDone;
}

}  // namespace

// The subcommand word is cut off before the rest is passed on, since each subcommand parses only
// its own arguments.
int runOrders(const QStringList& arguments) {
    const QString subcommand = arguments.value(0);
    if (subcommand == QLatin1String("import")) {
        return importOrders(arguments.mid(1));
    }
    if (subcommand == QLatin1String("cancel")) {
        return cancelOrder(arguments.mid(1));
    }
    if (subcommand == QLatin1String("reopen")) {
        return reopenOrder(arguments.mid(1));
    }
    if (subcommand == QLatin1String("run")) {
        return runOrderRun(arguments.mid(1));
    }
    // Nothing at all, or an option first, means the listing: `orders --open` lists, while `orders
    // opne` is an unknown command.
    if (!subcommand.isEmpty() && !subcommand.startsWith(u'-')) {
        throw CommandExit{kUsage, messages::unknownCommand(QStringLiteral("orders ") + subcommand)};
    }
    // Passed on whole, because here the first argument is an option of the listing and not a
    // subcommand word.
    return listOrders(arguments);
}

}  // namespace pelora::cli
