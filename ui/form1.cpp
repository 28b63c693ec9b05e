#include "ui/form1.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>

#include <utility>

#include "frontend/end_request.h"
#include "frontend/messages.h"
#include "ports/port_choice.h"
#include "protocol/errors.h"
#include "radio/mmsi_entry.h"
#include "record/this_machine.h"
#include "session/session_messages.h"
#include "ui/bench_help.h"
#include "ui/certificate_saving.h"
#include "ui/control_names.h"
#include "ui/job_dialog.h"
#include "ui/message_boxes.h"
#include "ui/mmsi_keys.h"
#include "ui/order_import_dialog.h"
#include "ui/printer_choice.h"

namespace pelora {

namespace {

// The window's controls below the menu bar, as the product lays them out.
constexpr int kBodyWidth = 398;
constexpr int kBodyHeight = 234;

const QString kAskForJobSetting = QStringLiteral("askForJob");

// The controls' captions are the product's own and read the same in every language, as the
// product's documents give them; what the window says to the operator is translated.
const QString kConnect = QStringLiteral("Connect");
const QString kDisconnect = QStringLiteral("Disconnect");

// Dark red: readable on the window's grey, and apart from the black of the other texts.
const QColor kWarningColour(0xB0, 0x00, 0x20);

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

TForm1::TForm1(QList<PortEntry> extraPorts, const RecordLocation& recordLocation,
               QWidget* parent)
    : QWidget(parent),
      m_extraPorts(std::move(extraPorts)),
      m_recordLocation(recordLocation) {
    m_session.recordEventsIn(recordLocation);
    setObjectName(QString::fromLatin1(control::kForm));
    setFont(tahoma(15));
    setWindowIcon(QIcon(QStringLiteral(":/pelora/icon.png")));
    buildMenuBar();
    // The controls keep their places below the menu bar; the window grows by its height.
    m_body = new QWidget(this);
    m_body->setGeometry(0, m_menuBar->height(), kBodyWidth, kBodyHeight);
    buildControls(m_body);
    resize(kBodyWidth, m_menuBar->height() + kBodyHeight);
    connect(&m_session, &Session::stateChanged, this, &TForm1::onStateChanged);
    connect(&m_session, &Session::mmsiFieldAnswered, this, &TForm1::onMmsiFieldAnswered);
    connect(&m_session, &Session::mmsiWriteStarted, this, &TForm1::onMmsiWriteStarted);
    connect(&m_session, &Session::deviceLost, this, &TForm1::onDeviceLost);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::refuseLogoutDuringWrites);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::buildMenuBar() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QString::fromLatin1(control::kMenuBar));
    QMenu* recordMenu = m_menuBar->addMenu(tr("&Record"));
    QAction* showRecord = recordMenu->addAction(tr("&Show record…"));
    showRecord->setObjectName(QString::fromLatin1(control::kShowRecordAction));
    showRecord->setEnabled(m_session.record() != nullptr);
    connect(showRecord, &QAction::triggered, this, &TForm1::showRecord);
    // Off by default: the Set of the product goes from the entry checks to its confirmations.
    m_askForJob = recordMenu->addAction(tr("Ask for the job before each Set"));
    m_askForJob->setObjectName(QString::fromLatin1(control::kAskForJobAction));
    m_askForJob->setCheckable(true);
    m_askForJob->setChecked(QSettings().value(kAskForJobSetting, false).toBool());
    connect(m_askForJob, &QAction::toggled, this, [this](bool on) {
        if (m_askForJob->isEnabled()) {
            QSettings().setValue(kAskForJobSetting, on);
        }
    });
    connect(recordMenu, &QMenu::aboutToShow, this, &TForm1::showAskForJob);
    m_certificateOfLastSet = recordMenu->addAction(tr("Certificate of the last Set…"));
    m_certificateOfLastSet->setObjectName(
        QString::fromLatin1(control::kCertificateOfLastSetAction));
    m_certificateOfLastSet->setEnabled(false);
    connect(m_certificateOfLastSet, &QAction::triggered, this, &TForm1::saveCertificateOfLastSet);
    QMenu* ordersMenu = m_menuBar->addMenu(tr("&Orders"));
    QAction* importOrders = ordersMenu->addAction(tr("Import orders…"));
    importOrders->setObjectName(QString::fromLatin1(control::kImportOrdersAction));
    importOrders->setEnabled(m_session.record() != nullptr);
    connect(importOrders, &QAction::triggered, this, &TForm1::importOrders);
    QAction* workOrders = ordersMenu->addAction(tr("Work through orders…"));
    workOrders->setObjectName(QString::fromLatin1(control::kWorkOrdersAction));
    workOrders->setEnabled(m_session.record() != nullptr);
    connect(workOrders, &QAction::triggered, this, &TForm1::showOrdersWindow);
    // Where the loop's pages and those printed from the record view go.
    ordersMenu->addSeparator();
    QAction* labelPrinter = ordersMenu->addAction(tr("Printer for labels…"));
    labelPrinter->setObjectName(QString::fromLatin1(control::kLabelPrinterAction));
    connect(labelPrinter, &QAction::triggered, this,
            [this] { PrinterChoice::askFor(this, CertificatePage::Label); });
    QAction* certificatePrinter = ordersMenu->addAction(tr("Printer for certificates…"));
    certificatePrinter->setObjectName(QString::fromLatin1(control::kCertificatePrinterAction));
    connect(certificatePrinter, &QAction::triggered, this,
            [this] { PrinterChoice::askFor(this, CertificatePage::Certificate); });
    QMenu* helpMenu = m_menuBar->addMenu(tr("&Help"));
    QAction* about = helpMenu->addAction(tr("&About"));
    about->setObjectName(QString::fromLatin1(control::kAboutAction));
    connect(about, &QAction::triggered, this, &TForm1::showAbout);
    QAction* checkup = helpMenu->addAction(tr("Check this bench…"));
    checkup->setObjectName(QString::fromLatin1(control::kCheckupAction));
    connect(checkup, &QAction::triggered, this,
            [this] { BenchHelp::showCheckup(this, m_recordLocation); });
    QAction* report = helpMenu->addAction(tr("Save a support report…"));
    report->setObjectName(QString::fromLatin1(control::kSupportReportAction));
    connect(report, &QAction::triggered, this, [this] {
        BenchHelp::askWhereAndSaveReport(this, m_recordLocation, m_session);
    });
    m_menuBar->setGeometry(0, 0, kBodyWidth, m_menuBar->sizeHint().height());
}

void TForm1::buildControls(QWidget* body) {
    m_banner = place(new QLabel(body), control::kBanner, {0, 1, 400, 48});
    m_banner->setPixmap(QPixmap(QStringLiteral(":/pelora/banner.png")));

    m_mmsiGroup = place(new QGroupBox(QStringLiteral("MMSI"), body), control::kMmsiGroup, {5, 55, 385, 110});
    m_mmsiLabel = place(plainLabel(QStringLiteral("MMSI : "), m_mmsiGroup), control::kMmsiLabel, {16, 24, 67, 23});
    m_mmsiLabel->setFont(tahoma(19));
    m_mmsiEdit = place(new QLineEdit(m_mmsiGroup), control::kMmsiEdit, {89, 21, 141, 31});
    m_mmsiEdit->setFont(tahoma(19));
    m_mmsiEdit->installEventFilter(this);
    m_mmsiLabel->setBuddy(m_mmsiEdit);
    m_mmsiNote = place(plainLabel({}, m_mmsiGroup), control::kMmsiNote, {16, 56, 238, 46});
    m_mmsiNote->setFont(tahoma(12));
    m_mmsiNote->setWordWrap(true);
    m_mmsiNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_mmsiEdit, &QLineEdit::textChanged, this, &TForm1::describeEntry);
    m_setButton = place(new QPushButton(QStringLiteral("Set"), m_mmsiGroup), control::kSetButton, {260, 20, 117, 31});
    m_setButton->setFont(tahoma(21, true));
    m_readButton = place(new QPushButton(QStringLiteral("Read"), m_mmsiGroup), control::kReadButton, {260, 68, 117, 30});
    m_readButton->setFont(tahoma(16));

    m_portGroup = place(new QGroupBox(QStringLiteral("Serial Port"), body), control::kPortGroup, {5, 171, 385, 58});
    m_portLabel = place(plainLabel(QStringLiteral("COM :"), m_portGroup), control::kPortLabel, {16, 26, 42, 18});
    m_portCombo = place(new PortComboBox(m_portGroup), control::kPortCombo, {64, 23, 213, 26});
    m_portCombo->setEditable(false);
    m_portLabel->setBuddy(m_portCombo);
    m_connectButton = place(new QPushButton(kConnect, m_portGroup), control::kConnectButton, {291, 24, 89, 25});

    // The port group comes first; inside the MMSI group the order is Set, entry, Read.
    setTabOrder(m_portCombo, m_connectButton);
    setTabOrder(m_connectButton, m_setButton);
    setTabOrder(m_setButton, m_mmsiEdit);
    setTabOrder(m_mmsiEdit, m_readButton);
    setAccessibleNames();

    connect(m_portCombo, &PortComboBox::aboutToShowPopup, this, &TForm1::ComboBox1DropDown);
    connect(m_portCombo, &QComboBox::currentIndexChanged, this, &TForm1::describeChosenPort);
    connect(m_connectButton, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_setButton, &QPushButton::clicked, this, &TForm1::Button111Click);
    connect(m_readButton, &QPushButton::clicked, this, &TForm1::Button113Click);
}

void TForm1::setAccessibleNames() {
    // Buttons are named by their captions, which Qt follows as they change ("Connect",
    // "Disconnect"), so they get no fixed name. The fields' labels read "MMSI : " and "COM :":
    // label and field get a clean name, since Windows reads a field's own name and Linux screen
    // readers the name of the label it is tied to.
    const QString mmsi = QStringLiteral("MMSI");
    m_mmsiLabel->setAccessibleName(mmsi);
    m_mmsiEdit->setAccessibleName(mmsi);
    m_mmsiEdit->setAccessibleDescription(entryDescription());
    // The line is named by its text, so Qt tells screen readers of each change.
    m_mmsiNote->setAccessibleDescription(
        tr("What the MMSI in the box is: its kind and the country of its MID"));
    const QString port = QStringLiteral("Serial port");
    m_portLabel->setAccessibleName(port);
    m_portCombo->setAccessibleName(port);
    describeChosenPort();
    m_banner->setAccessibleName(QStringLiteral("PELORA MMSI Setup Tool"));
    m_connectButton->setAccessibleDescription(tr("Connects to the radio, or disconnects"));
    m_setButton->setAccessibleDescription(
        tr("Writes the MMSI to the radio; it cannot be erased afterwards"));
    m_readButton->setAccessibleDescription(tr("Reads the MMSI from the radio again"));
}

void TForm1::FormCreate() {
    setWindowTitle(m_session.record() ? messages::title() : messages::titleNotRecorded());
    showDisconnectedState();
}

// Menu -----------------------------------------------------------------------------------

void TForm1::showRecord() {
    if (!m_recordWindow) {
        m_recordWindow = new RecordWindow(*m_session.record(), this);
        m_recordWindow->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        m_recordWindow->reload();
    }
    m_recordWindow->show();
    m_recordWindow->raise();
    m_recordWindow->activateWindow();
}

void TForm1::saveCertificateOfLastSet() {
    SessionRecord* record = m_session.record();
    if (!record || !m_lastConfirmedRow) {
        return;
    }
    const CertificateRow row = record->certificateRow(*m_lastConfirmedRow);
    if (!row.entry) {
        showError(row.problem);
        return;
    }
    CertificateSaving::askWhereAndSave(this, *row.entry, CertificatePage::Certificate);
}

void TForm1::importOrders() {
    if (OrderImporting::askForFileAndImport(this, *m_session.record()) && m_ordersWindow) {
        m_ordersWindow->reload();
    }
}

void TForm1::showOrdersWindow() {
    if (!m_ordersWindow) {
        m_ordersWindow = new OrdersWindow(m_session, this);
        m_ordersWindow->setPortName(chosenPortName());
        connect(m_portCombo, &QComboBox::currentIndexChanged, m_ordersWindow,
                [this] { m_ordersWindow->setPortName(chosenPortName()); });
        connect(m_ordersWindow, &OrdersWindow::runStarted, this, [this] { holdForOrders(true); });
        connect(m_ordersWindow, &OrdersWindow::runEnded, this, [this] { holdForOrders(false); });
        // Beside the main window, which shows the radio on the line.
        m_ordersWindow->move(frameGeometry().topRight() + QPoint(8, 0));
    } else {
        m_ordersWindow->reload();
    }
    m_ordersWindow->show();
    m_ordersWindow->raise();
    m_ordersWindow->activateWindow();
}

void TForm1::holdForOrders(bool held) {
    // The controls keep showing the radio as for a Connect; the run alone uses the port.
    m_body->setEnabled(!held);
    if (!held && m_closing) {
        // Closed during the run: the run has ended now.
        close();
    }
}

void TForm1::showAbout() {
    std::optional<ConnectionSecurity> security;
    try {
        SessionRecord* record = m_session.record();
        security = record ? record->connectionSecurity() : std::nullopt;
    } catch (const RecordError&) {
        // The box says that there is no connection now; the next command says why.
    }
    showMessageBox(this, QMessageBox::Information, tr("About"),
                   messages::about(QCoreApplication::applicationVersion(), m_recordLocation,
                                   security));
}

// Port list ------------------------------------------------------------------------------

namespace {

// The adapter of the last port that reached a radio, remembered between runs so that the
// port list can point at it again, whatever number the system gives it today.
QSettings settings() { return QSettings(QStringLiteral("PELORA_MMSI"), QStringLiteral("PELORA_MMSI")); }
const QString kLastSerialNumber = QStringLiteral("lastAdapter/serialNumber");
const QString kLastLocation = QStringLiteral("lastAdapter/location");

}  // namespace

void TForm1::ComboBox1DropDown() {
    describeEntry();
    m_portCombo->clear();
    m_listedPorts.clear();
    try {
        m_listedPorts = GetSerialPort(m_extraPorts);
    } catch (const PortError& error) {
        showError(messages::portError(error));
        return;
    }
    for (const PortEntry& entry : m_listedPorts) {
        m_portCombo->addItem(entry.text, entry.portName);
        if (entry.adapter.isUsb()) {
            // The adapter's names are the device's own words: a tooltip would take markup in
            // them for rich text.
            const QString details = messages::adapterDetails(entry.adapter);
            m_portCombo->setItemData(m_portCombo->count() - 1,
                                     Qt::convertFromPlainText(details, Qt::WhiteSpaceNormal),
                                     Qt::ToolTipRole);
            m_portCombo->setItemData(m_portCombo->count() - 1, details,
                                     Qt::AccessibleDescriptionRole);
        }
    }
    m_portCombo->setCurrentIndex(-1);
    // Nothing is chosen until the operator picks; the list opens on the adapter used last.
    const QSettings remembered = settings();
    m_portCombo->setSuggestedIndex(static_cast<int>(
        indexOfAdapter(m_listedPorts, {remembered.value(kLastSerialNumber).toString(),
                                       remembered.value(kLastLocation).toString()})));
    // Long friendly names show whole.
    m_portCombo->view()->setMinimumWidth(2 * m_portCombo->width());
}

QString TForm1::chosenPortName() const { return m_portCombo->currentData().toString(); }

void TForm1::describeChosenPort() {
    const QString details = m_portCombo->currentData(Qt::AccessibleDescriptionRole).toString();
    const QString role = tr("The port the radio's cable is on");
    m_portCombo->setToolTip(m_portCombo->currentData(Qt::ToolTipRole).toString());
    m_portCombo->setAccessibleDescription(details.isEmpty() ? role : role + '\n' + details);
}

void TForm1::rememberChosenAdapter() {
    const qsizetype index = m_portCombo->currentIndex();
    if (index < 0 || index >= m_listedPorts.size() || !m_listedPorts.at(index).adapter.isUsb()) {
        return;
    }
    const UsbAdapter& adapter = m_listedPorts.at(index).adapter;
    QSettings remembered = settings();
    remembered.setValue(kLastSerialNumber, adapter.serialNumber);
    remembered.setValue(kLastLocation, adapter.location);
}

// Commands -------------------------------------------------------------------------------

void TForm1::Button1Click() {
    if (m_closing) {
        return;
    }
    describeEntry();
    if (m_session.state() == ConnectionState::Connected) {
        m_session.disconnectFromRadio();
    } else {
        connectToRadio();
    }
}

void TForm1::Button113Click() {
    if (m_closing) {
        return;
    }
    describeEntry();
    showFailure(m_session.read().failure);
}

void TForm1::Button111Click() {
    if (m_closing) {
        return;
    }
    describeEntry();
    setMmsi();
}

void TForm1::connectToRadio() {
    // The window stays responsive while the radio wakes; the cursor says that it works.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const ConnectResult result = m_session.connectTo(chosenPortName());
    switch (result.outcome) {
        case ConnectResult::Outcome::NoCpMode:
        case ConnectResult::Outcome::NoAnswer:
            showNote({messages::connectProblem(result), true});
            break;
        case ConnectResult::Outcome::Failed:
            showFailure(result.failure);
            break;
        case ConnectResult::Outcome::Blank:
        case ConnectResult::Outcome::HoldsMmsi:
            break;
    }
    warnNotRecorded(result.notRecorded);
}

void TForm1::showFailure(const CommandFailure& failure) {
    // A command asked for while another runs is ignored; whoever ended a sequence (the window
    // closing, the device lost) has dealt with the window.
    if (failure.kind == CommandFailure::Kind::PortFailed && !m_closing) {
        showError(messages::commandFailure(failure));
    }
}

void TForm1::warnNotRecorded(const std::optional<RecordError>& error) {
    if (error && !m_closing) {
        warn(messages::notRecorded(*error));
    }
}

// The session's news ---------------------------------------------------------------------

void TForm1::onStateChanged(ConnectionState state) {
    if (state == ConnectionState::Connected) {
        m_connectButton->setText(kDisconnect);
        rememberChosenAdapter();
    } else if (state == ConnectionState::Disconnected) {
        showDisconnectedState();
    }
}

void TForm1::showDisconnectedState() {
    m_connectButton->setText(kConnect);
    m_mmsiEdit->clear();
    m_mmsiEdit->setEnabled(false);
    m_setButton->setEnabled(false);
    m_readButton->setEnabled(false);
}

void TForm1::onMmsiFieldAnswered(const MmsiFieldAnswer& answer) {
    if (answer.kind == MmsiFieldAnswer::Kind::Blank) {
        m_mmsiEdit->clear();
        m_mmsiEdit->setEnabled(true);
        m_setButton->setEnabled(true);
        m_readButton->setEnabled(true);
    } else {
        m_mmsiEdit->setText(QString::fromLatin1(answer.shown));
        m_mmsiEdit->setEnabled(false);
        m_setButton->setEnabled(false);
    }
    // The radio answered: whatever the line said of it before is over.
    describeEntry();
}

void TForm1::onMmsiWriteStarted() {
    m_mmsiEdit->setEnabled(false);
    m_setButton->setEnabled(false);
}

void TForm1::refuseLogoutDuringWrites(QSessionManager& manager) {
    // The writes take a moment; a radio left between them would hold the new MMSI with an
    // old counter. Asked again after them, the window closes as it always does.
    if (m_session.writesUnderWay() && manager.allowsInteraction()) {
        manager.cancel();
    }
}

void TForm1::onDeviceLost(const QString& portName, const QString& reason) {
    // Told once, after the port's own signal has returned.
    QTimer::singleShot(0, this, [this, text = messages::deviceLost(portName, reason)] {
        // A run through the orders waits for the port to come back, and says so itself.
        const bool runningOrders = m_ordersWindow && m_ordersWindow->isRunning();
        if (!m_closing && !runningOrders) {
            showError(text);
        }
    });
}

// The line under the entry box ----------------------------------------------------------

QString TForm1::entryDescription() { return tr("The radio's nine-digit MMSI"); }

void TForm1::describeEntry() { showNote(noteForEntry(m_mmsiEdit->text())); }

void TForm1::showNote(const MmsiNote& note) {
    QPalette palette = m_mmsiGroup->palette();
    if (note.warning) {
        palette.setColor(QPalette::WindowText, kWarningColour);
    }
    m_mmsiNote->setPalette(palette);
    m_mmsiNote->setText(note.text);
    // Empty, it would be read by its group's title; hidden, it is not read at all.
    m_mmsiNote->setVisible(!note.text.isEmpty());
    // Typing, a screen reader user is in the entry box; its description carries the line too.
    m_mmsiEdit->setAccessibleDescription(
        note.text.isEmpty() ? entryDescription() : entryDescription() + ". " + note.text);
}

// Set ------------------------------------------------------------------------------------

void TForm1::setMmsi() {
    const SetResult result = m_session.set(m_mmsiEdit->text(), *this);
    if (std::exchange(m_closeWhenSetEnds, false)) {
        close();
        return;
    }
    if (result.outcome == SetResult::Outcome::Confirmed && result.recordRow) {
        m_lastConfirmedRow = result.recordRow;
        m_certificateOfLastSet->setEnabled(true);
    }
    showSetResult(result);
    if (const auto notRecorded = messages::setOutcomeNotRecorded(result); notRecorded && !m_closing) {
        warn(*notRecorded);
    }
}

void TForm1::showSetResult(const SetResult& result) {
    const QString text = messages::setOutcome(result);
    switch (result.outcome) {
        case SetResult::Outcome::Confirmed:
            ask(QMessageBox::Information, text, QMessageBox::Yes, QMessageBox::Yes);
            return;
        case SetResult::Outcome::NotConfirmed:
        case SetResult::Outcome::NotWritten:
            warn(text);
            return;
        case SetResult::Outcome::Failed:
            showFailure(result.failure);
            return;
        case SetResult::Outcome::Declined:
        case SetResult::Outcome::DryRun:
            return;
        case SetResult::Outcome::Refused:
            break;
    }
    switch (result.refusal) {
        case Refusal::AlreadySet:
        case Refusal::WrongLength:
        case Refusal::OutOfRange:
        case Refusal::UnallocatedMid:
        case Refusal::SameAsBefore:
        case Refusal::RetypeDiffers:
        case Refusal::DetailsMissing:
        case Refusal::DetailTooLong:
        case Refusal::SameMmsiRecorded:
        case Refusal::ClaimLost:
            warn(text);
            return;
        case Refusal::NotANumber:
        case Refusal::NotRecorded:
        case Refusal::UnusableCounter:
            showError(text);
            return;
        case Refusal::NotConnected:
        case Refusal::None:
            // A radio that went away was reported when it went.
            return;
    }
}

// Entry box ------------------------------------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mmsiEdit && event->type() == QEvent::KeyPress) {
        return Edit111KeyPress(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::Edit111KeyPress(QKeyEvent* event) {
    // What enters the box without being typed (a paste) is checked by Set.
    return dropsMmsiKey(*event);
}

// The job of a Set ----------------------------------------------------------------------

bool TForm1::recordRequiresRetype() {
    SessionRecord* record = m_session.record();
    if (!record) {
        return false;
    }
    try {
        return record->requiredDetails().contains(JobRequirement::Retype);
    } catch (const RecordError&) {
        // Said when a Set reads the record; the menu shows the operator's own choice.
        return false;
    }
}

void TForm1::showAskForJob() {
    // A workshop that requires the MMSI typed again leaves no choice.
    const bool required = recordRequiresRetype();
    m_askForJob->setEnabled(!required);
    const QSignalBlocker quiet(m_askForJob);
    m_askForJob->setChecked(required || QSettings().value(kAskForJobSetting, false).toBool());
}

std::optional<JobAnswer> TForm1::askJob(const JobRequest& request) {
    if (!m_askForJob->isChecked() && request.required.isEmpty()) {
        return JobAnswer{};
    }
    JobDetails start = m_lastJob;
    if (start.technician.isEmpty()) {
        start.technician = technicianName();
    }
    JobDialog dialog(m_mmsiEdit->text(), request, start, this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const JobAnswer answer = dialog.answer();
    m_lastJob.vessel = answer.details.vessel;
    m_lastJob.callSign = answer.details.callSign;
    m_lastJob.licence = answer.details.licence;
    return answer;
}

// Message boxes --------------------------------------------------------------------------

bool TForm1::confirm(const Question& question) {
    return askSetQuestion(this, question.text);
}

QMessageBox::StandardButton TForm1::ask(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
    const QString caption = icon == QMessageBox::Information ? QStringLiteral("Information")
                                                             : QStringLiteral("Warning");
    return showMessageBox(this, icon, caption, text, buttons, defaultButton);
}

void TForm1::warn(const QString& text) {
    ask(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void TForm1::showError(const QString& text) {
    showMessageBox(this, QMessageBox::Critical, QCoreApplication::applicationName(), text);
}

// Shutdown -------------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
    // A sequence waiting now ends without sending anything more.
    m_closing = true;
    if (m_ordersWindow && m_ordersWindow->isRunning()) {
        // The run is below this call and ends as the Stop button ends it; the window closes
        // once it has (holdForOrders).
        m_ordersWindow->stop();
        event->ignore();
        return;
    }
    m_session.stop();
    if (m_session.writesUnderWay()) {
        // The writes of a Set go out from the event loop: were the window closed now, the
        // application's quit would end it before the last of them left the port. The window
        // closes once they are out, and the Set ends without its read-back.
        m_closeWhenSetEnds = true;
        event->ignore();
        return;
    }
    if (m_recordWindow) {
        m_recordWindow->close();
    }
    if (m_ordersWindow) {
        m_ordersWindow->close();
    }
    event->accept();
}

void quitOnEndRequest() {
    onEndRequest([] { QCoreApplication::quit(); });
}

}  // namespace pelora
