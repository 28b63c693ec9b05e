// The window's run through the work orders against radio-sim's fleet: radio after radio with
// only the Set's two confirmations, the main window showing each radio and held meanwhile,
// and Stop between radios and during a Set's writes. An order that may be in a radio waits
// for a person, who reopens or cancels it. Also the import of an order file.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "cups_server.h"
#include "fleet_sim.h"
#include "frontend/language.h"
#include "frontend/messages.h"
#include "frontend/print_messages.h"
#include "job_dialog_operator.h"
#include "message_box_answerer.h"
#include "record/record.h"
#include "session/session_messages.h"
#include "ui/control_names.h"
#include "ui/form1.h"
#include "ui/order_import_dialog.h"
#include "ui/orders_window.h"
#include "ui/printer_choice.h"

using namespace pelora;

namespace {

WorkOrder orderOf(const QString& mmsi, const QString& vessel, const QString& callSign) {
    WorkOrder order;
    order.mmsi = mmsi;
    order.job.vessel = vessel;
    order.job.callSign = callSign;
    return order;
}

// The main window on a fleet's port, with a record of its own holding @p orders, and the
// "Work orders" window opened from its menu.
struct Bench {
    explicit Bench(const QList<WorkOrder>& orders)
        : recordPath(folder.filePath(QStringLiteral("record.sqlite"))) {
        if (!Record::open(RecordLocation::file(recordPath))->addOrders(orders).isEmpty()) {
            qFatal("the record refused the test's orders");
        }
        form = std::make_unique<TForm1>(QList<PortEntry>{{QStringLiteral("Bench"), fleet.path}},
                                        RecordLocation::file(recordPath));
        form->show();
        auto* combo = form->findChild<QComboBox*>(QString::fromLatin1(control::kPortCombo));
        combo->showPopup();
        combo->hidePopup();
        combo->setCurrentIndex(combo->findData(fleet.path));
        form->findChild<QAction*>(QString::fromLatin1(control::kWorkOrdersAction))->trigger();
        window = form->findChild<OrdersWindow*>();
    }

    template <typename Control>
    Control* inWindow(const char* name) {
        return window->findChild<Control*>(QString::fromLatin1(name));
    }
    QString status() { return inWindow<QLabel>(control::kOrderStatus)->text(); }
    QPushButton* formButton(const char* name) {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    /// The record as the window reads and imports into it.
    [[nodiscard]] SessionRecord& sessionRecord() const { return *form->session().record(); }
    [[nodiscard]] std::unique_ptr<Record> record() const {
        return Record::open(RecordLocation::file(recordPath));
    }

    QTemporaryDir folder;
    QString recordPath;
    FleetSim fleet{{QStringLiteral("--trace")}};
    std::unique_ptr<TForm1> form;
    OrdersWindow* window = nullptr;
    MessageBoxAnswerer boxes;
};

// The row of @p table that lists the order of @p mmsi; -1 for none.
int rowOf(const QTableWidget* table, const QString& mmsi) {
    constexpr int kMmsiColumn = 1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, kMmsiColumn)->text() == mmsi) {
            return row;
        }
    }
    return -1;
}

// The text of a printed job, as a reader copies it from the PDF the queue kept.
QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The operator's hands at the bench: each time the window's status line changes to a text
// that @p act knows, it acts on the radios (plugs one, unplugs it, presses Stop), from within
// the run as an operator would. A run that hangs is stopped after a minute.
class Hands : public QObject {
public:
    Hands(Bench& bench, std::function<void(const QString& status)> act)
        : m_bench(bench), m_act(std::move(act)), m_deadline(60000) {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (m_deadline.hasExpired()) {
                m_bench.window->stop();
                return;
            }
            const QString now = m_bench.status();
            if (now != m_seen) {
                m_seen = now;
                m_act(now);
            }
        });
        m_poll.start(10);
    }

private:
    Bench& m_bench;
    std::function<void(const QString&)> m_act;
    QDeadlineTimer m_deadline;
    QString m_seen;
    QTimer m_poll;
};

}  // namespace

class TestOrdersWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("pelora-tests"));
        QVERIFY(useLanguage(Language::English));
    }

    // Three blank radios in a row after one Start: each order done once by its own radio,
    // with its row; the two confirmations are the only boxes; the order in large type and the
    // main window showing the radio, its buttons held, while each radio is on the line.
    void threeBlankRadiosInARow() {
        Bench bench({orderOf("431000001", "Sakura Maru", "JA1"),
                     orderOf("431000002", "Fuji Maru", "JA2"),
                     orderOf("431000003", "Asahi Maru", "JA3")});
        bench.boxes.expect(QList<QMessageBox::StandardButton>(6, QMessageBox::Yes));
        QStringList shownInLargeType;
        QStringList mainWindowRows;
        QList<qint64> printHook;
        connect(bench.window, &OrdersWindow::orderDone, this,
                [&](const WorkOrder&, qint64 row) { printHook.append(row); });
        Hands hands(bench, [&](const QString& status) {
            if (status == messages::waitingForRadio(bench.fleet.path)) {
                QVERIFY(bench.fleet.plug());
            } else if (status == messages::disconnectThisRadio()) {
                shownInLargeType.append(bench.inWindow<QLabel>(control::kOrderMmsi)->text() + u'|' +
                                        bench.inWindow<QLabel>(control::kOrderVessel)->text());
                auto* edit =
                    bench.form->findChild<QLineEdit*>(QString::fromLatin1(control::kMmsiEdit));
                QPushButton* connectButton = bench.formButton(control::kConnectButton);
                mainWindowRows.append(QStringList{connectButton->text(), edit->text(),
                                                  connectButton->isEnabled() ? "on" : "off"}
                                          .join(u'|'));
                QVERIFY(bench.fleet.unplug());
            }
        });
        bench.inWindow<QPushButton>(control::kStartButton)->click();  // returns when done

        QCOMPARE(bench.status(), messages::noOpenOrderLeft());
        QCOMPARE(bench.boxes.seen().size(), 6);
        const QStringList confirmations = {
            messages::firstConfirmation(), messages::secondConfirmation("431000001"),
            messages::firstConfirmation(), messages::secondConfirmation("431000002"),
            messages::firstConfirmation(), messages::secondConfirmation("431000003")};
        QCOMPARE(bench.boxes.texts(), confirmations);
        QCOMPARE(shownInLargeType, QStringList({"431 000 001|Sakura Maru", "431 000 002|Fuji Maru",
                                                "431 000 003|Asahi Maru"}));
        // The edit shows the MMSI as the radio's field holds it, as after a Connect.
        QCOMPARE(mainWindowRows.size(), 3);
        for (const QString& row : mainWindowRows) {
            QVERIFY2(row.startsWith(QLatin1String("Disconnect|")) && row.endsWith("|off"),
                     qPrintable(row));
        }
        QVERIFY(bench.formButton(control::kConnectButton)->isEnabled());
        QCOMPARE(bench.formButton(control::kConnectButton)->text(), QStringLiteral("Connect"));
        QCOMPARE(bench.inWindow<QProgressBar>(control::kOrderProgress)->text(),
                 QStringLiteral("3 of 3 done"));

        QCOMPARE(bench.fleet.terminate(), 0);
        QCOMPARE(bench.fleet.unpluggedRadios(),
                 QStringList({"mmsi=431000001 wc=01 ec=00 writes=2",
                              "mmsi=431000002 wc=01 ec=00 writes=2",
                              "mmsi=431000003 wc=01 ec=00 writes=2"}));
        const auto record = bench.record();
        QList<qint64> rows;
        for (const WorkOrder& order : record->orders()) {
            QCOMPARE(order.state, OrderState::Done);
            const RecordEntry entry = *record->entry(*order.setRow);
            QCOMPARE(entry.status, RecordEntry::Status::Confirmed);
            QCOMPARE(entry.mmsiRequested, order.mmsi);
            QCOMPARE(entry.job.vessel, order.job.vessel);
            rows.append(*order.setRow);
        }
        QCOMPARE(printHook, rows);
    }

    // With "Print each label", each radio's label comes out of the default printer as it is
    // done, in the order of the radios; a certificate printer that is stopped is said under
    // each outcome, and the run goes on with no box beyond the confirmations, every order done.
    void eachLabelIsPrintedAsItsRadioIsDone() {
        CupsServer cups;
        QString error;
        QVERIFY2(cups.start(&error), qPrintable(error));
        QVERIFY(cups.addLabelsAndStoppedQueues());
        PrinterChoice::choose(CertificatePage::Label, {});
        PrinterChoice::choose(CertificatePage::Certificate, QStringLiteral("stopped"));
        Bench bench({orderOf("431000001", "Sakura Maru", "JA1"),
                     orderOf("431000002", "Fuji Maru", "JA2"),
                     orderOf("431000003", "Asahi Maru", "JA3")});
        bench.inWindow<QCheckBox>(control::kPrintEachLabel)->setChecked(true);
        bench.inWindow<QCheckBox>(control::kPrintEachCertificate)->setChecked(true);
        bench.boxes.expect(QList<QMessageBox::StandardButton>(6, QMessageBox::Yes));
        QStringList outcomes;
        Hands hands(bench, [&](const QString& status) {
            if (status == messages::waitingForRadio(bench.fleet.path)) {
                QVERIFY(bench.fleet.plug());
            } else if (status == messages::disconnectThisRadio()) {
                outcomes.append(bench.inWindow<QLabel>(control::kOrderOutcome)->text());
                QVERIFY(bench.fleet.unplug());
            }
        });
        bench.inWindow<QPushButton>(control::kStartButton)->click();

        QCOMPARE(bench.status(), messages::noOpenOrderLeft());
        QCOMPARE(bench.boxes.seen().size(), 6);
        QCOMPARE(bench.record()->orderCounts().done, 3);
        QCOMPARE(outcomes.size(), 3);
        for (int job = 1; job <= 3; ++job) {
            const QString& outcome = outcomes.at(job - 1);
            QVERIFY2(outcome.contains(messages::labelPrinted(QStringLiteral("labels"), job)) &&
                         outcome.contains(messages::printerStopped(QStringLiteral("stopped"))),
                     qPrintable(outcome));
            const QString label = cups.waitForJob(QStringLiteral("labels"), job);
            QVERIFY2(!label.isEmpty(), "a label was not printed");
            QVERIFY2(pdfText(label).contains(QStringLiteral("43100000%1").arg(job)),
                     qPrintable(pdfText(label)));
        }
        QCOMPARE(cups.printedJobs(QStringLiteral("labels")).size(), 3);
        QVERIFY(cups.printedJobs(QStringLiteral("stopped")).isEmpty());
        QCOMPARE(bench.fleet.terminate(), 0);
    }

    // Where the workshop requires the MMSI typed again, it is typed for each radio, and the
    // order's own number is what the radio gets.
    void aWorkshopThatRequiresRetypeHasTheMmsiTypedForEachRadio() {
        Bench bench({orderOf("431000001", "Sakura Maru", "JA1")});
        bench.record()->requireDetails({JobRequirement::Retype});
        bench.boxes.expect({QMessageBox::Yes, QMessageBox::Yes});
        JobDialogOperator typist([](JobDialog& dialog) {
            QTest::keyClicks(
                dialog.findChild<QLineEdit*>(QString::fromLatin1(control::kMmsiAgainEdit)),
                "431000001");
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        Hands hands(bench, [&](const QString& status) {
            if (status == messages::waitingForRadio(bench.fleet.path)) {
                QVERIFY(bench.fleet.plug());
            } else if (status == messages::disconnectThisRadio()) {
                QVERIFY(bench.fleet.unplug());
            }
        });
        bench.inWindow<QPushButton>(control::kStartButton)->click();

        QCOMPARE(typist.openings(), 1);
        QCOMPARE(bench.boxes.seen().size(), 2);
        QCOMPARE(bench.record()->order(1)->state, OrderState::Done);
    }

    // Stop while the run waits for a radio ends it at once: nothing claimed, nothing asked,
    // the main window's buttons given back.
    void stopWhileWaiting() {
        Bench bench({orderOf("431000001", "Sakura Maru", "JA1")});
        Hands hands(bench, [&](const QString& status) {
            if (status == messages::waitingForRadio(bench.fleet.path)) {
                QVERIFY(!bench.formButton(control::kConnectButton)->isEnabled());
                bench.inWindow<QPushButton>(control::kStopButton)->click();
            }
        });
        bench.inWindow<QPushButton>(control::kStartButton)->click();

        QVERIFY(bench.boxes.seen().isEmpty());
        QVERIFY(bench.formButton(control::kConnectButton)->isEnabled());
        QVERIFY(bench.inWindow<QPushButton>(control::kStartButton)->isEnabled());
        QVERIFY(!bench.inWindow<QPushButton>(control::kStopButton)->isEnabled());
        const OrderCounts counts = bench.record()->orderCounts();
        QCOMPARE(counts.open, 1);
        QCOMPARE(counts.inProgress, 0);
    }

    // Stop, or either window closed, as a Set's writes begin: the whole write plan goes out,
    // the run ends without the read-back, and the order, which the radio may now hold, waits
    // for a check of that Set's row, failed; a window closed closes once the run has ended.
    void stopDuringTheWritesLetsThemAllGoOut_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Stop") << "stop";
        QTest::newRow("the orders window closed") << "close orders";
        QTest::newRow("the main window closed") << "close main";
    }
    void stopDuringTheWritesLetsThemAllGoOut() {
        QFETCH(QString, how);
        Bench bench({orderOf("431000001", "Sakura Maru", "JA1")});
        bench.boxes.expect({QMessageBox::Yes, QMessageBox::Yes});
        QWidget* closed = how == "close main" ? static_cast<QWidget*>(bench.form.get())
                                              : static_cast<QWidget*>(bench.window);
        connect(&bench.form->session(), &Session::mmsiWriteStarted, this, [&] {
            if (how == "stop") {
                bench.inWindow<QPushButton>(control::kStopButton)->click();
            } else {
                QVERIFY(!closed->close());  // not yet: the writes go out first
            }
        });
        Hands hands(bench, [&](const QString& status) {
            if (status == messages::waitingForRadio(bench.fleet.path)) {
                QVERIFY(bench.fleet.plug());
            }
        });
        bench.inWindow<QPushButton>(control::kStartButton)->click();

        QCOMPARE(bench.boxes.seen().size(), 2);
        while (bench.fleet.process.waitForReadyRead(200)) {
        }
        const QStringList received = bench.fleet.receivedLines();
        QCOMPARE(received.filter(QStringLiteral("#CEPWR")).size(), 2);
        QVERIFY(received.last().startsWith(QLatin1String("#CEPWR")));
        const auto record = bench.record();
        const WorkOrder order = *record->order(1);
        QCOMPARE(order.state, OrderState::Check);
        QCOMPARE(order.checkReason, CheckReason::Unconfirmed);
        QVERIFY(order.setRow);
        QCOMPARE(record->entry(*order.setRow)->status, RecordEntry::Status::Failed);
        QCOMPARE(bench.status(), OrdersWindow::tr("Stopped."));
        if (how == "stop") {
            QVERIFY(bench.window->isVisible());
            QVERIFY(bench.formButton(control::kConnectButton)->isEnabled());
        } else {
            QVERIFY(!closed->isVisible());
            QVERIFY(!bench.window->isVisible());
        }
    }

    // A radio that drops the write of its counter holds the order's MMSI all the same, not
    // confirmed: the order waits for a person, its whole row in the colour of an order to
    // check with why in the last column, and the next blank radio gets the next order. Reopen
    // waits for the run's end, then asks about the Set's row with No as the default: No leaves
    // the order to check, Yes opens it again, and an open order has nothing to reopen.
    void anOrderThatMayBeInARadioWaitsForAPersonsWord() {
        Bench bench({orderOf("431000001", "Sakura Maru", "JA1"),
                     orderOf("431000002", "Fuji Maru", "JA2")});
        auto* table = bench.inWindow<QTableWidget>(control::kOrderTable);
        auto* reopen = bench.inWindow<QPushButton>(control::kReopenOrderButton);
        bench.boxes.expect(QList<QMessageBox::StandardButton>(4, QMessageBox::Yes));
        int plugged = 0;
        std::optional<bool> reopenDuringRun;
        Hands hands(bench, [&](const QString& status) {
            if (status == messages::waitingForRadio(bench.fleet.path)) {
                if (plugged == 1) {
                    table->selectRow(rowOf(table, "431000001"));
                    reopenDuringRun = reopen->isEnabled();
                }
                QVERIFY(++plugged == 1 ? bench.fleet.plug({}, {"drop-write-address=0405"})
                                       : bench.fleet.plug());
            } else if (status == messages::disconnectThisRadio()) {
                QVERIFY(bench.fleet.unplug());
            }
        });
        bench.inWindow<QPushButton>(control::kStartButton)->click();

        const auto record = bench.record();
        const WorkOrder toCheck = *record->order(1);
        QCOMPARE(toCheck.state, OrderState::Check);
        QCOMPARE(toCheck.checkReason, CheckReason::Unconfirmed);
        QCOMPARE(record->order(2)->state, OrderState::Done);
        QCOMPARE(bench.status(), messages::ordersLeftToCheck(record->orderCounts()));
        QCOMPARE(bench.fleet.terminate(), 0);
        const QStringList radios = bench.fleet.unpluggedRadios();
        QCOMPARE(radios.size(), 2);
        QVERIFY2(radios.at(0).startsWith(QLatin1String("mmsi=431000001 ")), qPrintable(radios.at(0)));
        QVERIFY2(radios.at(1).startsWith(QLatin1String("mmsi=431000002 ")), qPrintable(radios.at(1)));

        constexpr int kStateColumn = 0;
        const int checkRow = rowOf(table, "431000001");
        const int doneRow = rowOf(table, "431000002");
        const int whyColumn = table->columnCount() - 1;
        QCOMPARE(table->horizontalHeaderItem(whyColumn)->text(), OrdersWindow::tr("Why"));
        QCOMPARE(table->item(checkRow, kStateColumn)->text(),
                 messages::orderState(OrderState::Check));
        QCOMPARE(table->item(checkRow, whyColumn)->text(), messages::checkReason(toCheck));
        QVERIFY(table->item(doneRow, whyColumn)->text().isEmpty());
        const QBrush checkColour = table->item(checkRow, kStateColumn)->background();
        QVERIFY(checkColour.style() != Qt::NoBrush);
        for (int column = 0; column < table->columnCount(); ++column) {
            QCOMPARE(table->item(checkRow, column)->background(), checkColour);
            QCOMPARE(table->item(doneRow, column)->background().style(), Qt::NoBrush);
        }

        QVERIFY(reopenDuringRun.has_value() && !*reopenDuringRun);
        QVERIFY(reopen->isEnabled());  // the order selected during the run, now between runs
        bench.boxes.expect({QMessageBox::No});
        reopen->click();
        QCOMPARE(bench.status(), messages::orderNotReopened(1));
        QCOMPARE(record->order(1)->state, OrderState::Check);
        bench.boxes.expect({QMessageBox::Yes});
        reopen->click();
        QCOMPARE(bench.status(), messages::orderReopened(1));
        const WorkOrder reopened = *record->order(1);
        QCOMPARE(reopened.state, OrderState::Open);
        QVERIFY(!reopened.reopenedBy.isEmpty());

        const QList<MessageBoxAnswerer::Seen> questions = bench.boxes.seen().mid(4);
        QCOMPARE(questions.size(), 2);
        for (const MessageBoxAnswerer::Seen& question : questions) {
            QCOMPARE(question.text,
                     messages::reopenQuestion(toCheck, record->entry(*toCheck.setRow)));
            QCOMPARE(question.defaultButton, QMessageBox::No);
        }
        // The selection follows the order to its new place in the list.
        const int openRow = rowOf(table, "431000001");
        QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), openRow);
        QCOMPARE(table->item(openRow, kStateColumn)->text(), messages::orderState(OrderState::Open));
        QCOMPARE(table->item(openRow, kStateColumn)->background().style(), Qt::NoBrush);
        QVERIFY(table->item(openRow, whyColumn)->text().isEmpty());
        QVERIFY(!reopen->isEnabled());
    }

    // Cancel order asks first, No the default: No leaves the order open, Yes cancels it. An
    // order that a bench claimed after the list was read is said to be in progress on it, and
    // left so.
    void cancelOrderAsksAndLeavesAnOrderInProgressAlone() {
        Bench bench({orderOf("431000001", "Sakura Maru", "JA1"),
                     orderOf("431000002", "Fuji Maru", "JA2")});
        auto* table = bench.inWindow<QTableWidget>(control::kOrderTable);
        auto* cancel = bench.inWindow<QPushButton>(control::kCancelOrderButton);
        QVERIFY(!cancel->isEnabled());  // nothing selected

        table->selectRow(rowOf(table, "431000001"));
        bench.boxes.expect({QMessageBox::No, QMessageBox::Yes});
        cancel->click();
        QCOMPARE(bench.record()->order(1)->state, OrderState::Open);
        cancel->click();
        QCOMPARE(bench.status(), messages::orderCancelled(1));
        QCOMPARE(bench.record()->order(1)->state, OrderState::Cancelled);
        QVERIFY(!cancel->isEnabled());

        table->selectRow(rowOf(table, "431000002"));
        QVERIFY(cancel->isEnabled());
        QCOMPARE(bench.record()->claimOrder()->id, 2);
        bench.boxes.expect({QMessageBox::Yes});
        cancel->click();
        const WorkOrder claimed = *bench.record()->order(2);
        QCOMPARE(claimed.state, OrderState::InProgress);
        QCOMPARE(bench.status(), messages::orderBeingProgrammed(claimed));
        QVERIFY(!cancel->isEnabled());

        const QStringList asked = {"431000001", "431000001", "431000002"};
        QCOMPARE(bench.boxes.seen().size(), asked.size());
        for (qsizetype box = 0; box < asked.size(); ++box) {
            const MessageBoxAnswerer::Seen& question = bench.boxes.seen().at(box);
            QVERIFY2(question.text.contains(asked.at(box)), qPrintable(question.text));
            QCOMPARE(question.defaultButton, QMessageBox::No);
        }
    }

    // A file with problems imports nothing and lists every problem as LINE: column: problem;
    // a good file adds its orders, which the window then lists.
    void anOrderFileIsImportedWholeOrNotAtAll() {
        Bench bench({orderOf("431000001", "Sakura Maru", "JA1")});
        const QString bad = bench.folder.filePath(QStringLiteral("bad.csv"));
        const QString good = bench.folder.filePath(QStringLiteral("good.csv"));
        for (const auto& [path, text] :
             {std::pair{bad, QByteArray("mmsi,vessel\n4310000,A\n431000002,B\n431000002,C\n")},
              std::pair{good, QByteArray("mmsi,vessel\n431000002,Fuji Maru\n")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        QStringList listed;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [&] {
            auto* problems = qobject_cast<OrderImportProblems*>(QApplication::activeModalWidget());
            if (problems && problems->isVisible()) {
                listed = problems
                             ->findChild<QPlainTextEdit*>(
                                 QString::fromLatin1(control::kImportProblemList))
                             ->toPlainText()
                             .split(u'\n');
                problems->accept();
            }
        });
        reader.start(10);

        QVERIFY(!OrderImporting::importFile(bench.form.get(), bench.sessionRecord(), bad));
        QCOMPARE(listed,
                 QStringList({"2: mmsi: The MMSI has the wrong number of digits. An MMSI has "
                              "nine digits.",
                              "4: mmsi: The same MMSI as line 3."}));
        QCOMPARE(bench.record()->orderCounts().total, 1);

        bench.boxes.expect({QMessageBox::Ok});
        QVERIFY(OrderImporting::importFile(bench.form.get(), bench.sessionRecord(), good));
        QCOMPARE(bench.boxes.texts(), QStringList{messages::ordersImported(1)});
        bench.window->reload();
        QCOMPARE(bench.inWindow<QTableWidget>(control::kOrderTable)->rowCount(), 2);
        QCOMPARE(bench.inWindow<QProgressBar>(control::kOrderProgress)->text(),
                 QStringLiteral("0 of 2 done"));
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestOrdersWindow)
#include "tst_orders_window.moc"
