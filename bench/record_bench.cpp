// The record at the size a busy workshop reaches in years: records of 10^4, 10^5 and 10^6 rows
// on a SQLite file and on a throwaway PostgreSQL server, and for each size what the operator
// waits for: `pelora-mmsi history --csv` (rows a second, peak memory of the process), the MMSI
// filter, the record view's first rows and each key typed into its filter, and the check for
// an earlier write of the same MMSI that comes before every Set.
//
//   bench_record [--sizes 10000,100000,1000000] [--backends sqlite,postgresql]
//
// Prints rows and notes for bench/run.sh (see report_row.h).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "postgres_cluster.h"
#include "record/record.h"
#include "report_row.h"
#include "ui/control_names.h"
#include "ui/record_window.h"

extern char** environ;

using namespace pelora;
using namespace pelora::bench;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMaxPeakMegabytes = 100;
constexpr double kMinCsvRowsPerSecond = 200000;
constexpr double kMaxLookupMs = 20;
constexpr double kMaxFirstRowsMs = 300;
constexpr int kLookupRuns = 11;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(millisecondsSince(start));
    }
    return median(times);
}

std::string sizeName(int rows) {
    int power = 0;
    for (int left = rows; left >= 10 && left % 10 == 0; left /= 10) {
        ++power;
    }
    return "10^" + std::to_string(power);
}

// How one backend writes the rows of a large record in one statement: the numbers from 1 to
// the size, one a row, and how it spells two functions.
struct Backend {
    std::string name;
    std::function<QString(int rows)> rowNumbers;          // a FROM clause giving n(i)
    std::function<QString(const QString& x)> nineDigits;  // the number x as nine digits
    std::function<QString(const QString& s)> utcTime;     // s seconds since 1970, as the
                                                          // record writes times
};

const Backend kSqlite{
    "SQLite",
    [](int rows) {
        return QStringLiteral(
                   "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                   "WHERE i < %1) SELECT i FROM n) AS n")
            .arg(rows);
    },
    [](const QString& x) { return QStringLiteral("printf('%09d', ") + x + u')'; },
    [](const QString& s) {
        return QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', ") + s +
               QStringLiteral(", 'unixepoch')");
    },
};

const Backend kPostgres{
    "PostgreSQL",
    [](int rows) { return QStringLiteral("generate_series(1, %1) AS n(i)").arg(rows); },
    [](const QString& x) {
        return QStringLiteral("lpad(CAST(") + x + QStringLiteral(" AS TEXT), 9, '0')");
    },
    [](const QString& s) {
        return QStringLiteral("to_char(to_timestamp(") + s +
               QStringLiteral(") AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')");
    },
};

// The MMSI of row @p i: spread over the numbers of ships, as a workshop's radios are.
QString mmsiOf(const QString& i) {
    return QStringLiteral("(200000000 + (CAST(%1 AS BIGINT) * 7919) % 600000000)").arg(i);
}

qint64 mmsiOfRow(qint64 i) {
    return 200000000 + (i * 7919) % 600000000;
}

// Two rows in three are connects, the third a confirmed Set with its job, a minute apart.
QString fillStatement(const Backend& backend, int rows) {
    const QString time = backend.utcTime(QStringLiteral("(1600000000 + i * 60)"));
    const QString isSet = QStringLiteral("i % 3 = 0");
    return QStringLiteral(
               "INSERT INTO events (event, recorded_at, host, os_user, program_version, "
               "process_id, port_name, usb_vendor_id, usb_product_id, usb_serial_number, "
               "mmsi_before, mmsi_requested, wc, ec, outcome, error, completed_at, vessel, "
               "call_sign, radio_serial) "
               "SELECT CASE WHEN %1 THEN 'set' ELSE 'connect' END, %2, "
               "'bench-' || (i % 4), 'tech', '1.0.0', 1000 + i % 50, '/dev/ttyUSB0', '0403', "
               "'6001', 'A10K' || (i % 20), "
               "CASE WHEN %1 THEN %3 ELSE %4 END, CASE WHEN %1 THEN %4 ELSE '' END, '01', '', "
               "CASE WHEN %1 THEN 'confirmed' END, '', CASE WHEN %1 THEN %2 END, "
               "CASE WHEN %1 THEN 'Vessel ' || (i % 5000) ELSE '' END, "
               "CASE WHEN %1 THEN 'JD' || (i % 10000) ELSE '' END, "
               "CASE WHEN %1 THEN 'SN-' || i ELSE '' END "
               "FROM %5")
        .arg(isSet, time, backend.nineDigits(mmsiOf(QStringLiteral("i - 1"))),
             backend.nineDigits(mmsiOf(QStringLiteral("i"))), backend.rowNumbers(rows));
}

// Makes the tables as the program does, then writes @p rows rows in one statement.
void fill(const Backend& backend, const RecordLocation& location, int rows) {
    (void)Record::open(location)->requiredDetails();
    const QString connection = QStringLiteral("bench-fill");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(
            location.kind() == RecordLocation::Kind::Server ? QStringLiteral("QPSQL")
                                                            : QStringLiteral("QSQLITE"),
            connection);
        if (location.kind() == RecordLocation::Kind::Server) {
            const QUrl& url = location.serverUrl();
            database.setHostName(url.host());
            database.setPort(url.port());
            database.setUserName(url.userName());
            database.setDatabaseName(url.path().mid(1));
        } else {
            database.setDatabaseName(location.filePath());
        }
        QSqlQuery query(database);
        if (!database.open() || !query.exec(fillStatement(backend, rows))) {
            throw std::runtime_error(
                "filling the record failed: " + query.lastError().text().toStdString() +
                database.lastError().text().toStdString());
        }
        // A server's autovacuum gathers the statistics of a table that grew this much within
        // a minute; a SQLite record never has any.
        if (location.kind() == RecordLocation::Kind::Server) {
            query.exec(QStringLiteral("ANALYZE events"));
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

struct ProcessRun {
    double seconds = 0;
    double cpuSeconds = 0;  // its own, user and system
    double peakMegabytes = 0;
};

double secondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs pelora-mmsi with @p arguments, its output thrown away, and measures it from outside.
ProcessRun runCli(const QStringList& arguments) {
    std::vector<QByteArray> texts{QByteArrayLiteral(PELORA_MMSI_CLI_PATH)};
    for (const QString& argument : arguments) {
        texts.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("pelora-mmsi did not start");
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ProcessRun run{millisecondsSince(start) / 1000,
                   secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime),
                   static_cast<double>(usage.ru_maxrss) / 1024};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("pelora-mmsi " + arguments.join(u' ').toStdString() + " failed");
    }
    return run;
}

void report(const std::string& measurement, double value, int decimals, const char* unit,
            const std::string& target, bool met) {
    printRow({measurement, formatted(value, decimals, unit), "-", "-", target, met});
}

void measure(const Backend& backend, const RecordLocation& location, int rows) {
    const std::string prefix = backend.name + " " + sizeName(rows) + ": ";
    const Clock::time_point filling = Clock::now();
    fill(backend, location, rows);
    printNote(prefix + "record of " + std::to_string(rows) + " rows written in " +
              formatted(millisecondsSince(filling) / 1000, 1, "s"));

    const QString where = location.kind() == RecordLocation::Kind::Server
                              ? location.serverUrl().toString()
                              : location.filePath();
    const ProcessRun csv = runCli(
        {QStringLiteral("history"), QStringLiteral("--csv"), QStringLiteral("--record"), where});
    const double rowsPerSecond = rows / csv.seconds;
    report(prefix + "history --csv", rowsPerSecond, 0, "rows/s",
           ">= " + formatted(kMinCsvRowsPerSecond, 0), rowsPerSecond >= kMinCsvRowsPerSecond);
    double load = 0;
    getloadavg(&load, 1);
    printNote(prefix + "history --csv took " + formatted(csv.seconds, 2, "s") + ", " +
              formatted(csv.cpuSeconds, 2, "s") + " of CPU (" +
              formatted(rows / csv.cpuSeconds, 0, "rows a CPU second") + "), load average " +
              formatted(load, 1));
    report(prefix + "history --csv, peak memory", csv.peakMegabytes, 1, "MB",
           "< " + formatted(kMaxPeakMegabytes, 0, "MB"), csv.peakMegabytes < kMaxPeakMegabytes);

    // An MMSI that a Set of the middle of the record wrote.
    const qint64 middleSet = rows / 2 - (rows / 2) % 3;
    const QString mmsi = QString::number(mmsiOfRow(middleSet));
    const auto record = Record::open(location);
    (void)record->requiredDetails();
    qsizetype found = 0;
    const double filterMs = medianMs(kLookupRuns, [&] {
        found = record->history({{}, mmsi, {}, {}}).size();
    });
    if (found == 0) {
        throw std::runtime_error("the MMSI filter found nothing");
    }
    report(prefix + "MMSI filter", filterMs, 2, "ms", "< " + formatted(kMaxLookupMs, 0, "ms"),
           filterMs < kMaxLookupMs);

    const double checkMs = medianMs(kLookupRuns, [&] {
        if (!record->earlierWriteOf(mmsi)) {
            throw std::runtime_error("the same-MMSI check found no earlier write");
        }
    });
    report(prefix + "same-MMSI check", checkMs, 2, "ms", "< " + formatted(kMaxLookupMs, 0, "ms"),
           checkMs < kMaxLookupMs);

    // The window reads the record through the session's, opened by then.
    const auto shown = SessionRecord::open(location);
    (void)shown->requiredDetails();
    const Clock::time_point opening = Clock::now();
    RecordWindow window(*shown);
    const double firstRowsMs = millisecondsSince(opening);
    auto* table = window.findChild<QTableView*>(QString::fromLatin1(control::kRecordTable));
    auto* filter = window.findChild<QLineEdit*>(QString::fromLatin1(control::kRecordFilter));
    if (table->model()->rowCount() == 0) {
        throw std::runtime_error("the record view showed no rows");
    }
    report(prefix + "view, first rows", firstRowsMs, 1, "ms",
           "< " + formatted(kMaxFirstRowsMs, 0, "ms"), firstRowsMs < kMaxFirstRowsMs);

    // The MMSI typed a digit at a time, as one looks a radio up.
    std::vector<double> keys;
    for (qsizetype typed = 1; typed <= mmsi.size(); ++typed) {
        const Clock::time_point key = Clock::now();
        filter->setText(mmsi.left(typed));
        keys.push_back(millisecondsSince(key));
    }
    if (table->model()->rowCount() == 0) {
        throw std::runtime_error("the record view's filter found nothing");
    }
    const double slowestKeyMs = *std::max_element(keys.begin(), keys.end());
    report(prefix + "view, slowest filter key", slowestKeyMs, 1, "ms",
           "< " + formatted(kMaxFirstRowsMs, 0, "ms"), slowestKeyMs < kMaxFirstRowsMs);
    printNote(prefix + "MMSI filter and same-MMSI check: " + mmsi.toStdString() +
              ", which a Set in the middle of the record wrote; the view's filter: the same MMSI "
              "typed a digit at a time, median key " +
              formatted(median(keys), 1, "ms"));
}

QList<int> sizesFrom(const QString& text) {
    QList<int> sizes;
    for (const QString& part : text.split(u',')) {
        bool valid = false;
        const int size = part.toInt(&valid);
        if (!valid || size < 10) {
            throw std::runtime_error("--sizes takes whole numbers from 10 on");
        }
        sizes.append(size);
    }
    return sizes;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PELORA_MMSI"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures large records."));
    parser.addHelpOption();
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"), QStringLiteral("Rows of each record, comma-separated."),
        QStringLiteral("N,..."), QStringLiteral("10000,100000,1000000"));
    const QCommandLineOption backendsOption(
        QStringLiteral("backends"), QStringLiteral("sqlite, postgresql or both, comma-separated."),
        QStringLiteral("NAMES"), QStringLiteral("sqlite,postgresql"));
    parser.addOptions({sizesOption, backendsOption});
    parser.process(app);

    try {
        const QList<int> sizes = sizesFrom(parser.value(sizesOption));
        const QStringList backends = parser.value(backendsOption).split(u',');
        QTemporaryDir folder;
        if (backends.contains(QLatin1String("sqlite"))) {
            for (const int rows : sizes) {
                const RecordLocation location = RecordLocation::file(
                    folder.filePath(QStringLiteral("record-%1.sqlite").arg(rows)));
                measure(kSqlite, location, rows);
            }
        }
        if (backends.contains(QLatin1String("postgresql"))) {
            PostgresCluster server;
            QString error;
            if (!server.start(&error)) {
                throw std::runtime_error(error.toStdString());
            }
            qputenv("PGPASSWORD", PostgresCluster::kPassword);
            for (const int rows : sizes) {
                const QString database = server.createDatabase(&error);
                if (database.isEmpty()) {
                    throw std::runtime_error(error.toStdString());
                }
                // As the owner, who makes the tables and may fill them with rows of any
                // time; what a bench reads is the same.
                measure(kPostgres, RecordLocation::parse(server.ownerUrl(database)), rows);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_record: %s\n", error.what());
        return 1;
    }
    return 0;
}
