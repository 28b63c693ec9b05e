// What the front ends read through the session's record: a row for its certificate, found,
// missing from the record, or in a record that cannot be read, and then how it failed. And a
// run's claim of a work order, kept while the run works on it.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "record/record.h"
#include "record/record_p.h"
#include "record/database.h"
#include "session/claim_keeper.h"
#include "session/session_messages.h"
#include "session/session_record.h"

using namespace pelora;

Q_DECLARE_METATYPE(CertificateRow::Outcome)

class TestSessionRecordReads : public QObject {
    Q_OBJECT

private slots:
    void certificateRow_data() {
        QTest::addColumn<bool>("recordMade");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<CertificateRow::Outcome>("outcome");
        QTest::addColumn<QString>("problemStart");

        const QString path = recordPath();
        QTest::newRow("a confirmed Set") << true << qint64(1) << CertificateRow::Outcome::Found
                                         << QString();
        QTest::newRow("a row the record lacks")
            << true << qint64(99) << CertificateRow::Outcome::NoSuchRow
            << messages::noSuchRow(99);
        // Reading never makes a record.
        QTest::newRow("no record there") << false << qint64(1)
                                         << CertificateRow::Outcome::RecordFailed
                                         << QStringLiteral("Record: %1\r\nProblem: ").arg(QDir::toNativeSeparators(path));
    }
    void certificateRow() {
        QFETCH(bool, recordMade);
        QFETCH(qint64, row);
        QFETCH(CertificateRow::Outcome, outcome);
        QFETCH(QString, problemStart);
        QFile::remove(recordPath());
        if (recordMade) {
            const auto writer = Record::open(RecordLocation::file(recordPath()));
            const qint64 set = RecordPrivate::get(*writer).beginSet(
                {{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}}, {}, kMmsi, QStringLiteral("01"),
                 {}, {}});
            writer->completeSet(set, SetOutcome::Confirmed);
            QCOMPARE(set, qint64(1));
        }

        const auto record = SessionRecord::open(RecordLocation::file(recordPath()));
        const CertificateRow found = record->certificateRow(row);
        QCOMPARE(found.outcome, outcome);
        QVERIFY2(found.problem.startsWith(problemStart), qPrintable(found.problem));
        QCOMPARE(found.entry.has_value(), outcome == CertificateRow::Outcome::Found);
        // A run through the orders ends with how the record failed, as the operator was told.
        QCOMPARE(found.error.has_value(), outcome == CertificateRow::Outcome::RecordFailed);
        if (found.error) {
            QCOMPARE(messages::recordProblem(*found.error), found.problem);
        }
        if (found.entry) {
            QCOMPARE(found.entry->id, row);
            QCOMPARE(found.entry->mmsiRequested, kMmsi);
            QCOMPARE(found.entry->status, RecordEntry::Status::Confirmed);
            QVERIFY(found.problem.isEmpty());
        }
        QCOMPARE(QFile::exists(recordPath()), recordMade);
    }

    // A claim is renewed while its run works, however long the run's own thread is busy: it
    // does not age out under a slow operator. Once the keeper is gone it is not renewed.
    void aClaimIsRenewedWhileItsRunWorks() {
        QFile::remove(recordPath());
        const auto owner = Record::open(RecordLocation::file(recordPath()));
        WorkOrder order;
        order.mmsi = kMmsi;
        QVERIFY(owner->addOrders({order}).isEmpty());
        const auto bench = Record::open(RecordLocation::file(recordPath()));
        const qint64 claimed = bench->claimOrder()->id;
        const QString longAgo = QStringLiteral("2000-01-01T00:00:00.000Z");
        const auto claimedAt = [&] {
            return RecordPrivate::get(*owner)
                .m_database->runForValue(QStringLiteral("SELECT claimed_at FROM work_orders"), {})
                .toString();
        };
        const auto age = [&] {
            RecordPrivate::get(*owner).m_database->run(
                QStringLiteral("UPDATE work_orders SET claimed_at = ?"), {longAgo});
        };
        age();
        {
            // The record's thread renews the claim of the run whose record it is.
            const auto run = SessionRecord::open(RecordLocation::file(recordPath()),
                                                 RecordPrivate::get(*bench).m_workstation);
            const ClaimKeeper keeping(*run, claimed, std::chrono::milliseconds(20));
            const QDeadlineTimer deadline(5000);
            while (claimedAt() == longAgo && !deadline.hasExpired()) {
                QTest::qSleep(10);  // the run's thread is busy: nothing here lets events in
            }
            QVERIFY(claimedAt() > longAgo);
        }
        age();
        QTest::qWait(100);
        QCOMPARE(claimedAt(), longAgo);
    }

private:
    [[nodiscard]] QString recordPath() const {
        return m_folder.filePath(QStringLiteral("record.sqlite"));
    }

    const QString kMmsi = QStringLiteral("431000001");
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestSessionRecordReads)
#include "tst_session_record_reads.moc"
