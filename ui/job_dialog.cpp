/*
 * Builds the dialog that has the operator type an MMSI a second time and fill in the details of
 * the job, and hands both back. Two gates stand before it closes as accepted: updateOk() keeps OK
 * disabled while a required detail is blank, and accept() compares the second entry with the
 * first. eventFilter() guards the second entry's box alone, so that its digits come from keys. The
 * caller runs the dialog and then reads answer().
 */
#include "ui/job_dialog.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/session_messages.h"
#include "ui/control_names.h"
#include "ui/message_boxes.h"
#include "ui/mmsi_keys.h"

namespace pelora {

namespace {

// The window's colour for what is wrong.
const QColor kProblemColour(0xB0, 0x00, 0x20);

// Whether @p event would put text into a box without typing it: a paste shortcut, the X11
// selection on a middle click, a drop.
bool insertsUntyped(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
        case QEvent::MouseButtonRelease:
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        case QEvent::Drop:
        case QEvent::DragEnter:
            return true;
        default:
            return false;
    }
}

}  // namespace

JobDialog::JobDialog(const QString& digits, const JobRequest& request, const JobDetails& start,
                     QWidget* parent)
    : QDialog(parent), m_digits(digits), m_request(request) {
    setObjectName(QString::fromLatin1(control::kJobDialog));
    setWindowTitle(tr("Details of this MMSI"));
    m_form = new QFormLayout;

    m_mmsiAgain = new QLineEdit(this);
    m_mmsiAgain->setObjectName(QString::fromLatin1(control::kMmsiAgainEdit));
    m_mmsiAgain->setMaxLength(static_cast<int>(digits.size()));
    // A paste from the menu would not reach the event filter as a paste key, so the menu is off.
    m_mmsiAgain->setContextMenuPolicy(Qt::NoContextMenu);
    m_mmsiAgain->setAcceptDrops(false);
    m_mmsiAgain->installEventFilter(this);
    m_form->addRow(tr("Type the MMSI again"), m_mmsiAgain);
    m_retypeProblem = plainLabel(messages::retypeDiffers(), this);
    m_retypeProblem->setObjectName(QString::fromLatin1(control::kRetypeProblem));
    QPalette palette = m_retypeProblem->palette();
    palette.setColor(QPalette::WindowText, kProblemColour);
    m_retypeProblem->setPalette(palette);
    m_retypeProblem->hide();
    m_form->addRow(QString(), m_retypeProblem);

    m_vessel = addDetail(control::kVesselEdit, tr("Vessel name"), JobRequirement::Vessel,
                         start.vessel);
    m_callSign = addDetail(control::kCallSignEdit, tr("Call sign"), JobRequirement::CallSign,
                           start.callSign);
    m_licence = addDetail(control::kLicenceEdit, tr("Licence or certificate number"),
                          JobRequirement::Licence, start.licence);
    m_radioModel = addDetail(control::kRadioModelEdit, tr("Radio model"),
                             JobRequirement::RadioModel, start.radioModel);
    m_radioSerial = addDetail(control::kRadioSerialEdit, tr("Radio serial number"),
                              JobRequirement::RadioSerial, start.radioSerial);
    m_technician = addDetail(control::kTechnicianEdit, tr("Technician"),
                             JobRequirement::Technician, start.technician);
    m_note = addDetail(control::kNoteEdit, tr("Note"), JobRequirement::Note, start.note);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &JobDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &JobDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(m_buttons);

    connect(m_mmsiAgain, &QLineEdit::textChanged, this, [this] {
        m_retypeProblem->hide();
        updateOk();
    });
    // Details filled in from the start sent no signal that updateOk() hears, so OK's first state
    // is worked out here.
    updateOk();
    m_mmsiAgain->setFocus();
}

// Adds one row and returns its box. Text longer than kJobDetailMaxLength is cut by setMaxLength().
// Only a required box joins m_requiredEdits and is watched, so typing in an optional one leaves OK
// as it is.
QLineEdit* JobDialog::addDetail(const char* objectName, const QString& label,
                                JobRequirement requirement, const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaxLength(static_cast<int>(kJobDetailMaxLength));
    QString shownLabel = label;
    if (m_request.isRequired(requirement)) {
        shownLabel = tr("%1 (required)").arg(label);
        m_requiredEdits.append(edit);
        // Connected after the box got its text: updateOk() needs m_buttons, which the constructor
        // creates only once the details are added.
        connect(edit, &QLineEdit::textChanged, this, &JobDialog::updateOk);
    }
    m_form->addRow(shownLabel, edit);
    return edit;
}

void JobDialog::updateOk() {
    // The second entry is checked on OK, where a mismatch can be said in its own line.
    bool complete = true;
    for (const QLineEdit* edit : std::as_const(m_requiredEdits)) {
        // Blanks alone do not count: "  " trims to nothing and keeps OK disabled. With no required
        // box the loop does not run and OK is enabled.
        complete = complete && !edit->text().trimmed().isEmpty();
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

JobAnswer JobDialog::answer() const {
    return {trimmedJob({m_vessel->text(), m_callSign->text(), m_licence->text(),
                        m_radioModel->text(), m_radioSerial->text(), m_technician->text(),
                        m_note->text()}),
            m_mmsiAgain->text()};
}

// Takes the place of QDialog::accept() for the OK button. The comparison is exact, with no
// trimming: for 431234567 an entry of 43123456 shows the problem line, selects the entry for
// typing over and keeps the dialog open. Cancel goes to reject() and is not checked.
void JobDialog::accept() {
    if (m_mmsiAgain->text() != m_digits) {
        m_retypeProblem->show();
        m_mmsiAgain->setFocus();
        m_mmsiAgain->selectAll();
        return;
    }
    QDialog::accept();
}

// True swallows the event before the box sees it. Pastes are tested first because dropsMmsiKey()
// lets shortcuts with Ctrl through; for other keys its answer is the filter's, so a dropped
// character does not reach the box.
bool JobDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mmsiAgain) {
        if (insertsUntyped(event)) {
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            return dropsMmsiKey(*static_cast<QKeyEvent*>(event));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pelora
