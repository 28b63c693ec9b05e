// The record on a PostgreSQL server that benches share: logins, and a server that goes away
// under a program that is connected to it.

#include <QTemporaryDir>
#include <QTest>

#include "postgres_cluster.h"
#include "record.h"

using namespace pelora;

namespace {

const PortIdentity kPort{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}};
const SetIntent kIntent{kPort, {}, QStringLiteral("211000012"), QStringLiteral("01"), {}};

}  // namespace

class TestRecordServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qputenv("PGPASSFILE", m_folder.filePath(QStringLiteral("no-such-file")).toLocal8Bit());
        QString error;
        QVERIFY2(m_cluster.start(&error), qPrintable(error));
        m_database = m_cluster.createDatabase(&error);
        QVERIFY2(!m_database.isEmpty(), qPrintable(error));
    }
    void init() { qputenv("PGPASSWORD", PostgresCluster::kPassword); }

    void aRefusedLoginSaysSo_data() {
        QTest::addColumn<QByteArray>("password");  // empty: none given
        QTest::addColumn<QString>("database");
        QTest::newRow("no password") << QByteArray() << QString();
        QTest::newRow("wrong password") << QByteArray("not-the-password") << QString();
        QTest::newRow("no such database")
            << QByteArray(PostgresCluster::kPassword) << QStringLiteral("no_such_database");
    }
    void aRefusedLoginSaysSo() {
        QFETCH(QByteArray, password);
        QFETCH(QString, database);
        if (password.isEmpty()) {
            qunsetenv("PGPASSWORD");
        } else {
            qputenv("PGPASSWORD", password);
        }
        const QString address = m_cluster.url(database.isEmpty() ? m_database : database);
        const auto record = Record::open(RecordLocation::parse(address));
        try {
            (void)record->beginSet(kIntent);
            QFAIL("a Set was begun without a login");
        } catch (const RecordError& error) {
            QCOMPARE(error.kind(), RecordError::Kind::LoginRefused);
            QCOMPARE(error.where(), address);
            QVERIFY(!error.detail().isEmpty());
        }
    }

    // The server stops while a program is connected: its next Set is refused; once the
    // server is back, the program connects anew by itself.
    void aServerThatWentAwayRefusesTheSet() {
        const QString address = m_cluster.url(m_database);
        const auto record = Record::open(RecordLocation::parse(address));
        record->addConnect({kPort, {}, QStringLiteral("00"), QStringLiteral("00")});

        QString error;
        QVERIFY2(m_cluster.stop(&error), qPrintable(error));
        try {
            (void)record->beginSet(kIntent);
            QFAIL("a Set was begun with the server stopped");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::ServerUnreachable);
            QCOMPARE(refusal.where(), address);
        }
        try {
            (void)record->history();
            QFAIL("the record was read with the server stopped");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::ServerUnreachable);
        }

        QVERIFY2(m_cluster.start(&error), qPrintable(error));
        const qint64 id = record->beginSet(kIntent);
        record->completeSet(id, SetOutcome::Confirmed);
        const QList<RecordEntry> entries = record->history();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).id, id);
        QCOMPARE(entries.at(1).event, RecordEntry::Event::Connect);
    }

private:
    QTemporaryDir m_folder;
    PostgresCluster m_cluster;
    QString m_database;
};

QTEST_GUILESS_MAIN(TestRecordServer)
#include "tst_record_server.moc"
