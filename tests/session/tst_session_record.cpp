// The session and the record: every connect and every Set entered, the Set's row committed
// before the first write, and no write at all when it cannot be. Each test runs once on a
// SQLite file and once on a PostgreSQL server.

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "errors.h"
#include "messages.h"
#include "postgres_cluster.h"
#include "record.h"
#include "scripted_questions.h"
#include "session.h"
#include "test_radio.h"

using namespace pelora;

namespace {

const QString kMmsi = QStringLiteral("431000001");

bool receivedAWrite(const TestRadio& radio) {
    for (const QByteArray& line : radio.receivedTexts()) {
        if (line.startsWith("#CEPWR")) {
            return true;
        }
    }
    return false;
}

}  // namespace

class TestSessionRecord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() {
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite file") << false;
        QTest::newRow("PostgreSQL server") << true;
    }

    void initTestCase() {
        qputenv("PGPASSWORD", PostgresCluster::kPassword);
        qputenv("PGPASSFILE", m_folder.filePath(QStringLiteral("no-such-file")).toLocal8Bit());
        QString error;
        QVERIFY2(m_cluster.start(&error), qPrintable(error));
    }

    void init() {
        QFETCH_GLOBAL(bool, server);
        QString error;
        if (!m_cluster.isRunning()) {
            QVERIFY2(m_cluster.start(&error), qPrintable(error));
        }
        if (server) {
            const QString database = m_cluster.createDatabase(&error);
            QVERIFY2(!database.isEmpty(), qPrintable(error));
            m_location = RecordLocation::parse(m_cluster.url(database));
        } else {
            m_location = RecordLocation::file(
                m_folder.filePath(QStringLiteral("record-%1.sqlite").arg(++m_files)));
        }
        m_record = Record::open(m_location);
        m_session = std::make_unique<Session>();
        m_session->recordEventsIn(m_record.get());
    }
    void cleanup() {
        m_session.reset();
        m_record.reset();
    }

    void connectsAreEnteredWithWhatTheRadioHolds_data() {
        QTest::addColumn<std::optional<QByteArray>>("stored");
        QTest::addColumn<QString>("mmsiFound");
        QTest::newRow("blank radio") << std::optional<QByteArray>() << QString();
        QTest::newRow("radio with an MMSI")
            << std::optional<QByteArray>("211000001") << QStringLiteral("211000001");
    }
    void connectsAreEnteredWithWhatTheRadioHolds() {
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(QString, mmsiFound);
        sim::SimOptions options;
        options.mmsi = stored;
        options.wc = 0x07;
        options.ec = 0x0A;
        TestRadio radio(options);
        (void)m_session->connectTo(radio.devicePath());

        const QList<RecordEntry> entries = m_record->history();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).event, RecordEntry::Event::Connect);
        QCOMPARE(entries.at(0).port.portName, radio.devicePath());
        QCOMPARE(entries.at(0).mmsiBefore, mmsiFound);
        QCOMPARE(entries.at(0).wc, QStringLiteral("07"));
        QCOMPARE(entries.at(0).ec, QStringLiteral("0A"));
    }

    void aConnectThatFindsNoRadioIsNotEntered() {
        sim::SimOptions options;
        options.silent = true;
        TestRadio radio(options);
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::NoCpMode);
        // A record file is not even made.
        if (m_location.kind() == RecordLocation::Kind::File) {
            QVERIFY(!QFileInfo::exists(m_location.filePath()));
        } else {
            QVERIFY(m_record->history().isEmpty());
        }
    }

    // The row is in the record when the first write goes out, and says how the Set ended
    // after the read-back.
    void aSetsRowIsCommittedBeforeTheFirstWrite() {
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        std::optional<RecordEntry> atFirstWrite;
        connect(m_session.get(), &Session::mmsiWriteStarted, this, [&] {
            // Another connection looks, as another program would.
            atFirstWrite = Record::open(m_location)->history().value(0);
        });
        ScriptedQuestions questions;
        QCOMPARE(m_session->set(kMmsi, questions).outcome, SetResult::Outcome::Confirmed);

        QVERIFY(atFirstWrite.has_value());
        QCOMPARE(atFirstWrite->event, RecordEntry::Event::Set);
        QCOMPARE(atFirstWrite->status, RecordEntry::Status::InProgress);
        const RecordEntry set = m_record->history().value(0);
        QCOMPARE(set.id, atFirstWrite->id);
        QCOMPARE(set.status, RecordEntry::Status::Confirmed);
        QCOMPARE(set.mmsiRequested, kMmsi);
        QCOMPARE(set.mmsiBefore, QString());
        QCOMPARE(set.wc, QStringLiteral("01"));
        QCOMPARE(set.ec, QString());
        QCOMPARE(set.port.portName, radio.devicePath());
    }

    void aSetTheRadioDoesNotConfirmIsEnteredSo() {
        sim::SimOptions options;
        options.dropWrites = true;
        TestRadio radio(options);
        (void)m_session->connectTo(radio.devicePath());
        ScriptedQuestions questions;
        QCOMPARE(m_session->set(kMmsi, questions).outcome, SetResult::Outcome::NotConfirmed);
        QCOMPARE(m_record->history().value(0).status, RecordEntry::Status::NotConfirmed);
    }

    // The operator closes the window while the writes go out: they all go, then the Set
    // ends without its read-back, and its row says so.
    void aSetEndedAfterItsWritesIsEnteredAsFailed() {
        TestRadio radio;
        (void)m_session->connectTo(radio.devicePath());
        connect(m_session.get(), &Session::mmsiWriteStarted, m_session.get(), &Session::stop);
        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        QCOMPARE(result.outcome, SetResult::Outcome::Failed);
        QCOMPARE(result.failure.endReason, SequenceEnded::Reason::Stopped);
        const RecordEntry set = m_record->history().value(0);
        QCOMPARE(set.status, RecordEntry::Status::Failed);
        QVERIFY(!set.error.isEmpty());
    }

    // Before the two confirmations: the same MMSI confirmed earlier, on any bench.
    void aRecordedMmsiIsAskedAboutFirst() {
        Workstation otherBench = Workstation::current();
        otherBench.host = QStringLiteral("bench-2");
        const auto other = Record::open(m_location, otherBench);
        other->completeSet(
            other->beginSet(
                {{QStringLiteral("COM7"), {}, {}, {}}, {}, kMmsi, QStringLiteral("01"), {}, {}}),
            SetOutcome::Confirmed);
        TestRadio radio;
        (void)m_session->connectTo(radio.devicePath());

        ScriptedQuestions declining(Question::Kind::SameMmsiRecorded);
        QCOMPARE(m_session->set(kMmsi, declining).outcome, SetResult::Outcome::Declined);
        QCOMPARE(declining.asked.size(), 1);
        QCOMPARE(declining.asked.at(0).kind, Question::Kind::SameMmsiRecorded);
        QVERIFY(declining.asked.at(0).text.contains(kMmsi));
        QVERIFY(declining.asked.at(0).text.contains(QLatin1String("bench-2")));
        QVERIFY(declining.asked.at(0).text.contains(QLatin1String("COM7")));
        QVERIFY(!receivedAWrite(radio));

        ScriptedQuestions accepting;
        QCOMPARE(m_session->set(kMmsi, accepting).outcome, SetResult::Outcome::Confirmed);
        QCOMPARE(accepting.asked.size(), 3);
        QCOMPARE(accepting.asked.at(0).kind, Question::Kind::SameMmsiRecorded);
        QCOMPARE(accepting.asked.at(1).kind, Question::Kind::FirstConfirmation);

        ScriptedQuestions another;
        TestRadio blank;
        (void)m_session->connectTo(blank.devicePath());
        QCOMPARE(m_session->set(QStringLiteral("431000002"), another).outcome,
                 SetResult::Outcome::Confirmed);
        QCOMPARE(another.asked.value(0).kind, Question::Kind::FirstConfirmation);
    }

    // The record cannot take the row: nothing reaches the radio, and the refusal says where
    // the record is and why.
    void aSetThatCannotBeRecordedSendsNothing() {
        QFETCH_GLOBAL(bool, server);
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        RecordError::Kind expected = RecordError::Kind::ServerUnreachable;
        if (server) {
            QString error;
            QVERIFY2(m_cluster.stop(&error), qPrintable(error));
        } else {
            // The record's file is taken away and a plain file put where its folder was.
            m_session->recordEventsIn(nullptr);
            m_record = Record::open(RecordLocation::file(
                m_folder.filePath(QStringLiteral("record-%1.sqlite/record.sqlite").arg(m_files))));
            m_session->recordEventsIn(m_record.get());
            expected = RecordError::Kind::Unwritable;
        }
        radio.forgetReceived();
        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        QCOMPARE(result.outcome, SetResult::Outcome::Refused);
        QCOMPARE(result.refusal, Refusal::NotRecorded);
        QVERIFY(result.recordError.has_value());
        QCOMPARE(result.recordError->kind(), expected);
        QCOMPARE(result.recordError->where(), m_record->location().description());
        QVERIFY(!receivedAWrite(radio));
    }

    // A server that stops answering just before a Set's row (a frozen machine; here a paused
    // one): the Set is refused in seconds, not in the minutes the network would wait, with
    // nothing sent, and says so; once the server runs again, Sets go on by themselves.
    void aServerThatStopsAnsweringRefusesTheSetInSeconds() {
        QFETCH_GLOBAL(bool, server);
        if (!server) {
            QSKIP("a file always answers");
        }
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        PausingQuestions pausing(m_cluster);
        QElapsedTimer waited;
        waited.start();
        const SetResult refused = m_session->set(kMmsi, pausing);
        QString error;
        QVERIFY2(m_cluster.resume(&error), qPrintable(error));
        QCOMPARE(refused.refusal, Refusal::NotRecorded);
        QCOMPARE(refused.recordError->kind(), RecordError::Kind::ServerUnreachable);
        const QString said = messages::setOutcome(refused);
        QVERIFY2(said.contains(QLatin1String("the record's server does not answer")),
                 qPrintable(said));
        QVERIFY(!receivedAWrite(radio));
        QVERIFY2(waited.elapsed() < 60000, "the Set waited for the network");

        ScriptedQuestions questions;
        QCOMPARE(m_session->set(kMmsi, questions).outcome, SetResult::Outcome::Confirmed);
    }

private:
    // Answers Yes, and pauses the record's server at the second confirmation: the next the
    // record hears of the Set is its row.
    class PausingQuestions : public ScriptedQuestions {
    public:
        explicit PausingQuestions(PostgresCluster& cluster) : m_cluster(cluster) {}
        bool confirm(const Question& question) override {
            if (question.kind == Question::Kind::SecondConfirmation) {
                QString error;
                if (!m_cluster.pause(&error)) {
                    qWarning("%s", qPrintable(error));
                }
            }
            return ScriptedQuestions::confirm(question);
        }

    private:
        PostgresCluster& m_cluster;
    };

    QTemporaryDir m_folder;
    PostgresCluster m_cluster;
    RecordLocation m_location = RecordLocation::off();
    std::unique_ptr<Record> m_record;
    std::unique_ptr<Session> m_session;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(TestSessionRecord)
#include "tst_session_record.moc"
