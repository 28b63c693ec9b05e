// A second program for the record's tests: writes to the record given on its command line,
// as the window or the command-line tool would, and says how it went on standard output.
//
//   record-writer LOCATION rows N             N times a connect and a confirmed Set
//   record-writer LOCATION begin-set          one Set row left open, then exits
//   record-writer LOCATION begin-set-and-wait one Set row left open, then waits to be killed
//   record-writer LOCATION fill-disk-then-set a connect, then the disk beside the record
//                                             filled, then a Set row
//
// Prints "begun ID" for each open Set row it leaves and "done" at the end; "refused KIND" and
// exit code 2 when the record throws (KIND: RecordError::Kind as a number).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "record/record.h"
#include "record/record_p.h"

using namespace pelora;

namespace {

const ConnectEvent kConnect{{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("0403"),
                             QStringLiteral("6001"), QStringLiteral("A10K1")},
                            {},
                            QStringLiteral("00"),
                            QStringLiteral("00")};

SetIntent intent(int number) {
    return {kConnect.port,
            {},
            QStringLiteral("2110%1").arg(number, 5, 10, QLatin1Char('0')),
            QStringLiteral("01"),
            {},
            {}};
}

void say(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Writes zeros beside the record until the file system has no room left.
void fillDiskBeside(const QString& recordPath) {
    QFile filler(QFileInfo(recordPath).dir().filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly)) {
        return;
    }
    const QByteArray block(64 * 1024, '\0');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // What is left is smaller than a block: fill it byte by byte.
    while (filler.write("", 1) == 1 && filler.flush()) {
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        say(QStringLiteral("usage: record-writer LOCATION MODE [N]"));
        return 1;
    }
    const QString mode = arguments.at(2);
    try {
        const RecordLocation location = RecordLocation::parse(arguments.at(1));
        const auto record = Record::open(location);
        if (mode == QLatin1String("rows")) {
            const int count = arguments.value(3).toInt();
            for (int number = 0; number < count; ++number) {
                record->addConnect(kConnect);
                record->completeSet(RecordPrivate::get(*record).beginSet(intent(number)),
                                    SetOutcome::Confirmed);
            }
        } else if (mode == QLatin1String("fill-disk-then-set")) {
            record->addConnect(kConnect);
            fillDiskBeside(location.filePath());
            say(QStringLiteral("begun %1").arg(RecordPrivate::get(*record).beginSet(intent(0))));
        } else {
            say(QStringLiteral("begun %1").arg(RecordPrivate::get(*record).beginSet(intent(0))));
            if (mode == QLatin1String("begin-set-and-wait")) {
                return app.exec();
            }
        }
    } catch (const RecordError& error) {
        say(QStringLiteral("refused %1").arg(static_cast<int>(error.kind())));
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    say(QStringLiteral("done"));
    return 0;
}
