#include "form1.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

#include "errors.h"
#include "messages.h"
#include "mmsi_access.h"
#include "mmsi_entry.h"

namespace pelora {

namespace {

const QString kConnect = QStringLiteral("Connect");
const QString kDisconnect = QStringLiteral("Disconnect");

constexpr qint32 kWakeBaudRate = 1200;
constexpr qint32 kLinkBaudRate = 57600;
constexpr quint32 kSettleMs = 50;

// The window is laid out for Tahoma. Linux systems rarely have it registered, but Wine ships a
// free font of the same metrics (Debian's fonts-wine); without either, Qt picks a fallback.
void registerTahomaIfMissing() {
    static const bool once = [] {
        if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
            for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
                QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") +
                                                  QLatin1String(file));
            }
        }
        return true;
    }();
    Q_UNUSED(once);
}

QFont tahoma(int pixelSize, bool bold = false) {
    registerTahomaIfMissing();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

template <typename Control>
Control* place(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

}  // namespace

TForm1::TForm1(QList<PortEntry> extraPorts, QWidget* parent)
    : QWidget(parent), m_extraPorts(std::move(extraPorts)) {
    buildControls();
    m_link.setEepromAnswerHandler([this](const RxFields& fields) { onEepromAnswer(fields); });
    connect(&ComPort1, &ComPort::deviceLost, this, &TForm1::onDeviceLost);
    FormCreate();
}

TForm1::~TForm1() { closePort(); }

void TForm1::buildControls() {
    setObjectName(QStringLiteral("Form1"));
    resize(398, 234);
    setFont(tahoma(15));
    setWindowIcon(QIcon(QStringLiteral(":/pelora/icon.png")));

    Image1 = place(new QLabel(this), "Image1", {0, 1, 400, 48});
    Image1->setPixmap(QPixmap(QStringLiteral(":/pelora/banner.png")));

    GroupBox11 = place(new QGroupBox(QStringLiteral("MMSI"), this), "GroupBox11", {5, 55, 385, 110});
    Label111 = place(new QLabel(QStringLiteral("MMSI : "), GroupBox11), "Label111", {16, 24, 67, 23});
    Label111->setFont(tahoma(19));
    Edit111 = place(new QLineEdit(GroupBox11), "Edit111", {89, 21, 141, 31});
    Edit111->setFont(tahoma(19));
    Edit111->installEventFilter(this);
    Label111->setBuddy(Edit111);
    Button111 = place(new QPushButton(QStringLiteral("Set"), GroupBox11), "Button111", {260, 20, 117, 31});
    Button111->setFont(tahoma(21, true));
    Button113 = place(new QPushButton(QStringLiteral("Read"), GroupBox11), "Button113", {260, 68, 117, 30});
    Button113->setFont(tahoma(16));

    GroupBox1 = place(new QGroupBox(QStringLiteral("Serial Port"), this), "GroupBox1", {5, 171, 385, 58});
    Label1 = place(new QLabel(QStringLiteral("COM :"), GroupBox1), "Label1", {16, 26, 42, 18});
    ComboBox1 = place(new PortComboBox(GroupBox1), "ComboBox1", {64, 23, 213, 26});
    ComboBox1->setEditable(false);
    Label1->setBuddy(ComboBox1);
    Button1 = place(new QPushButton(kConnect, GroupBox1), "Button1", {291, 24, 89, 25});

    // The port group comes first; inside the MMSI group the order is Set, entry, Read.
    setTabOrder(ComboBox1, Button1);
    setTabOrder(Button1, Button111);
    setTabOrder(Button111, Edit111);
    setTabOrder(Edit111, Button113);
    setAccessibleNames();

    connect(ComboBox1, &PortComboBox::aboutToShowPopup, this, &TForm1::ComboBox1DropDown);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button111, &QPushButton::clicked, this, &TForm1::Button111Click);
    connect(Button113, &QPushButton::clicked, this, &TForm1::Button113Click);
}

void TForm1::setAccessibleNames() {
    // Buttons are named by their captions, which Qt follows as they change ("Connect",
    // "Disconnect"), so they get no fixed name. The fields' labels read "MMSI : " and "COM :":
    // label and field get a clean name, since Windows reads a field's own name and Linux screen
    // readers the name of the label it is tied to.
    const QString mmsi = QStringLiteral("MMSI");
    Label111->setAccessibleName(mmsi);
    Edit111->setAccessibleName(mmsi);
    Edit111->setAccessibleDescription(QStringLiteral("The radio's nine-digit MMSI"));
    const QString port = QStringLiteral("Serial port");
    Label1->setAccessibleName(port);
    ComboBox1->setAccessibleName(port);
    ComboBox1->setAccessibleDescription(QStringLiteral("The port the radio's cable is on"));
    Image1->setAccessibleName(QStringLiteral("PELORA MMSI Setup Tool"));
    Button1->setAccessibleDescription(QStringLiteral("Connects to the radio, or disconnects"));
    Button111->setAccessibleDescription(
        QStringLiteral("Writes the MMSI to the radio; it cannot be erased afterwards"));
    Button113->setAccessibleDescription(QStringLiteral("Reads the MMSI from the radio again"));
}

void TForm1::FormCreate() {
    setWindowTitle(messages::kTitle);
    m_record.clear();
    Edit111->setEnabled(false);
    Button111->setEnabled(false);
    Button113->setEnabled(false);
    Edit111->clear();
}

// Port list ------------------------------------------------------------------------------

void TForm1::ComboBox1DropDown() {
    ComboBox1->clear();
    try {
        for (const PortEntry& entry : GetSerialPort(m_extraPorts)) {
            ComboBox1->addItem(entry.text, entry.portName);
        }
    } catch (const PortError& error) {
        showError(error.message());
        return;
    }
    ComboBox1->setCurrentIndex(-1);
    // Long friendly names show whole.
    ComboBox1->view()->setMinimumWidth(2 * ComboBox1->width());
}

QString TForm1::chosenPortName() const { return ComboBox1->currentData().toString(); }

// Commands -------------------------------------------------------------------------------

template <typename Command>
void TForm1::runCommand(Command&& command) {
    // One command at a time: no connect inside a connect, no port closed under a read-back.
    if (m_commandRunning || m_closing) {
        return;
    }
    m_commandRunning = true;
    try {
        command();
    } catch (const PortError& error) {
        if (!m_closing) {
            showError(error.message());
        }
    } catch (const SequenceEnded&) {
        // Whoever ended it (the window closing, the device lost) has dealt with the window.
    }
    m_commandRunning = false;
}

void TForm1::Button1Click() {
    runCommand([this] {
        if (Button1->text() == kConnect) {
            connectToRadio();
        } else {
            disconnectFromRadio();
        }
    });
}

void TForm1::Button113Click() {
    runCommand([this] {
        GetMmsiInfo(m_link);
        GetMmsiInfo(m_link);
    });
}

void TForm1::Button111Click() {
    runCommand([this] { setMmsi(); });
}

// Connect and disconnect -----------------------------------------------------------------

void TForm1::ComPortSetup(const QString& portName, qint32 baudRate) {
    ComPort1.open(portName, baudRate);
    ComPort1.close();
}

void TForm1::connectToRadio() {
    const QString portName = chosenPortName();
    ComPortSetup(portName, kWakeBaudRate);
    m_link.WaitSlp(kSettleMs);
    ComPortSetup(portName, kLinkBaudRate);
    m_link.WaitSlp(kSettleMs);
    ComPort1.open(portName, kLinkBaudRate);
    m_link.attach(&ComPort1.device(), [this] { return ComPort1.driverOutputQueue(); });
    try {
        ComPort1.raiseDtrAndRts();
        m_link.WaitSlp(kSettleMs);
        if (!m_link.GotoCpMode()) {
            closePort();
            Button1->setText(kConnect);
            return;
        }
    } catch (const PortError&) {
        // Not connected: the port does not stay open under the caption "Connect".
        closePort();
        throw;
    }
    Button1->setText(kDisconnect);
    m_record.clear();
    GetMmsiInfo(m_link);
    GetMmsiInfo(m_link);
}

void TForm1::disconnectFromRadio() {
    closePort();
    showDisconnectedState();
}

void TForm1::closePort() {
    m_link.detach();
    ComPort1.close();
}

void TForm1::onDeviceLost(const QString& portName, const QString& reason) {
    m_link.detach();
    showDisconnectedState();
    // Told once, after the port's own signal has returned.
    QTimer::singleShot(0, this, [this, text = messages::deviceLost(portName, reason)] {
        if (!m_closing) {
            showError(text);
        }
    });
}

void TForm1::showDisconnectedState() {
    Button1->setText(kConnect);
    Edit111->clear();
    m_record.clear();
    Edit111->setEnabled(false);
    Button111->setEnabled(false);
    Button113->setEnabled(false);
}

// The EEPROM answer step's effect on the controls -----------------------------------------

void TForm1::onEepromAnswer(const RxFields& fields) {
    // Until CP-mode entry has succeeded nothing is asked; a stray answer (noise that passed
    // the checksum, a late answer of an earlier connection) must not enable Set.
    if (Button1->text() != kDisconnect) {
        return;
    }
    const auto answer = ApplyEepromAnswer(m_record, fields);
    if (!answer) {
        return;
    }
    if (m_mmsiAnswerSeen) {
        m_mmsiAnswerSeen = answer->data;
    }
    if (answer->kind == MmsiFieldAnswer::Kind::Blank) {
        Edit111->clear();
        Edit111->setEnabled(true);
        Button111->setEnabled(true);
        Button113->setEnabled(true);
    } else {
        Edit111->setText(QString::fromLatin1(answer->shown));
        Edit111->setEnabled(false);
        Button111->setEnabled(false);
    }
}

// Set ------------------------------------------------------------------------------------

void TForm1::setMmsi() {
    // The digits are taken once, here; answers that change the box later change nothing.
    const QString digits = Edit111->text();
    switch (CheckMmsiEntry(digits)) {
        case MmsiEntryCheck::WrongLength:
            ask(QMessageBox::Warning, messages::kWrongLength, QMessageBox::Ok, QMessageBox::Ok);
            return;
        case MmsiEntryCheck::NotANumber:
            showError(messages::notAnInteger(digits));
            return;
        case MmsiEntryCheck::OutOfRange:
            ask(QMessageBox::Warning, messages::kOutOfRange, QMessageBox::Ok, QMessageBox::Ok);
            return;
        case MmsiEntryCheck::Valid:
            break;
    }
    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    if (ask(QMessageBox::Warning, messages::kFirstConfirmation, yesNo, QMessageBox::No) !=
            QMessageBox::Yes ||
        ask(QMessageBox::Warning, messages::secondConfirmation(digits), yesNo, QMessageBox::No) !=
            QMessageBox::Yes) {
        return;
    }
    // The radio may have gone while the operator read the questions; that was reported.
    if (!m_link.isAttached()) {
        return;
    }
    const QByteArray mmsiField = MmsiFieldFor(digits);
    m_record.SMmsi_No = mmsiField;
    if (m_record.SMmsi_Old == mmsiField) {
        ask(QMessageBox::Warning, messages::kSameAsBefore, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Nothing is sent unless every write of the sequence can be sent.
    const auto plan = PlanMmsiWrite(m_record, mmsiField);
    if (const auto* unusable = std::get_if<UnusableCounter>(&plan)) {
        showError(messages::notAnInteger(QStringLiteral("$") + QString::fromLatin1(unusable->text)));
        return;
    }
    const auto& writes = std::get<MmsiWritePlan>(plan);
    SetMmsiNoSub(m_link, writes.mmsiField);
    Edit111->setEnabled(false);
    Button111->setEnabled(false);
    SetMmsiWC(m_link, m_record, writes.nextWC);
    if (writes.nextEC) {
        SetMmsiEC(m_link, m_record, *writes.nextEC);
    }
    if (readBackConfirms(writes.mmsiField)) {
        ask(QMessageBox::Information, messages::kMmsiSet, QMessageBox::Yes, QMessageBox::Yes);
    } else {
        ask(QMessageBox::Warning, messages::kMmsiNotConfirmed, QMessageBox::Ok, QMessageBox::Ok);
    }
}

bool TForm1::readBackConfirms(const QByteArray& mmsiField) {
    m_mmsiAnswerSeen = QByteArray();
    GetMmsiInfo(m_link);
    const bool confirmed = m_mmsiAnswerSeen == mmsiField;
    m_mmsiAnswerSeen.reset();
    return confirmed;
}

// Entry box ------------------------------------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit111 && event->type() == QEvent::KeyPress) {
        return Edit111KeyPress(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::Edit111KeyPress(QKeyEvent* event) {
    // Keys that type no character (arrows, Delete) and shortcuts (paste) keep their effect;
    // what enters the box without being typed is checked by Set.
    const QString typed = event->text();
    if (typed.isEmpty() || event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    return KeyCheckN(typed.front()).isNull();
}

// Message boxes --------------------------------------------------------------------------

QMessageBox::StandardButton TForm1::ask(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
    const QString caption = icon == QMessageBox::Information ? QStringLiteral("Information")
                                                             : QStringLiteral("Warning");
    QMessageBox box(icon, caption, text, buttons, this);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TForm1::showError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, this);
    box.exec();
}

// Shutdown -------------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
    // A sequence waiting now ends without sending anything more.
    m_closing = true;
    m_link.endWaits();
    closePort();
    event->accept();
}

}  // namespace pelora
