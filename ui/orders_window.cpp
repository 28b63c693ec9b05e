/*
 * Shows the record's work orders and runs through them radio by radio on one port. start() puts an
 * OrderRun on its own stack and stays in it until the run ends; meanwhile the run reports through
 * showRunEvent() and asks through confirm() and retypedMmsi(). m_run points to that run only while
 * it lasts, and the buttons and closing depend on whether one is under way. m_orders mirrors the
 * table row for row, so both change together in showOrders(). Reopening and cancelling read the
 * order afresh from the record before they ask.
 */
#include "ui/orders_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "frontend/messages.h"
#include "session/session_messages.h"
#include "ui/control_names.h"
#include "ui/job_dialog.h"
#include "ui/message_boxes.h"
#include "ui/printer_choice.h"

namespace pelora {

namespace {

// The order in front of the operator is read from across the bench.
constexpr int kMmsiPixels = 40;
constexpr int kDetailPixels = 26;

// Dark red, as the main window's warnings.
const QColor kWarningColour(0xB0, 0x00, 0x20);
// An order that waits for a person stands out of the list as a whole row: light amber under
// black text, which reads well in any theme and is not the red of an outcome.
const QColor kCheckBackground(0xFF, 0xD5, 0x80);
const QColor kCheckText(Qt::black);

// The table's columns: state, MMSI, vessel, call sign, radio serial, row, and last why an order
// waits for a check, read out with its row.
constexpr int kWhyColumn = 6;
// Must match the header labels in buildControls() and the fields listed in showOrders(); the
// column of the reason stays the last, as only the last one stretches.
constexpr int kColumnCount = 7;

template <typename Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLabel* largeLabel(QWidget* parent, const char* name, int pixels, bool bold) {
    QLabel* label = named(plainLabel({}, parent), name);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Leaves out Qt::ItemIsEditable, so a cell can be selected but not changed. The table owns the
// item once setItem() has taken it.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

// Cuts the text from the left: 431234567 is cut at 0, 3 and 6 and joined to "431 234 567". A
// length that three does not divide leaves a short last group, so 4312 gives "431 2"; an empty
// text stays empty.
QString inGroupsOfThree(const QString& mmsi) {
    QStringList groups;
    for (qsizetype at = 0; at < mmsi.size(); at += 3) {
        groups.append(mmsi.mid(at, 3));
    }
    return groups.join(u' ');
}

// The session must already have a record, as its pointer is dereferenced here. The order of the
// calls matters: setPortName() and reload() reach updateButtons(), which needs the controls and
// m_mayManageOrders.
OrdersWindow::OrdersWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_record(*session.record()) {
    setObjectName(QString::fromLatin1(control::kOrdersWindow));
    setWindowTitle(tr("Work orders"));
    m_mayManageOrders = m_record.mayManageOrders();
    buildControls();
    setPortName({});
    reload();
    resize(720, 560);
}

void OrdersWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    m_table = named(new QTableWidget(0, kColumnCount, this), control::kOrderTable);
    m_table->setHorizontalHeaderLabels({tr("State"), tr("MMSI"), tr("Vessel"), tr("Call sign"),
                                        tr("Radio serial"), tr("Row"), tr("Why")});
    m_table->setAccessibleName(tr("Work orders"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // selectedOrder() looks at the first selected row only, so there must not be a second.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons instead of walking through its cells.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);

    auto* orderButtons = new QHBoxLayout;
    orderButtons->addStretch(1);
    m_reopen = named(new QPushButton(tr("Reopen"), this), control::kReopenOrderButton);
    m_reopen->setAccessibleDescription(
        tr("Opens the selected order, which waits for a check, again for any radio, once you "
           "say that the radio of its Set does not hold its MMSI"));
    m_cancel = named(new QPushButton(tr("Cancel order"), this), control::kCancelOrderButton);
    m_cancel->setAccessibleDescription(
        tr("Cancels the selected order, open or waiting for a check: no radio gets it"));
    orderButtons->addWidget(m_reopen);
    orderButtons->addWidget(m_cancel);
    layout->addLayout(orderButtons);

    m_progress = named(new QProgressBar(this), control::kOrderProgress);
    m_progress->setAccessibleName(tr("Orders done"));
    layout->addWidget(m_progress);

    m_status = named(plainLabel({}, this), control::kOrderStatus);
    m_status->setAccessibleName(tr("Order status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_mmsi = largeLabel(this, control::kOrderMmsi, kMmsiPixels, true);
    m_mmsi->setAccessibleName(tr("MMSI of the order"));
    m_vessel = largeLabel(this, control::kOrderVessel, kDetailPixels, false);
    m_vessel->setAccessibleName(tr("Vessel of the order"));
    m_callSign = largeLabel(this, control::kOrderCallSign, kDetailPixels, false);
    m_callSign->setAccessibleName(tr("Call sign of the order"));
    for (QLabel* large : {m_mmsi, m_vessel, m_callSign}) {
        large->setAlignment(Qt::AlignCenter);
        layout->addWidget(large);
    }

    m_outcome = named(plainLabel({}, this), control::kOrderOutcome);
    m_outcome->setAccessibleName(tr("Order outcome"));
    m_outcome->setWordWrap(true);
    layout->addWidget(m_outcome);

    auto* buttons = new QHBoxLayout;
    m_port = named(plainLabel({}, this), control::kOrderPort);
    m_port->setAccessibleName(tr("Port of the run"));
    buttons->addWidget(m_port, 1);
    m_printLabels = named(new QCheckBox(tr("Print each label"), this), control::kPrintEachLabel);
    m_printLabels->setAccessibleDescription(
        tr("Prints the label of each radio done on the printer for labels"));
    m_printCertificates = named(new QCheckBox(tr("Print each certificate"), this),
                                control::kPrintEachCertificate);
    m_printCertificates->setAccessibleDescription(
        tr("Prints the certificate of each radio done on the printer for certificates"));
    buttons->addWidget(m_printLabels);
    buttons->addWidget(m_printCertificates);
    m_start = named(new QPushButton(tr("Start"), this), control::kStartButton);
    m_start->setAccessibleDescription(
        tr("Programs the open orders radio after radio on this port"));
    m_stop = named(new QPushButton(tr("Stop"), this), control::kStopButton);
    m_stop->setAccessibleDescription(
        tr("Ends the run; a Set under way ends once its writes are out"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    layout->addLayout(buttons);

    setTabOrder(m_table, m_reopen);
    setTabOrder(m_reopen, m_cancel);
    setTabOrder(m_cancel, m_printLabels);
    setTabOrder(m_printLabels, m_printCertificates);
    setTabOrder(m_printCertificates, m_start);
    setTabOrder(m_start, m_stop);
    connect(m_start, &QPushButton::clicked, this, &OrdersWindow::start);
    connect(m_stop, &QPushButton::clicked, this, &OrdersWindow::stop);
    connect(m_reopen, &QPushButton::clicked, this, &OrdersWindow::reopenSelected);
    connect(m_cancel, &QPushButton::clicked, this, &OrdersWindow::cancelSelected);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &OrdersWindow::updateButtons);
    // A reason wrapped for one width is wrapped again for the next.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == kWhyColumn) {
            m_table->resizeRowsToContents();
        }
    });
}

// An empty name means no port: the label says so and Start stays disabled until a name is set.
void OrdersWindow::setPortName(const QString& portName) {
    m_portName = portName;
    m_port->setText(portName.isEmpty() ? tr("No port chosen in the main window")
                                       : tr("Port: %1").arg(portName));
    updateButtons();
}

// Sets the four buttons anew from the run, the port and the selection. An open order can be
// cancelled, one waiting for a check can be reopened or cancelled, and with no selection, another
// state or a run under way neither is enabled.
void OrdersWindow::updateButtons() {
    m_start->setEnabled(!isRunning() && !m_portName.isEmpty());
    m_stop->setEnabled(isRunning());
    // A run's orders change under it: a person's word waits until it has ended.
    const std::optional<WorkOrder> selected = isRunning() ? std::nullopt : selectedOrder();
    const auto selectedIs = [&selected](std::initializer_list<OrderState> states) {
        return selected && std::ranges::find(states, selected->state) != states.end();
    };
    // Reopening and cancelling are the record owner's: a bench's login is not offered them.
    m_reopen->setVisible(m_mayManageOrders);
    m_cancel->setVisible(m_mayManageOrders);
    m_reopen->setEnabled(selectedIs({OrderState::Check}));
    m_cancel->setEnabled(selectedIs({OrderState::Open, OrderState::Check}));
}

// Both reads happen before showOrders() is entered: if either throws, the table and m_orders keep
// the last good list and the status line tells the problem. A reload that succeeds leaves the
// status line alone.
void OrdersWindow::reload() {
    try {
        showOrders(m_record.orders(), m_record.orderCounts());
    } catch (const RecordError& error) {
        showStatus(messages::recordProblem(error));
    }
}

void OrdersWindow::showOrders(const QList<WorkOrder>& orders, const OrderCounts& counts) {
    // The rows come in the order of their states: the selection follows its order, not its row.
    const std::optional<WorkOrder> selected = selectedOrder();
    // A row number is an index into m_orders, so the list and the table are replaced together.
    // Removing rows may already signal a change of selection; selectedOrder() checks the row
    // against the new list.
    m_orders = orders;
    m_table->setRowCount(static_cast<int>(orders.size()));
    for (int row = 0; row < orders.size(); ++row) {
        const WorkOrder& order = orders.at(row);
        const bool toCheck = order.state == OrderState::Check;
        const QString why = toCheck ? messages::checkReason(order) : QString();
        const QStringList fields = {messages::orderState(order.state),
                                    order.mmsi,
                                    order.job.vessel,
                                    order.job.callSign,
                                    order.job.radioSerial,
                                    order.setRow ? QString::number(*order.setRow) : QString(),
                                    why};
        for (int column = 0; column < fields.size(); ++column) {
            QTableWidgetItem* item = cell(fields.at(column));
            if (toCheck) {
                item->setBackground(kCheckBackground);
                item->setForeground(kCheckText);
                item->setToolTip(why);
            }
            m_table->setItem(row, column, item);
        }
    }
    // The reason fills what the other columns leave, wrapped in as many lines as it needs.
    for (int column = 0; column < kWhyColumn; ++column) {
        m_table->resizeColumnToContents(column);
    }
    m_table->resizeRowsToContents();
    if (selected) {
        selectOrder(selected->id);
    }
    // Called even when the selection stays on the same row: the state of its order may have
    // changed, and then no signal comes.
    updateButtons();
    // A range of 0 to 0 would turn the bar into a busy indicator, so with no orders it is 0 to 1.
    // With 5 of 12 done the range is 0 to 12 and the value 5.
    m_progress->setRange(0, std::max(counts.total, 1));
    m_progress->setValue(counts.done);
    m_progress->setFormat(messages::ordersDoneOfAll(counts));
}

void OrdersWindow::showStatus(const QString& text) {
    m_status->setText(text);
    // The name says what the line is; its description what it says now.
    m_status->setAccessibleDescription(text);
}

// A person's word on the order selected -----------------------------------------------------

QString OrdersWindow::cancelQuestion(const WorkOrder& order) {
    // One arg() call with three texts replaces the markers in a single pass, so a vessel name that
    // holds %1 is shown as it is. The id is made a text first because this form takes strings.
    QString question = tr("Cancel the order %1 of the MMSI %2 for \"%3\"? No radio will be "
                          "programmed with it.")
                           .arg(QString::number(order.id), order.mmsi, order.job.vessel);
    if (order.state == OrderState::Check) {
        question += QStringLiteral("\r\n") +
                    tr("It waits for a check: %1.").arg(messages::checkReason(order));
    }
    return question;
}

// Returns a copy, which stays valid when m_orders is replaced. Nothing comes back when no row is
// selected or the row lies past the end of the list.
std::optional<WorkOrder> OrdersWindow::selectedOrder() const {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_orders.size()) {
        return std::nullopt;
    }
    return m_orders.at(rows.first().row());
}

// The id finds the order wherever it now stands: found third in m_orders, it is at row 2. An id no
// longer in the list clears the selection, so that Reopen and Cancel do not act on an order that
// took its row.
void OrdersWindow::selectOrder(qint64 id) {
    const auto found = std::ranges::find(m_orders, id, &WorkOrder::id);
    if (found == m_orders.end()) {
        m_table->clearSelection();
        return;
    }
    m_table->selectRow(static_cast<int>(found - m_orders.begin()));
}

// Opens an order that waits for a check again after a Yes. Only the id is carried over from the
// list; the steps after it go by what the record says, and each way out but the first return
// leaves a text in the status line and reloads the list.
void OrdersWindow::reopenSelected() {
    const std::optional<WorkOrder> selected = selectedOrder();
    if (!selected || isRunning()) {
        return;
    }
    const qint64 id = selected->id;
    try {
        // The question is about the order as the record holds it now, not as the list last
        // showed it: another bench may have reopened, cancelled or confirmed it meanwhile.
        const std::optional<WorkOrder> order = m_record.order(id);
        if (!order) {
            showStatus(messages::noSuchOrder(id));
        } else if (order->state != OrderState::Check) {
            showStatus(messages::orderNotToCheck(id, order->state));
        } else {
            const std::optional<RecordEntry> attempt =
                order->setRow ? m_record.certificateRow(*order->setRow).entry : std::nullopt;
            // Whether the radio of that Set holds the number is only a person's to say.
            const bool reopen =
                showMessageBox(this, QMessageBox::Warning, QCoreApplication::applicationName(),
                               messages::reopenQuestion(*order, attempt),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
            if (!reopen) {
                showStatus(messages::orderNotReopened(id));
            } else {
                // The order may change while the box is open, so the message is made from the
                // result of this call and from the order read once more.
                const OrderReopen result = m_record.reopenOrder(id);
                showStatus(messages::reopenOutcome(id, result, m_record.order(id)));
            }
        }
    } catch (const RecordError& error) {
        // A bench login on a server, among others: reopening is the record owner's.
        showStatus(messages::recordProblem(error));
    }
    reload();
}

// Follows reopenSelected(), but does not look at the state before asking: the result of
// cancelOrder() tells what became of the order. A No leaves the status line as it was.
void OrdersWindow::cancelSelected() {
    const std::optional<WorkOrder> selected = selectedOrder();
    if (!selected || isRunning()) {
        return;
    }
    const qint64 id = selected->id;
    try {
        const std::optional<WorkOrder> order = m_record.order(id);
        if (!order) {
            showStatus(messages::noSuchOrder(id));
        } else if (showMessageBox(this, QMessageBox::Question,
                                  QCoreApplication::applicationName(), cancelQuestion(*order),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes) {
            const OrderCancel result = m_record.cancelOrder(id);
            showStatus(messages::cancelOutcome(id, result, m_record.order(id)));
        }
    } catch (const RecordError& error) {
        // A bench login on a server, among others: cancelling is the record owner's.
        showStatus(messages::recordProblem(error));
    }
    reload();
}

// The run ----------------------------------------------------------------------------------

void OrdersWindow::start() {
    // Runs the orders and returns only when the run has ended. Nothing starts while another run is
    // under way, no port is set or the session is connecting or busy.
    const ConnectionState state = m_session.state();
    if (isRunning() || m_portName.isEmpty() || state == ConnectionState::Connecting ||
        state == ConnectionState::Busy) {
        return;  // the main window's own command goes first
    }
    // The run reads each radio itself: one the main window connected to is let go first.
    m_session.disconnectFromRadio();
    m_outcome->clear();
    OrderRun run(m_session, m_portName,
                 [this](const OrderRunEvent& event) { showRunEvent(event); });
    {
        // The run is a local object: the rollback puts m_run back when the scope ends, by an
        // exception too, so stop() does not reach a run that is gone. It is set before
        // updateButtons() and runStarted(), which must find the run under way.
        const QScopedValueRollback<OrderRun*> running(m_run, &run);
        updateButtons();
        emit runStarted();
        const OrderRunEnd end = run.run(*this);
        // Emptied however the run ended, and before showRunEnd(), whose error box would otherwise
        // stand over the details of a finished order.
        showClaimedOrder(std::nullopt);
        showRunEnd(end);
    }
    updateButtons();
    reload();
    emit runEnded();
    // Reads the wish to close and clears it in one step, so a later run does not close the window.
    // close() comes after the run's scope, so closeEvent() accepts it this time.
    if (std::exchange(m_closeWhenRunEnds, false)) {
        close();
    }
}

void OrdersWindow::stop() {
    // Only asks the run to end; start() tidies up once it has. With no run there is nothing to do.
    if (m_run) {
        m_run->stop();
    }
}

void OrdersWindow::showRunEvent(const OrderRunEvent& event) {
    using Kind = OrderRunEvent::Kind;
    // Two lines share the work: the status line says what the run is doing or waiting for, the
    // outcome line what became of a radio or its order. The kinds that read event.order or
    // event.set need it filled in.
    switch (event.kind) {
        case Kind::Waiting:
            showStatus(messages::waitingForRadio(event.portName));
            return;
        case Kind::WaitingOnOthers:
            showStatus(messages::waitingOnOtherBenches(event.counts.inProgress));
            return;
        case Kind::PortMissing:
            showStatus(messages::waitingForPort(event.portName, event.reason));
            return;
        case Kind::RadioFound:
            m_outcome->clear();
            showStatus(messages::radioFoundShort(event.mmsi));
            return;
        case Kind::OrderClaimed:
            showStatus(messages::orderClaimed(*event.order, event.position, event.total));
            // retypedMmsi() takes the MMSI to compare with from the order kept here, so it must be
            // set before the Set asks.
            showClaimedOrder(event.order);
            reload();
            return;
        case Kind::OrderDone:
        case Kind::OrderOpenAgain:
        case Kind::OrderToCheck:
            showOutcome(event);
            return;
        case Kind::OrderLost:
            m_outcome->setText(messages::orderLost(*event.order));
            reload();
            return;
        case Kind::ConfirmedLater:
            m_outcome->setPalette(palette());
            m_outcome->setText(messages::orderConfirmedLater(*event.order, event.row));
            m_outcome->setAccessibleDescription(m_outcome->text());
            reload();
            // Counts as an order done now: it is announced and its pages are printed, as in
            // showOutcome().
            emit orderDone(*event.order, event.row);
            printPagesOf(event.row);
            return;
        case Kind::CheckLeftAlone:
            m_outcome->setText(messages::checkLeftAlone(*event.order));
            return;
        case Kind::AlreadyDone:
            m_outcome->setText(messages::alreadyDoneFor(event.order->job.vessel));
            return;
        case Kind::OtherMmsi:
            m_outcome->setText(messages::holdsAnotherMmsi(event.mmsi));
            return;
        case Kind::NothingToClaim:
            m_outcome->setText(messages::nothingToClaim(event.counts.inProgress));
            return;
        case Kind::DisconnectRadio:
            showStatus(messages::disconnectThisRadio());
            return;
        case Kind::RadioGone:
            showClaimedOrder(std::nullopt);
            showStatus(messages::radioGone());
            return;
    }
}

void OrdersWindow::showClaimedOrder(const std::optional<WorkOrder>& order) {
    m_claimed = order;
    m_mmsi->setText(order ? inGroupsOfThree(order->mmsi) : QString());
    m_vessel->setText(order ? order->job.vessel : QString());
    m_callSign->setText(order ? order->job.callSign : QString());
    for (QLabel* large : {m_mmsi, m_vessel, m_callSign}) {
        large->setAccessibleDescription(large->text());
    }
}

void OrdersWindow::showOutcome(const OrderRunEvent& event) {
    // Serves the three kinds that showRunEvent() passes on, each with its order and the result of
    // its Set; a done order also needs set.recordRow.
    const SetResult& set = *event.set;
    QString outcome = messages::setOutcome(set);
    if (const auto notRecorded = messages::setOutcomeNotRecorded(set)) {
        outcome += QStringLiteral("\n") + *notRecorded;
    }
    // An order that comes as done but was not completed is told in the warning colour, is not
    // announced and prints nothing.
    const bool done = event.kind == OrderRunEvent::Kind::OrderDone && !event.notCompleted;
    QPalette palette = this->palette();
    if (!done) {
        palette.setColor(QPalette::WindowText, kWarningColour);
    }
    m_outcome->setPalette(palette);
    switch (event.kind) {
        case OrderRunEvent::Kind::OrderDone:
            m_outcome->setText(
                outcome + QStringLiteral("\n") +
                (event.notCompleted ? messages::orderNotCompleted(*event.order, *set.recordRow)
                                    : messages::orderDone(*event.order, *set.recordRow)));
            break;
        case OrderRunEvent::Kind::OrderToCheck:
            m_outcome->setText(messages::orderToCheck(*event.order, outcome));
            break;
        default:
            m_outcome->setText(messages::orderOpenAgain(*event.order, outcome));
            break;
    }
    m_outcome->setAccessibleDescription(m_outcome->text());
    reload();
    // Comes last, because printPagesOf() adds its lines to the outcome text set above.
    if (done) {
        emit orderDone(*event.order, *set.recordRow);
        printPagesOf(*set.recordRow);
    }
}

void OrdersWindow::printPagesOf(qint64 row) {
    // Prints what the two check boxes ask for, the label first. With neither ticked the outcome is
    // left as it is.
    QList<CertificatePage> pages;
    if (m_printLabels->isChecked()) {
        pages.append(CertificatePage::Label);
    }
    if (m_printCertificates->isChecked()) {
        pages.append(CertificatePage::Certificate);
    }
    if (pages.isEmpty()) {
        return;
    }
    // Said under the outcome, never in a box: the order stays done, and the run goes on to
    // the next radio without a click.
    QStringList said;
    const CertificateRow found = m_record.certificateRow(row);
    // A row without an entry counts as not printed: the record's problem is said instead of the
    // pages' messages.
    bool allPrinted = found.entry.has_value();
    if (found.entry) {
        for (const CertificatePage page : pages) {
            const PrintedPage printed = PrinterChoice::print(*found.entry, page);
            // print() has already run when this is worked out, so a label that fails does not keep
            // the certificate from being tried.
            allPrinted = allPrinted && !printed.problem;
            said.append(printedPageMessage(page, printed));
        }
    } else {
        said.append(found.problem);
    }
    if (!allPrinted) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, kWarningColour);
        m_outcome->setPalette(palette);
    }
    m_outcome->setText(m_outcome->text() + QStringLiteral("\n") + said.join(u'\n'));
    m_outcome->setAccessibleDescription(m_outcome->text());
}

void OrdersWindow::showRunEnd(const OrderRunEnd& end) {
    // RecordFailed leaves the switch and is told twice, in the status line, which stays, and in a
    // box; it must come with end.recordError. The other two ends return with a status text alone.
    switch (end.kind) {
        case OrderRunEnd::Kind::NoOrderLeft:
            showStatus(end.counts.check > 0 ? messages::ordersLeftToCheck(end.counts)
                                            : messages::noOpenOrderLeft());
            return;
        case OrderRunEnd::Kind::Stopped:
            showStatus(tr("Stopped."));
            return;
        case OrderRunEnd::Kind::RecordFailed:
            break;
    }
    const QString problem = messages::recordProblem(*end.recordError);
    showStatus(problem);
    showMessageBox(this, QMessageBox::Critical, QCoreApplication::applicationName(), problem);
}

// The questions of each order's Set ---------------------------------------------------------

bool OrdersWindow::confirm(const Question& question) {
    return askSetQuestion(this, question.text);
}

std::optional<QString> OrdersWindow::retypedMmsi() {
    if (!m_claimed) {
        return std::nullopt;
    }
    // The order's details are shown as imported; only the MMSI is typed.
    JobDialog dialog(m_claimed->mmsi, JobRequest{{JobRequirement::Retype}}, m_claimed->job, this);
    // Accepted means that the entry equalled the order's MMSI, so what is returned is that number
    // typed by hand. Retype alone is asked for, so no detail has to be filled in, and nothing but
    // the MMSI is read from the answer.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.answer().retypedMmsi;
}

// Closing ------------------------------------------------------------------------------------

void OrdersWindow::closeEvent(QCloseEvent* event) {
    // start() still has to use this window after the run returns, so the close is put off: the
    // event is ignored, and start() calls close() again later.
    if (isRunning()) {
        // The run is below this call: the window closes once it has ended, at once between
        // radios and once a Set's writes are out.
        m_closeWhenRunEnds = true;
        stop();
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace pelora
