#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <optional>

#include "session/order_run.h"
#include "session/session.h"

namespace pelora {

/// "Work orders": the fleet's list and the bench's run through it on the port chosen in the
/// main window. Started, it waits for each radio, shows the order claimed for a blank one in
/// large type and asks only the Set's two confirmations; nothing else is clicked between
/// radios. Each order done may have its label and certificate printed, on the printers chosen
/// in the main window's menu; a page not printed is said and the run goes on. The run itself
/// is the session's OrderRun, as on the command line. Between runs, an order that waits for a
/// person is reopened or cancelled here, each only once the operator says so.
class OrdersWindow : public QWidget, private OrderQuestions {
    Q_OBJECT

public:
    /// Runs through the orders of @p session's record with @p session, which the main window
    /// shows; the session must have a record.
    explicit OrdersWindow(Session& session, QWidget* parent = nullptr);

    /// The port the run waits on: the main window's choice, empty for none.
    void setPortName(const QString& portName);
    /// Reads the orders again, as after an import.
    void reload();
    [[nodiscard]] bool isRunning() const { return m_run != nullptr; }
    /// Ends the run: at once between radios, once its writes are out during a Set.
    void stop();

signals:
    void runStarted();
    void runEnded();
    /// An order is done and its Set's row complete in the record: where each order's label
    /// and certificate go on.
    void orderDone(const pelora::WorkOrder& order, qint64 row);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void start();
    void showRunEvent(const OrderRunEvent& event);
    void showClaimedOrder(const std::optional<WorkOrder>& order);
    void showOutcome(const OrderRunEvent& event);
    /// Prints the pages checked of the Set in @p row and adds how it went to the outcome.
    void printPagesOf(qint64 row);
    void showRunEnd(const OrderRunEnd& end);
    void showStatus(const QString& text);
    void showOrders(const QList<WorkOrder>& orders, const OrderCounts& counts);
    void updateButtons();

    // A person's word on the order selected
    /// The order of the row selected, as the table last read it; none when no row is.
    [[nodiscard]] std::optional<WorkOrder> selectedOrder() const;
    void selectOrder(qint64 id);
    /// Opens the order selected, waiting for a check, again once the operator says that the
    /// radio of its Set does not hold its MMSI.
    void reopenSelected();
    void cancelSelected();
    /// Asked before @p order, open or to check, is cancelled.
    [[nodiscard]] static QString cancelQuestion(const WorkOrder& order);

    // The questions of each order's Set
    bool confirm(const Question& question) override;
    std::optional<QString> retypedMmsi() override;

    Session& m_session;
    SessionRecord& m_record;
    /// Whether this login may reopen and cancel orders, as the record's owner.
    bool m_mayManageOrders = false;
    /// The orders in the table, row for row.
    QList<WorkOrder> m_orders;
    QString m_portName;
    OrderRun* m_run = nullptr;
    /// The order the radio on the line is being set to.
    std::optional<WorkOrder> m_claimed;
    /// A close that came during a run: the window closes once the run has ended.
    bool m_closeWhenRunEnds = false;

    QTableWidget* m_table = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_port = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_mmsi = nullptr;
    QLabel* m_vessel = nullptr;
    QLabel* m_callSign = nullptr;
    QLabel* m_outcome = nullptr;
    QCheckBox* m_printLabels = nullptr;
    QCheckBox* m_printCertificates = nullptr;
    QPushButton* m_reopen = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
};

/// @p mmsi in groups of three, as it is read aloud and checked against a licence.
[[nodiscard]] QString inGroupsOfThree(const QString& mmsi);

}  // namespace pelora
