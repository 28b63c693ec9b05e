#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>

#include <memory>

#include "frontend/mmsi_note.h"
#include "ports/serial_ports.h"
#include "session/session.h"
#include "ui/orders_window.h"
#include "ui/port_combo_box.h"
#include "ui/record_window.h"

namespace pelora {

/// The program's one window: pick a port, connect to the radio, read its MMSI and set it.
/// The commands themselves are the session's; the window shows their state and asks the
/// operator the Set's questions.
class TForm1 : public QWidget, private SetQuestions {
    Q_OBJECT

public:
    /// @p extraPorts are offered in the port list besides the system's own ports. Connects
    /// and Sets are entered in the record at @p recordLocation; off, the title says so.
    explicit TForm1(QList<PortEntry> extraPorts = {},
                    const RecordLocation& recordLocation = RecordLocation::off(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    [[nodiscard]] Session& session() { return m_session; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildMenuBar();
    void buildControls(QWidget* body);
    void setAccessibleNames();

    // Menu
    void showRecord();
    void saveCertificateOfLastSet();
    void showAbout();
    void importOrders();
    void showOrdersWindow();
    /// The main window's own controls are held while a run through the orders uses the radio.
    void holdForOrders(bool held);

    // Handlers
    void ComboBox1DropDown();
    void describeChosenPort();
    void rememberChosenAdapter();
    void Button1Click();
    void Button111Click();
    void Button113Click();
    bool Edit111KeyPress(QKeyEvent* event);

    // The session's news
    void onStateChanged(ConnectionState state);
    void onMmsiFieldAnswered(const MmsiFieldAnswer& answer);
    void onMmsiWriteStarted();
    void onDeviceLost(const QString& portName, const QString& reason);
    void showDisconnectedState();
    /// The desktop asks before it logs out or shuts down.
    void refuseLogoutDuringWrites(QSessionManager& manager);

    // The line under the entry box
    void describeEntry();
    void showNote(const MmsiNote& note);
    [[nodiscard]] static QString entryDescription();

    void connectToRadio();
    void setMmsi();
    void showSetResult(const SetResult& result);
    /// A port that failed gets an error box; other failures were told as they happened.
    void showFailure(const CommandFailure& failure);
    /// A command that could not be entered in the record is warned about after its own boxes.
    void warnNotRecorded(const std::optional<RecordError>& error);
    [[nodiscard]] QString chosenPortName() const;

    // The job of a Set
    std::optional<JobAnswer> askJob(const JobRequest& request) override;
    /// Whether the record requires the MMSI typed again, as far as it can be read now.
    [[nodiscard]] bool recordRequiresRetype();
    void showAskForJob();

    // Message boxes
    bool confirm(const Question& question) override;
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton);
    void warn(const QString& text);
    void showError(const QString& text);

    QList<PortEntry> m_extraPorts;
    QList<PortEntry> m_listedPorts;  // the entries of the port list, with their adapters
    RecordLocation m_recordLocation;
    Session m_session;
    QPointer<RecordWindow> m_recordWindow;
    QPointer<OrdersWindow> m_ordersWindow;
    QAction* m_askForJob = nullptr;
    /// Enabled once a Set of this run is confirmed by the read-back and entered in the record.
    QAction* m_certificateOfLastSet = nullptr;
    std::optional<qint64> m_lastConfirmedRow;
    /// The vessel, call sign and licence of the last job of this run: a second radio for the
    /// same vessel is common. Never the MMSI typed again.
    JobDetails m_lastJob;
    bool m_closing = false;
    /// A close that came while a Set's writes went out: the window closes once the Set ends.
    bool m_closeWhenSetEnds = false;

    QMenuBar* m_menuBar = nullptr;
    /// The controls below the menu bar.
    QWidget* m_body = nullptr;
    QLabel* m_banner = nullptr;
    QGroupBox* m_mmsiGroup = nullptr;
    QLabel* m_mmsiLabel = nullptr;
    QLineEdit* m_mmsiEdit = nullptr;
    QLabel* m_mmsiNote = nullptr;
    QPushButton* m_setButton = nullptr;
    QPushButton* m_readButton = nullptr;
    QGroupBox* m_portGroup = nullptr;
    QLabel* m_portLabel = nullptr;
    PortComboBox* m_portCombo = nullptr;
    QPushButton* m_connectButton = nullptr;
};

/// Asked to end from outside (SIGTERM, SIGHUP, Ctrl-C), the program ends as when the desktop
/// quits it: each window is asked to close, and the main window waits for a Set's writes.
void quitOnEndRequest();

}  // namespace pelora
