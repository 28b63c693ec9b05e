// The job of a Set in the window: off by default, asked for by the operator or required by the
// workshop; the MMSI typed a second time, never pasted; the details in the record and its view.

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "form_session.h"
#include "job_dialog_operator.h"
#include "record/record.h"
#include "record/this_machine.h"
#include "session/session_messages.h"
#include "ui/job_dialog.h"
#include "ui/record_window.h"

using namespace pelora;

namespace {

using Button = QMessageBox::StandardButton;
// The refused entry further down, 431000010, is this number with its last two digits swapped.
const QString kMmsi = QStringLiteral("431000001");

// Finds the box by its object name. findChild gives null when no line edit has that name, and the
// callers use the result unchecked, so renaming a control crashes the test instead of failing a
// comparison.
QLineEdit* field(QWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Takes the first button box found in the dialog, so it relies on the dialog having just one.
QPushButton* dialogButton(QWidget& dialog, QDialogButtonBox::StandardButton which) {
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

// Looks at what the radio received, not at what the window says it sent. Only the start of the
// line is compared, so a write to any address counts. The callers first call forgetReceived(),
// which limits the search to the lines of the Set.
bool sentAWrite(FormSession& session) {
    const QList<QByteArray> received = session.radio.receivedTexts();
    return std::any_of(received.begin(), received.end(),
                       [](const QByteArray& line) { return line.startsWith("#CEPWR"); });
}

}  // namespace

class TestJobDialog : public QObject {
    Q_OBJECT

private slots:
    // The variable has to be set before the first QSettings is constructed, because Qt works out
    // the settings folder once and keeps it.
    void initTestCase() {
        // The operator's choice is kept in a settings file of the test's own.
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toLocal8Bit());
        // A QSettings built without arguments takes its file from the organization name, so init()
        // and the tests reach the same settings through it.
        QCoreApplication::setOrganizationName(QStringLiteral("pelora-tests"));
    }

    // Runs before each test. Both kinds of state that outlast a window start afresh: the
    // operator's choice, and the record, which can also carry the workshop's requirements. The
    // first test gets record-1.sqlite, the next record-2.sqlite.
    void init() {
        QSettings().clear();
        m_recordPath = m_folder.filePath(QStringLiteral("record-%1.sqlite").arg(++m_files));
    }

    void byDefaultSetGoesStraightToTheConfirmations() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        // Counts openings; should a dialog come up after all, it is rejected and the count below
        // tells.
        JobDialogOperator nobody([](JobDialog& dialog) { dialog.reject(); });
        session.clickConnect();
        QTest::keyClicks(session.edit(), kMmsi);
        // No at the first confirmation ends the Set there, hence the single text expected below.
        session.boxes.expect({Button::No});
        session.clickSet();
        QCOMPARE(nobody.openings(), 0);
        QCOMPARE(session.boxes.texts(), QStringList{messages::firstConfirmation()});
        QVERIFY(!askForJob(session)->isChecked());
    }

    // A transposed pair stays in the dialog with the reason in its own line; a paste puts
    // nothing in, nor a letter; Cancel sends nothing.
    void aDifferentSecondEntryIsRefused() {
        QSettings().setValue(QStringLiteral("askForJob"), true);
        FormSession session({}, RecordLocation::file(m_recordPath));
        QVERIFY(askForJob(session)->isChecked());
        QString afterPaste;
        QString clipboard;
        bool stayedOpen = false;
        QString problem;
        // The lambda only notes what it sees, and the checks follow after clickSet(): a failing
        // QVERIFY or QCOMPARE returns from the function it stands in, which here would be the
        // lambda and not the test.
        JobDialogOperator typist([&](JobDialog& dialog) {
            QLineEdit* again = field(dialog, control::kMmsiAgainEdit);
            QGuiApplication::clipboard()->setText(kMmsi);
            // Read back to prove that the clipboard held the MMSI; otherwise an empty box after
            // the paste could just mean an empty clipboard.
            clipboard = QGuiApplication::clipboard()->text();
            QTest::keySequence(again, QKeySequence::Paste);
            QTest::keyClicks(again, "a");
            afterPaste = again->text();
            QTest::keyClicks(again, "431000010");
            dialogButton(dialog, QDialogButtonBox::Ok)->click();
            stayedOpen = dialog.isVisible();
            auto* line = dialog.findChild<QLabel*>(QString::fromLatin1(control::kRetypeProblem));
            // A hidden line counts as no text, so a reason that is set but not shown fails the
            // comparison.
            problem = line->isVisible() ? line->text() : QString();
            dialogButton(dialog, QDialogButtonBox::Cancel)->click();
        });
        session.clickConnect();
        session.radio.forgetReceived();
        QTest::keyClicks(session.edit(), kMmsi);
        session.clickSet();
        QCOMPARE(typist.openings(), 1);
        QCOMPARE(clipboard, kMmsi);
        QCOMPARE(afterPaste, QString());
        QVERIFY(stayedOpen);
        // The literal is English, so this comparison depends on the language the window speaks;
        // this class selects none.
        QCOMPARE(problem, QStringLiteral("The two entries differ: check the licence"));
        QVERIFY(session.boxes.seen().isEmpty());
        QVERIFY(!sentAWrite(session));
    }

    // The details go into the Set's row and show in the record's view; the next dialog of
    // the run offers the vessel, call sign and licence again, never the MMSI.
    void theDetailsLandInTheRecord() {
        QSettings().setValue(QStringLiteral("askForJob"), true);
        FormSession session({}, RecordLocation::file(m_recordPath));
        QStringList offered;
        // Runs at both openings and overwrites the list each time. The boxes are read before
        // anything is typed, so the list holds what the dialog itself offered.
        JobDialogOperator typist([&](JobDialog& dialog) {
            offered = QStringList{field(dialog, control::kMmsiAgainEdit)->text(),
                                  field(dialog, control::kVesselEdit)->text(),
                                  field(dialog, control::kCallSignEdit)->text(),
                                  field(dialog, control::kLicenceEdit)->text(),
                                  field(dialog, control::kRadioSerialEdit)->text(),
                                  field(dialog, control::kTechnicianEdit)->text()};
            QTest::keyClicks(field(dialog, control::kMmsiAgainEdit), kMmsi);
            // True only at the first opening. At the second the boxes are already filled, and
            // typing would add to the offered text instead of replacing it.
            if (field(dialog, control::kVesselEdit)->text().isEmpty()) {
                // The spaces around the name are deliberate: the second dialog and the record must
                // both give "Sakura Maru" without them.
                QTest::keyClicks(field(dialog, control::kVesselEdit), "  Sakura Maru ");
                QTest::keyClicks(field(dialog, control::kCallSignEdit), "JD2345");
                QTest::keyClicks(field(dialog, control::kLicenceEdit), "LIC-42");
            }
            // Typed at both openings, since the serial belongs to one radio and is not offered
            // again.
            QTest::keyClicks(field(dialog, control::kRadioSerialEdit), "SN-1");
            dialogButton(dialog, QDialogButtonBox::Ok)->click();
        });
        session.clickConnect();
        QTest::keyClicks(session.edit(), kMmsi);
        // Declining after the dialog was accepted shows that the details are kept for the next
        // dialog even when the Set is not carried out. This attempt must not appear in the history
        // read below, which expects one row.
        session.boxes.expect({Button::No});
        session.clickSet();
        QCOMPARE(offered, (QStringList{{}, {}, {}, {}, {}, technicianName()}));

        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes});
        session.clickSet();
        QCOMPARE(typist.openings(), 2);
        QCOMPARE(offered, (QStringList{{}, "Sakura Maru", "JD2345", "LIC-42", {}, technicianName()}));
        QCOMPARE(session.boxes.texts().last(), messages::mmsiSet());

        // Opens the record by its path, apart from the window, so the check rests on what was
        // stored and not on what the window remembers.
        const QList<RecordEntry> sets =
            Record::open(RecordLocation::file(m_recordPath))->history({{}, kMmsi, {}, {}});
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets.at(0).job.vessel, QStringLiteral("Sakura Maru"));
        QCOMPARE(sets.at(0).job.radioSerial, QStringLiteral("SN-1"));

        session.form.findChild<QAction*>(QString::fromLatin1(control::kShowRecordAction))->trigger();
        auto* table =
            session.form.findChild<QTableView*>(QString::fromLatin1(control::kRecordTable));
        // Columns are addressed by number, 8 for the vessel and 9 for the radio's serial; a column
        // inserted before them shifts both.
        QCOMPARE(table->model()->index(0, 8).data().toString(), QStringLiteral("Sakura Maru"));
        QCOMPARE(table->model()->index(0, 9).data().toString(), QStringLiteral("SN-1"));
        auto* filter = session.form.findChild<QLineEdit*>(QString::fromLatin1(control::kRecordFilter));
        // Lower case and only a part of the call sign JD2345: the filter has to match regardless
        // of case and within the details.
        QTest::keyClicks(filter, "jd23");
        QCOMPARE(table->model()->rowCount(), 1);
    }

    // The workshop requires the MMSI typed again and the vessel: the dialog comes although the
    // operator turned it off, the menu item cannot be turned off, and OK waits for the vessel.
    void theWorkshopsRequirementsForceTheDialog() {
        // The requirements are stored in the record before the window opens it. The operator's own
        // choice is still off, as init() cleared the settings, so only the record can bring up the
        // dialog.
        Record::open(RecordLocation::file(m_recordPath))
            ->requireDetails({JobRequirement::Retype, JobRequirement::Vessel});
        FormSession session({}, RecordLocation::file(m_recordPath));
        QAction* item = askForJob(session);
        // The menu is not really opened here, so its signal is emitted by hand to bring the item
        // up to date. The cast needs the menu to be the action's parent.
        emit qobject_cast<QMenu*>(item->parent())->aboutToShow();
        QVERIFY(item->isChecked());
        QVERIFY(!item->isEnabled());

        // Both start at the opposite of what is expected, so the checks fail if the dialog is not
        // reached.
        bool okWithoutVessel = true;
        bool okWithVessel = false;
        JobDialogOperator typist([&](JobDialog& dialog) {
            // With the MMSI already repeated correctly, the vessel is the one requirement still
            // holding OK back.
            QTest::keyClicks(field(dialog, control::kMmsiAgainEdit), kMmsi);
            okWithoutVessel = dialogButton(dialog, QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClicks(field(dialog, control::kVesselEdit), "Sakura Maru");
            okWithVessel = dialogButton(dialog, QDialogButtonBox::Ok)->isEnabled();
            dialogButton(dialog, QDialogButtonBox::Cancel)->click();
        });
        session.clickConnect();
        session.radio.forgetReceived();
        QTest::keyClicks(session.edit(), kMmsi);
        session.clickSet();
        QCOMPARE(typist.openings(), 1);
        QVERIFY(!okWithoutVessel);
        QVERIFY(okWithVessel);
        QVERIFY(session.boxes.seen().isEmpty());
        QVERIFY(!sentAWrite(session));
    }

private:
    static QAction* askForJob(FormSession& session) {
        return session.form.findChild<QAction*>(QString::fromLatin1(control::kAskForJobAction));
    }

    // Holds the settings and the record files, and is deleted with its contents when the test
    // object goes.
    QTemporaryDir m_folder;
    QString m_recordPath;
    int m_files = 0;
};

QTEST_MAIN(TestJobDialog)
#include "tst_job_dialog.moc"
