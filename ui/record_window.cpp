/*
 * Shows the record in a table with a filter line above it and acts on the row selected or on all
 * rows that pass the filter. Each change of the filter text goes through reload() into the model,
 * whose signals come back to set the problem line and the buttons. Certificates and labels are
 * handed to CertificateSaving with a copy of the selected entry. The export reads the record
 * itself under the model's filter, so it does not depend on how far the table was scrolled.
 */
#include "ui/record_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSaveFile>
#include <QVBoxLayout>

#include "record/record_export.h"
#include "session/session_messages.h"
#include "ui/certificate_saving.h"
#include "ui/control_names.h"
#include "ui/message_boxes.h"

namespace pelora {

namespace {

// A QSaveFile gathering CSV in pieces: a line at a time would cost a write each.
constexpr qsizetype kExportPieceBytes = 64 * 1024;

}  // namespace

RecordWindow::RecordWindow(SessionRecord& record, QWidget* parent)
    : QWidget(parent, Qt::Window), m_record(record) {
    setObjectName(QString::fromLatin1(control::kRecordWindow));
    setWindowTitle(tr("Record: %1").arg(record.location().description()));
    resize(720, 420);

    auto* filterLabel = plainLabel(tr("Find:"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QString::fromLatin1(control::kRecordFilter));
    m_filter->setPlaceholderText(
        tr("the first digits of an MMSI, or part of a vessel's name or call sign"));
    filterLabel->setBuddy(m_filter);
    m_exportButton = new QPushButton(tr("Export as CSV…"), this);
    m_exportButton->setObjectName(QString::fromLatin1(control::kExportCsvButton));
    m_certificateButton = new QPushButton(tr("Certificate…"), this);
    m_certificateButton->setObjectName(QString::fromLatin1(control::kCertificateButton));
    m_certificateButton->setToolTip(tr("The certificate of the selected Set, as PDF"));
    m_labelButton = new QPushButton(tr("Label…"), this);
    m_labelButton->setObjectName(QString::fromLatin1(control::kLabelButton));
    m_labelButton->setToolTip(tr("A 62 × 29 mm label of the selected Set for the radio, as PDF"));
    m_printCertificateButton = new QPushButton(tr("Print certificate"), this);
    m_printCertificateButton->setObjectName(
        QString::fromLatin1(control::kPrintCertificateButton));
    m_printCertificateButton->setToolTip(
        tr("Prints the certificate of the selected Set on the printer for certificates"));
    m_printLabelButton = new QPushButton(tr("Print label"), this);
    m_printLabelButton->setObjectName(QString::fromLatin1(control::kPrintLabelButton));
    m_printLabelButton->setToolTip(
        tr("Prints the label of the selected Set on the printer for labels"));

    m_rows = new RecordTableModel(record, RecordTableModel::kPageRows, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QString::fromLatin1(control::kRecordTable));
    m_table->setModel(m_rows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Whole rows are selected, which selectedEntry() relies on: selectedRows() leaves out a row
    // with just some of its cells selected.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_problem = plainLabel({}, this);
    m_problem->setObjectName(QString::fromLatin1(control::kRecordProblem));
    m_problem->setWordWrap(true);
    // Hidden until a read fails, so that it takes no room in the layout.
    m_problem->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(filterLabel);
    bar->addWidget(m_filter, 1);
    bar->addWidget(m_exportButton);
    bar->addWidget(m_certificateButton);
    bar->addWidget(m_printCertificateButton);
    bar->addWidget(m_labelButton);
    bar->addWidget(m_printLabelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_problem);
    layout->addWidget(m_table, 1);

    // Reads anew at each change of the text, without waiting for Enter.
    connect(m_filter, &QLineEdit::textChanged, this, &RecordWindow::reload);
    connect(m_exportButton, &QPushButton::clicked, this, &RecordWindow::askWhereAndExport);
    connect(m_certificateButton, &QPushButton::clicked, this,
            [this] { saveSelected(CertificatePage::Certificate); });
    connect(m_labelButton, &QPushButton::clicked, this,
            [this] { saveSelected(CertificatePage::Label); });
    connect(m_printCertificateButton, &QPushButton::clicked, this,
            [this] { printSelected(CertificatePage::Certificate); });
    connect(m_printLabelButton, &QPushButton::clicked, this,
            [this] { printSelected(CertificatePage::Label); });
    // The selection model exists once setModel() has run, so this connection must come after it.
    // Setting another model would give the table a new selection model, and this connection would
    // have to be made again.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordWindow::enableRowButtons);
    // A reset drops the selection without a selectionChanged signal, so the buttons would stay
    // enabled with no row behind them if the reset were not listened to as well.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &RecordWindow::enableRowButtons);
    connect(m_rows, &RecordTableModel::readEnded, this, &RecordWindow::showProblem);
    // Comes after the connections, so that the first reset disables the row buttons and a failure
    // of the first read is shown.
    reload();
}

void RecordWindow::reload() {
    RecordFilter filter;
    filter.text = m_filter->text().trimmed();
    // The first page is read before this returns, so its rows are there to be measured.
    m_rows->setFilter(filter);
    // Sized to the first page: the rows read later are as wide, and measuring every row
    // read would grow with the record.
    m_table->resizeColumnsToContents();
}

// Said in the window rather than in a box, as it may come with every key typed.
void RecordWindow::showProblem() {
    m_problem->setText(m_rows->problem());
    m_problem->setVisible(!m_rows->problem().isEmpty());
}

// Any selected row may be asked for: one that gets no certificate is told why.
void RecordWindow::enableRowButtons() {
    const bool selected = m_table->selectionModel()->hasSelection();
    for (QPushButton* button :
         {m_certificateButton, m_labelButton, m_printCertificateButton, m_printLabelButton}) {
        button->setEnabled(selected);
    }
}

// Returns a copy, which stays valid if the model is reset or grows while a dialog is open. When
// several rows are selected, the first one the selection lists is taken.
std::optional<RecordEntry> RecordWindow::selectedEntry() const {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return m_rows->entryAt(rows.first().row());
}

void RecordWindow::saveSelected(CertificatePage page) {
    if (const auto entry = selectedEntry()) {
        CertificateSaving::askWhereAndSave(this, *entry, page);
    }
}

void RecordWindow::printSelected(CertificatePage page) {
    if (const auto entry = selectedEntry()) {
        CertificateSaving::printAndSay(this, *entry, page);
    }
}

QString RecordWindow::exportCaption() { return tr("Export as CSV"); }

void RecordWindow::askWhereAndExport() {
    const QString path = QFileDialog::getSaveFileName(this, exportCaption(),
                                                      QStringLiteral("pelora-record.csv"),
                                                      tr("CSV files (*.csv)"));
    // The path is empty when the operator cancels the dialog.
    if (!path.isEmpty()) {
        exportTo(path);
    }
}

// QSaveFile writes to a temporary file and puts it in place of the target at commit(). On every
// path that ends without a successful commit, a file already at that path keeps its old contents.
bool RecordWindow::exportTo(const QString& path) {
    QSaveFile file(path);
    QString problem;
    // A failed open is not handled here: commit() then returns false as well, and errorString()
    // still holds the reason the open failed.
    if (file.open(QIODevice::WriteOnly)) {
        // A write that fails makes commit() fail, which says why.
        QByteArray csv = csvHead();
        try {
            // On the record's thread, while this one waits for the last row.
            m_record.forEachEntry(m_rows->filter(), [&](const RecordEntry& entry) {
                appendCsvLine(csv, entry);
                // Checked after a whole line is added, so a piece may run a little over: 65,500
                // bytes plus a line of 120 go out as 65,620, and no line is split between pieces.
                if (csv.size() >= kExportPieceBytes) {
                    file.write(csv);
                    csv.resize(0);  // keeps its memory for the next piece
                }
            });
            // Writes what is left under a full piece; when no row passes the filter, this is just
            // what csvHead() gave.
            file.write(csv);
        } catch (const RecordError& error) {
            // A problem set here keeps commit() from being called below, so an export cut short by
            // a failed read never replaces the target.
            problem = messages::recordProblem(error);
        }
    }
    if (problem.isEmpty() && !file.commit()) {
        problem = file.errorString();
    }
    if (!problem.isEmpty()) {
        // Both texts go in with one arg() call, so a "%2" inside the path is left as it is and not
        // replaced by the problem.
        showMessageBox(this, QMessageBox::Critical, exportCaption(),
                       QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), problem));
        return false;
    }
    return true;
}

}  // namespace pelora
