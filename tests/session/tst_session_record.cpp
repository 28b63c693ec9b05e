// The session and the record: every connect and every Set entered, the Set's row committed
// before the first write, and no write at all when it cannot be. Each test runs once on a
// SQLite file and once on a PostgreSQL server.

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "answer_losing_proxy.h"
#include "frontend/messages.h"
#include "postgres_cluster.h"
#include "protocol/errors.h"
#include "protocol/frame.h"
#include "record/record.h"
#include "record/record_p.h"
#include "record_database.h"
#include "scripted_questions.h"
#include "session/session.h"
#include "session/session_messages.h"
#include "test_radio.h"

using namespace pelora;

namespace {

const QString kMmsi = QStringLiteral("431000001");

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
        // Where the outcomes a run could not enter are kept for the next one.
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toLocal8Bit());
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
            m_database = createRecordDatabase(m_cluster, &error);
            QVERIFY2(!m_database.isEmpty(), qPrintable(error));
            m_location = RecordLocation::parse(m_cluster.url(m_database));
        } else {
            m_location = RecordLocation::file(
                m_folder.filePath(QStringLiteral("record-%1.sqlite").arg(++m_files)));
        }
        m_record = Record::open(m_location);
        m_session = std::make_unique<Session>();
        m_session->recordEventsIn(m_location);
        // Qt warns when a database connection is used or closed on a thread that did not
        // open it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("thread|still in use")));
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

    // The record is opened while the radio wakes; when it cannot be, the connect goes on and
    // says where the record is and why, and the Set tries the record again.
    void aConnectTheRecordCannotTakeGoesOnAndSaysSo() {
        QFETCH_GLOBAL(bool, server);
        const RecordError::Kind expected =
            server ? RecordError::Kind::ServerUnreachable : RecordError::Kind::Unwritable;
        QString error;
        if (server) {
            QVERIFY2(m_cluster.stop(&error), qPrintable(error));
        } else {
            recordUnderAPlainFile();
        }
        TestRadio radio;
        const ConnectResult result = m_session->connectTo(radio.devicePath());
        QCOMPARE(result.outcome, ConnectResult::Outcome::Blank);
        QVERIFY(result.notRecorded.has_value());
        QCOMPARE(result.notRecorded->kind(), expected);
        QCOMPARE(result.notRecorded->where(), m_record->location().description());

        if (server) {
            QVERIFY2(m_cluster.start(&error), qPrintable(error));
        } else {
            QVERIFY(QFile::remove(QFileInfo(m_record->location().filePath()).path()));
        }
        ScriptedQuestions questions;
        QCOMPARE(m_session->set(kMmsi, questions).outcome, SetResult::Outcome::Confirmed);
        const QList<RecordEntry> entries = m_record->history();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).status, RecordEntry::Status::Confirmed);
        QCOMPARE(entries.at(0).port.portName, radio.devicePath());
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

    // A radio that took the MMSI and not its counter may hold the number: not confirmed. One
    // that took nothing answers its field still blank: not written, which no later Set of the
    // number counts as a radio that may hold it.
    void aSetTheRadioDoesNotConfirmIsEnteredSo_data() {
        QTest::addColumn<bool>("dropsEveryWrite");
        QTest::addColumn<SetResult::Outcome>("outcome");
        QTest::addColumn<RecordEntry::Status>("status");
        QTest::newRow("counter dropped") << false << SetResult::Outcome::NotConfirmed
                                         << RecordEntry::Status::NotConfirmed;
        QTest::newRow("every write dropped") << true << SetResult::Outcome::NotWritten
                                             << RecordEntry::Status::NotWritten;
    }
    void aSetTheRadioDoesNotConfirmIsEnteredSo() {
        QFETCH(bool, dropsEveryWrite);
        QFETCH(SetResult::Outcome, outcome);
        QFETCH(RecordEntry::Status, status);
        sim::SimOptions options;
        options.dropWrites = dropsEveryWrite;
        options.dropWriteAddresses = {0x0405};
        TestRadio radio(options);
        (void)m_session->connectTo(radio.devicePath());
        ScriptedQuestions questions;
        QCOMPARE(m_session->set(kMmsi, questions).outcome, outcome);
        QCOMPARE(m_record->history().value(0).status, status);
        QCOMPARE(m_record->earlierWriteOf(kMmsi).has_value(), !dropsEveryWrite);
    }

    // The operator closes the window while the writes go out: they all go, then the Set
    // ends without its read-back, and its row says so.
    void aSetEndedAfterItsWritesIsEnteredAsFailed() {
        TestRadio radio;
        (void)m_session->connectTo(radio.devicePath());
        QVERIFY(radio.waitForLines(8));
        radio.forgetReceived();
        connect(m_session.get(), &Session::mmsiWriteStarted, m_session.get(), &Session::stop);
        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        QCOMPARE(result.outcome, SetResult::Outcome::Failed);
        QCOMPARE(result.failure.endReason, SequenceEnded::Reason::Stopped);
        // Every write of the Set, the counter's included, and nothing after them.
        QVERIFY(radio.waitForPortClosed());
        QCOMPARE(radio.receivedTexts(),
                 QList<QByteArray>({eepromLine(eep::kWriteRequest, "0400", "05", "4310000010").chopped(2),
                                    eepromLine(eep::kWriteRequest, "0405", "01", "01").chopped(2)}));
        const RecordEntry set = m_record->history().value(0);
        QCOMPARE(set.status, RecordEntry::Status::Failed);
        QCOMPARE(set.error, messages::setEndedBeforeReadBack());
    }

    // The record takes the connect but refuses the Set's own row (a bench's own rule): the Set
    // is refused, and nothing reaches the radio.
    void aSetWhoseRowTheRecordRefusesSendsNothing() {
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        QVERIFY(radio.waitForLines(8));
        radio.forgetReceived();
        QString error;
        QVERIFY2(refuseRows(QStringLiteral("INSERT"), &error), qPrintable(error));

        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        QCOMPARE(result.outcome, SetResult::Outcome::Refused);
        QCOMPARE(result.refusal, Refusal::NotRecorded);
        QVERIFY(result.recordError.has_value());
        QVERIFY2(result.recordError->detail().contains(QLatin1String(kRefusal)),
                 qPrintable(result.recordError->detail()));
        QCOMPARE(writesBeforeARead(*m_session, radio), QList<QByteArray>());
        QCOMPARE(m_record->history().size(), 1);  // the connect's row alone
    }

    // The server takes the Set's row, then rolls its transaction back at the COMMIT: a rule of
    // the workshop's that fails only then, which the COMMIT answers with an error; or a later
    // request of the transaction that fails where the driver only logs it (the release of the
    // row's prepared statement, here spoilt on its way), which the server answers with a
    // rollback and no error. The Set is refused, and nothing reaches the radio.
    void aSetWhoseRowIsRolledBackSendsNothing_data() {
        QTest::addColumn<bool>("checkAtCommit");
        QTest::newRow("a check at the commit") << true;
        QTest::newRow("a failure the driver only logs") << false;
    }
    void aSetWhoseRowIsRolledBackSendsNothing() {
        QFETCH_GLOBAL(bool, server);
        QFETCH(bool, checkAtCommit);
        if (!server) {
            QSKIP("the rules are the server's");
        }
        // The proxy reads the requests as they pass: in plain text.
        qputenv("PGSSLMODE", "disable");
        const auto encryptedAgain = qScopeGuard([] { qunsetenv("PGSSLMODE"); });
        AnswerLosingProxy proxy(m_cluster.port());
        const QUrl& direct = m_location.serverUrl();
        m_session->recordEventsIn(
            RecordLocation::parse(QStringLiteral("postgresql://%1@127.0.0.1:%2%3")
                                      .arg(direct.userName())
                                      .arg(proxy.port())
                                      .arg(direct.path())));
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        QVERIFY(radio.waitForLines(8));
        radio.forgetReceived();
        QString error;
        if (checkAtCommit) {
            QVERIFY2(m_cluster.runAsAdministrator(
                         m_database,
                         QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql "
                                        "AS $$BEGIN RAISE EXCEPTION 'not at this bench'; END$$; "
                                        "CREATE CONSTRAINT TRIGGER refuse AFTER INSERT ON events "
                                        "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                                        "WHEN (NEW.event = 'set') EXECUTE FUNCTION refuse()"),
                         &error),
                     qPrintable(error));
        } else {
            proxy.spoilRequest("INSERT INTO events", "DEALLOCATE qpsqlpstmt_",
                               "DEALLOCATE qpsqlpstmX_");
        }

        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        QVERIFY(checkAtCommit || proxy.hasSpoiltARequest());
        QCOMPARE(result.outcome, SetResult::Outcome::Refused);
        QCOMPARE(result.refusal, Refusal::NotRecorded);
        QCOMPARE(writesBeforeARead(*m_session, radio), QList<QByteArray>());
        QCOMPARE(m_record->history().size(), 1);  // the connect's row alone
    }

    // A workshop that keeps its record's server in plain text (PGSSLMODE=disable, on a network
    // it trusts) hears so at every Set, not only in the About box.
    void aSetRecordedInPlainTextSaysSo() {
        QFETCH_GLOBAL(bool, server);
        if (!server) {
            QSKIP("a file is not reached over a network");
        }
        qputenv("PGSSLMODE", "disable");
        const auto encryptedAgain = qScopeGuard([] { qunsetenv("PGSSLMODE"); });
        m_session->recordEventsIn(m_location);
        TestRadio radio;
        (void)m_session->connectTo(radio.devicePath());
        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        QCOMPARE(result.outcome, SetResult::Outcome::Confirmed);
        QVERIFY(result.recordInPlainText);
        QVERIFY2(messages::setOutcome(result).startsWith(messages::mmsiSet()) &&
                     messages::setOutcome(result).contains(QLatin1String("PGSSLMODE=disable")),
                 qPrintable(messages::setOutcome(result)));
    }

    // The record fails once the writes have gone out (the server stopped, or the row no longer
    // takes its outcome): the Set keeps its own outcome, and says that it was not recorded.
    void aRecordingFailureAfterTheWritesKeepsTheSetsOutcome() {
        QFETCH_GLOBAL(bool, server);
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        QString error;
        if (server) {
            connect(m_session.get(), &Session::mmsiWriteStarted, this,
                    [&] { QVERIFY2(m_cluster.stop(&error), qPrintable(error)); });
        } else {
            QVERIFY2(refuseRows(QStringLiteral("UPDATE"), &error), qPrintable(error));
        }
        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        QCOMPARE(result.outcome, SetResult::Outcome::Confirmed);
        QCOMPARE(messages::setOutcome(result), messages::mmsiSet());
        QVERIFY(result.recordError.has_value());
        QCOMPARE(result.recordError->kind(),
                 server ? RecordError::Kind::ServerUnreachable : RecordError::Kind::Other);
        QVERIFY2(messages::notRecorded(*result.recordError)
                     .startsWith(QLatin1String("This could not be entered in the record.")),
                 qPrintable(messages::notRecorded(*result.recordError)));
    }

    // The record stops taking rows between the start and the end of a Set (the server stopped,
    // the file held by another program for longer than a Set waits): the radio's outcome
    // stands, the result says that it is not recorded and names the row, and the record keeps
    // the completion and writes it at the next command, or as it closes.
    void aCompletionTheRecordDidNotTakeIsWrittenLater_data() {
        QTest::addColumn<bool>("closeRecord");
        QTest::newRow("at the next command") << false;
        QTest::newRow("as the record closes") << true;
    }
    void aCompletionTheRecordDidNotTakeIsWrittenLater() {
        QFETCH_GLOBAL(bool, server);
        QFETCH(bool, closeRecord);
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        QSqlDatabase holder =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("another program"));
        holder.setDatabaseName(server ? QString() : m_location.filePath());
        const auto breakRecord = connect(m_session.get(), &Session::mmsiWriteStarted, this, [&] {
            QString error;
            QVERIFY2(
                server ? m_cluster.stop(&error)
                       : holder.open() && QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")),
                qPrintable(error));
        });
        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        disconnect(breakRecord);

        QCOMPARE(result.outcome, SetResult::Outcome::Confirmed);
        QVERIFY(result.recordError.has_value());
        QCOMPARE(result.recordError->kind(),
                 server ? RecordError::Kind::ServerUnreachable : RecordError::Kind::Other);
        QVERIFY(result.recordRow.has_value());
        QCOMPARE(m_session->unrecordedCompletions(), QList<qint64>{*result.recordRow});
        const QString message = messages::setOutcomeNotRecorded(result).value();
        QVERIFY2(message.contains(QLatin1String("\"confirmed\"")) &&
                     message.contains(QString::number(*result.recordRow)),
                 qPrintable(message));

        QString error;
        QVERIFY2(
            server ? m_cluster.start(&error) : QSqlQuery(holder).exec(QStringLiteral("ROLLBACK")),
            qPrintable(error));
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("another program"));
        if (closeRecord) {
            m_session.reset();
            m_record.reset();
        } else {
            QCOMPARE(m_session->read().outcome, ReadResult::Outcome::Done);
            QVERIFY(m_session->unrecordedCompletions().isEmpty());
        }
        const RecordEntry set = Record::open(m_location)->entry(*result.recordRow).value();
        QCOMPARE(set.status, RecordEntry::Status::Confirmed);
        QVERIFY(set.completedAt >= set.time);
    }

    // The record is still away as the program ends: the outcome is handed over to be named,
    // kept in the user's file, and entered by the next session on that record.
    void anOutcomeStillNotTakenAtTheEndIsEnteredAtTheNextStart() {
        QFETCH_GLOBAL(bool, server);
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        QSqlDatabase holder =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("another program"));
        holder.setDatabaseName(server ? QString() : m_location.filePath());
        const auto breakRecord = connect(m_session.get(), &Session::mmsiWriteStarted, this, [&] {
            QString error;
            QVERIFY2(
                server ? m_cluster.stop(&error)
                       : holder.open() && QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")),
                qPrintable(error));
        });
        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        disconnect(breakRecord);
        QCOMPARE(result.outcome, SetResult::Outcome::Confirmed);
        QVERIFY(result.recordRow.has_value());

        const KeptOutcomes kept = m_session->keepUnrecordedOutcomes();
        QVERIFY(kept.kept);
        QCOMPARE(kept.outcomes.size(), 1);
        QCOMPARE(kept.outcomes.at(0).row, *result.recordRow);
        QCOMPARE(kept.outcomes.at(0).outcome, SetOutcome::Confirmed);
        QCOMPARE(kept.outcomes.at(0).record, m_location.description());
        QVERIFY(QFile::exists(kept.file));
        const QString message = messages::outcomesKeptAtExit(kept);
        QVERIFY2(message.contains(QString::number(*result.recordRow)) &&
                     message.contains(QLatin1String("\"confirmed\"")) &&
                     message.contains(kept.file),
                 qPrintable(message));
        m_session.reset();

        QString error;
        QVERIFY2(
            server ? m_cluster.start(&error) : QSqlQuery(holder).exec(QStringLiteral("ROLLBACK")),
            qPrintable(error));
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("another program"));
        m_session = std::make_unique<Session>();
        m_session->recordEventsIn(m_location);
        QVERIFY(m_session->unrecordedCompletions().isEmpty());  // waits for the entering
        const RecordEntry set = Record::open(m_location)->entry(*result.recordRow).value();
        QCOMPARE(set.status, RecordEntry::Status::Confirmed);
        QVERIFY(set.completedAt >= set.time);
        QVERIFY(!QFile::exists(kept.file));
    }

    // The server commits the Set's row, but its answer is lost: the Set sends nothing, and the
    // row, once the server answers again, reads "not started", never "interrupted".
    void aRowWhoseCommitWasNotAnsweredIsNotStarted() {
        QFETCH_GLOBAL(bool, server);
        if (!server) {
            QSKIP("a file answers in the same process");
        }
        // The proxy reads the statements as they pass: in plain text.
        qputenv("PGSSLMODE", "disable");
        const auto encryptedAgain = qScopeGuard([] { qunsetenv("PGSSLMODE"); });
        AnswerLosingProxy proxy(m_cluster.port());
        const QUrl& direct = m_location.serverUrl();
        const RecordLocation throughProxy =
            RecordLocation::parse(QStringLiteral("postgresql://%1@127.0.0.1:%2%3")
                                      .arg(direct.userName())
                                      .arg(proxy.port())
                                      .arg(direct.path()));
        m_session->recordEventsIn(throughProxy);
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);

        proxy.loseAnswerTo("COMMIT");
        ScriptedQuestions questions;
        const SetResult result = m_session->set(kMmsi, questions);
        QVERIFY(proxy.hasLostAnAnswer());
        QCOMPARE(result.outcome, SetResult::Outcome::Refused);
        QCOMPARE(result.refusal, Refusal::NotRecorded);
        const QList<qint64> kept = m_session->unrecordedCompletions();
        QCOMPARE(kept.size(), 1);

        // The next command (a Read) completes the kept row before it runs.
        QCOMPARE(writesBeforeARead(*m_session, radio), QList<QByteArray>());
        QVERIFY(m_session->unrecordedCompletions().isEmpty());
        QCOMPARE(Record::open(m_location)->entry(kept.at(0)).value().status,
                 RecordEntry::Status::NotStarted);
    }

    // Another bench began a Set of the same MMSI while this one's questions were open: it is
    // asked about before this Set's row, and nothing is written when the answer is No.
    void aSetOfTheSameMmsiBegunMeanwhileIsAskedAbout() {
        TestRadio radio;
        (void)m_session->connectTo(radio.devicePath());
        Workstation otherBench = Workstation::current();
        otherBench.host = QStringLiteral("bench-2");
        otherBench.runKey = Workstation::newRunKey();
        const auto other = Record::open(m_location, otherBench);
        ScriptedQuestions declining(Question::Kind::SameMmsiRecorded);
        declining.onAsked = [&](const Question& question) {
            if (question.kind == Question::Kind::SecondConfirmation) {
                (void)RecordPrivate::get(*other).beginSet({{QStringLiteral("COM7"), {}, {}, {}},
                                                           {},
                                                           kMmsi,
                                                           QStringLiteral("01"),
                                                           {},
                                                           {}});
            }
        };
        QCOMPARE(m_session->set(kMmsi, declining).outcome, SetResult::Outcome::Declined);
        QCOMPARE(declining.asked.size(), 3);
        const Question& asked = declining.asked.at(2);
        QCOMPARE(asked.kind, Question::Kind::SameMmsiRecorded);
        QVERIFY2(asked.text.contains(QLatin1String("bench-2")) &&
                     asked.text.contains(messages::recordStatus(RecordEntry::Status::InProgress)),
                 qPrintable(asked.text));
        QCOMPARE(writesBeforeARead(*m_session, radio), QList<QByteArray>());
        QCOMPARE(m_record->history().size(), 2);  // the connect and the other bench's Set
    }

    // Before the two confirmations: the same MMSI confirmed earlier, on any bench.
    void aRecordedMmsiIsAskedAboutFirst() {
        Workstation otherBench = Workstation::current();
        otherBench.host = QStringLiteral("bench-2");
        const auto other = Record::open(m_location, otherBench);
        other->completeSet(
            RecordPrivate::get(*other).beginSet(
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
        QCOMPARE(writesBeforeARead(*m_session, radio), QList<QByteArray>());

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
            recordUnderAPlainFile();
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
        QCOMPARE(writesBeforeARead(*m_session, radio), QList<QByteArray>());
    }

    // A server that stops answering just before a Set's row (a frozen machine; here a paused
    // one): the Set is refused in seconds, not in the minutes the network would wait (the
    // test's own time limit catches that), with nothing sent, and says so; once the server
    // runs again, Sets go on by themselves.
    void aServerThatStopsAnsweringRefusesTheSetInSeconds() {
        QFETCH_GLOBAL(bool, server);
        if (!server) {
            QSKIP("a file always answers");
        }
        TestRadio radio;
        QCOMPARE(m_session->connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        PausingQuestions pausing(m_cluster);
        const SetResult refused = m_session->set(kMmsi, pausing);
        QString error;
        QVERIFY2(m_cluster.resume(&error), qPrintable(error));
        QCOMPARE(refused.refusal, Refusal::NotRecorded);
        QCOMPARE(refused.recordError->kind(), RecordError::Kind::ServerUnreachable);
        const QString said = messages::setOutcome(refused);
        QVERIFY2(said.contains(QLatin1String("the record's server does not answer")),
                 qPrintable(said));
        QCOMPARE(writesBeforeARead(*m_session, radio), QList<QByteArray>());

        ScriptedQuestions questions;
        QCOMPARE(m_session->set(kMmsi, questions).outcome, SetResult::Outcome::Confirmed);
    }

private:
    // Points the session, and the test's own look into the record, at a record whose folder
    // is a plain file: it cannot be opened until that file is removed.
    void recordUnderAPlainFile() {
        const QString folder = m_folder.filePath(QStringLiteral("plain-file-%1").arg(m_files));
        QFile plain(folder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        m_record = Record::open(RecordLocation::file(folder + QStringLiteral("/record.sqlite")));
        m_session->recordEventsIn(m_record->location());
    }

    // Makes the record refuse, as a bench's own rule might, every @p statement (INSERT or
    // UPDATE) on a Set's row, with kRefusal; the record's own connection is left alone.
    bool refuseRows(const QString& statement, QString* error) {
        QFETCH_GLOBAL(bool, server);
        const QString connectionName = QStringLiteral("bench-rule");
        bool done = true;
        {
            QSqlDatabase database;
            QStringList sql;
            if (server) {
                database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
                database.setHostName(QStringLiteral("127.0.0.1"));
                database.setPort(m_cluster.port());
                database.setUserName(QLatin1String(PostgresCluster::kUser));
                database.setPassword(QLatin1String(PostgresCluster::kPassword));
                database.setDatabaseName(m_database);
                sql = {QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql "
                                      "AS $$BEGIN RAISE EXCEPTION '%1'; END$$")
                           .arg(QLatin1String(kRefusal)),
                       QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON events FOR EACH ROW "
                                      "WHEN (NEW.event = 'set') EXECUTE FUNCTION refuse()")
                           .arg(statement)};
            } else {
                database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
                database.setDatabaseName(m_location.filePath());
                sql = {QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON events "
                                      "WHEN NEW.event = 'set' BEGIN SELECT RAISE(ABORT, '%2'); END")
                           .arg(statement, QLatin1String(kRefusal))};
            }
            done = database.open();
            for (const QString& statementSql : sql) {
                QSqlQuery query(database);
                if (done && !query.exec(statementSql)) {
                    *error = query.lastError().text();
                    done = false;
                }
            }
            if (!database.isOpen()) {
                *error = database.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(connectionName);
        return done;
    }

    static constexpr const char* kRefusal = "this bench takes no more Sets";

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
    QString m_database;
    PostgresCluster m_cluster;
    RecordLocation m_location = RecordLocation::off();
    std::unique_ptr<Record> m_record;
    std::unique_ptr<Session> m_session;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(TestSessionRecord)
#include "tst_session_record.moc"
