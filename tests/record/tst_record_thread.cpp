// A record on a thread of its own: the work handed over runs there, one piece at a time and in
// order, what it throws reaches whoever waits for it, and nothing handed over is lost when the
// thread ends.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "record/record.h"
#include "record/record_p.h"
#include "record/record_thread.h"

using namespace pelora;

namespace {

const PortIdentity kPort{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}};

}  // namespace

class TestRecordThread : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Qt warns when a database connection is used or closed on a thread that did not
        // open it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("thread|still in use")));
    }

    void workRunsInOrderOnOneThreadOfItsOwn() {
        RecordThread thread(Record::open(RecordLocation::file(newPath())));
        QList<QThread*> ranOn;
        QList<qint64> rows;
        std::future<void> last;
        for (int i = 0; i < 3; ++i) {
            last = thread.post([&ranOn, &rows](Record& record) {
                ranOn.append(QThread::currentThread());
                rows.append(RecordPrivate::get(record).beginSet(
                    {kPort, {}, QStringLiteral("431000001"), QStringLiteral("01"), {}, {}}));
            });
        }
        last.get();

        QCOMPARE(ranOn.size(), 3);
        QVERIFY(ranOn.at(0) != QThread::currentThread());
        QCOMPARE(ranOn.count(ranOn.at(0)), 3);
        QVERIFY(rows.at(0) < rows.at(1) && rows.at(1) < rows.at(2));
    }

    void whatTheWorkThrowsReachesTheCaller() {
        // A plain file where the record's folder should be.
        const QString folder = newPath();
        QFile plain(folder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        RecordThread thread(Record::open(RecordLocation::file(folder + "/record.sqlite")));

        try {
            thread.call([](Record& record) {
                record.addConnect({kPort, {}, QStringLiteral("00"), QStringLiteral("00")});
            });
            QFAIL("a row went into a record under a plain file");
        } catch (const RecordError& error) {
            QCOMPARE(error.kind(), RecordError::Kind::Unwritable);
            QCOMPARE(error.where(), thread.location().description());
        }
    }

    // Rows handed over and not waited for are in the record once the thread has ended.
    void workHandedOverIsDoneBeforeTheThreadEnds() {
        const RecordLocation location = RecordLocation::file(newPath());
        {
            RecordThread thread(Record::open(location));
            for (int i = 0; i < 5; ++i) {
                (void)thread.post([](Record& record) {
                    record.addConnect({kPort, {}, QStringLiteral("00"), QStringLiteral("00")});
                });
            }
        }
        QCOMPARE(Record::open(location)->history().size(), 5);
    }

private:
    QString newPath() {
        return m_folder.filePath(QStringLiteral("record-%1.sqlite").arg(++m_files));
    }

    QTemporaryDir m_folder;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(TestRecordThread)
#include "tst_record_thread.moc"
