// The file that keeps the outcomes the record did not take, as Windows places it: in the user's
// own local application data, which only they, the system and the administrators may open.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include "record/unrecorded_outcomes.h"

using namespace pelora;

class TestUnrecordedOutcomesWin : public QObject {
    Q_OBJECT

private slots:
    void keptInTheUsersLocalAppDataUntilEntered() {
        UnrecordedOutcomesFile file;
        QCOMPARE(QDir::toNativeSeparators(file.path()),
                 qEnvironmentVariable("LOCALAPPDATA") +
                     QStringLiteral("\\PELORA_MMSI\\unentered-outcomes.json"));
        QVERIFY2(!QFile::exists(file.path()), "a kept outcome from before the test");

        UnrecordedOutcome kept;
        kept.record = QStringLiteral("C:\\pelora\\record.sqlite");
        kept.row = 12;
        kept.outcome = SetOutcome::Confirmed;
        kept.endedAt = QDateTime(QDate(2026, 5, 1), QTime(9, 30), Qt::UTC);
        kept.runKey = "a1b2c3";
        QVERIFY(file.add({kept}));
        // Another program's view of it, as the next start has.
        QCOMPARE(UnrecordedOutcomesFile().of(kept.record), QList<UnrecordedOutcome>{kept});
        QVERIFY(file.remove({kept}));
        QVERIFY(!QFile::exists(file.path()));
    }
};

QTEST_GUILESS_MAIN(TestUnrecordedOutcomesWin)
#include "tst_unrecorded_outcomes_win.moc"
