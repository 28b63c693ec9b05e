#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <optional>

#include "com_port.h"
#include "link.h"
#include "mmsi_record.h"
#include "port_combo_box.h"
#include "serial_ports.h"

namespace pelora {

/// The program's one window: pick a port, connect to the radio, read its MMSI and set it.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    /// @p extraPorts are offered in the port list besides the system's own ports.
    explicit TForm1(QList<PortEntry> extraPorts = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    [[nodiscard]] Link& link() { return m_link; }
    [[nodiscard]] const MmsiRecord& record() const { return m_record; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildControls();
    void setAccessibleNames();

    // Handlers
    void ComboBox1DropDown();
    void Button1Click();
    void Button111Click();
    void Button113Click();
    bool Edit111KeyPress(QKeyEvent* event);

    // Connect and disconnect
    void ComPortSetup(const QString& portName, qint32 baudRate);
    void connectToRadio();
    void disconnectFromRadio();
    void closePort();
    void onDeviceLost(const QString& portName, const QString& reason);

    // Set
    void setMmsi();
    [[nodiscard]] bool readBackConfirms(const QByteArray& mmsiField);

    // Controls
    void onEepromAnswer(const RxFields& fields);
    void showDisconnectedState();
    [[nodiscard]] QString chosenPortName() const;

    // Message boxes
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton);
    void showError(const QString& text);
    /// Runs one operator command, one at a time, turning its errors into an error box.
    template <typename Command>
    void runCommand(Command&& command);

    QList<PortEntry> m_extraPorts;
    ComPort ComPort1;
    Link m_link;
    MmsiRecord m_record;
    bool m_commandRunning = false;
    bool m_closing = false;
    /// The data of the last answer for the MMSI field, once a Set starts to watch for it.
    std::optional<QByteArray> m_mmsiAnswerSeen;

    QLabel* Image1 = nullptr;
    QGroupBox* GroupBox11 = nullptr;
    QLabel* Label111 = nullptr;
    QLineEdit* Edit111 = nullptr;
    QPushButton* Button111 = nullptr;
    QPushButton* Button113 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    PortComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace pelora
