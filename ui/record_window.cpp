#include "record_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSaveFile>
#include <QVBoxLayout>

#include "certificate_saving.h"
#include "control_names.h"
#include "message_boxes.h"
#include "messages.h"
#include "record_export.h"

namespace pelora {

namespace {

const QStringList kColumns = {
    QStringLiteral("Time"),        QStringLiteral("Bench"),
    QStringLiteral("Port"),        QStringLiteral("Adapter serial"),
    QStringLiteral("MMSI before"), QStringLiteral("MMSI asked for"),
    QStringLiteral("Outcome"),     QStringLiteral("Vessel"),
    QStringLiteral("Radio serial"),
};

// Tells a spreadsheet that the file is UTF-8, so that Japanese names read right.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

RecordWindow::RecordWindow(Record& record, QWidget* parent)
    : QWidget(parent, Qt::Window), m_record(record) {
    setObjectName(QString::fromLatin1(control::kRecordWindow));
    setWindowTitle(QStringLiteral("Record: %1").arg(record.location().description()));
    resize(720, 420);

    auto* filterLabel = plainLabel(QStringLiteral("Find:"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QString::fromLatin1(control::kRecordFilter));
    m_filter->setPlaceholderText(
        QStringLiteral("the first digits of an MMSI, or part of a vessel's name or call sign"));
    filterLabel->setBuddy(m_filter);
    m_exportButton = new QPushButton(QStringLiteral("Export as CSV…"), this);
    m_exportButton->setObjectName(QString::fromLatin1(control::kExportCsvButton));
    m_certificateButton = new QPushButton(tr("Certificate…"), this);
    m_certificateButton->setObjectName(QString::fromLatin1(control::kCertificateButton));
    m_certificateButton->setToolTip(tr("The certificate of the selected Set, as PDF"));
    m_labelButton = new QPushButton(tr("Label…"), this);
    m_labelButton->setObjectName(QString::fromLatin1(control::kLabelButton));
    m_labelButton->setToolTip(tr("A 62 × 29 mm label of the selected Set for the radio, as PDF"));

    m_table = new QTableWidget(0, static_cast<int>(kColumns.size()), this);
    m_table->setObjectName(QString::fromLatin1(control::kRecordTable));
    m_table->setHorizontalHeaderLabels(kColumns);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_problem = plainLabel({}, this);
    m_problem->setObjectName(QString::fromLatin1(control::kRecordProblem));
    m_problem->setWordWrap(true);
    m_problem->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(filterLabel);
    bar->addWidget(m_filter, 1);
    bar->addWidget(m_exportButton);
    bar->addWidget(m_certificateButton);
    bar->addWidget(m_labelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_problem);
    layout->addWidget(m_table, 1);

    connect(m_filter, &QLineEdit::textChanged, this, &RecordWindow::reload);
    connect(m_exportButton, &QPushButton::clicked, this, &RecordWindow::askWhereAndExport);
    connect(m_certificateButton, &QPushButton::clicked, this,
            [this] { saveSelected(CertificatePage::Certificate); });
    connect(m_labelButton, &QPushButton::clicked, this,
            [this] { saveSelected(CertificatePage::Label); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &RecordWindow::enableRowButtons);
    reload();
}

void RecordWindow::reload() {
    try {
        RecordFilter filter;
        filter.text = m_filter->text().trimmed();
        m_entries = m_record.history(filter);
        m_problem->hide();
    } catch (const RecordError& error) {
        // Said in the window rather than in a box, as it may come with every key typed.
        m_entries.clear();
        m_problem->setText(messages::recordProblem(error));
        m_problem->show();
    }
    fillTable();
}

void RecordWindow::fillTable() {
    m_table->setRowCount(static_cast<int>(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const RecordEntry& entry = m_entries.at(row);
        const QStringList texts = {
            entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            entry.host,
            entry.port.portName,
            entry.port.usbSerialNumber,
            entry.mmsiBefore,
            entry.mmsiRequested,
            messages::recordStatus(entry.status),
            entry.job.vessel,
            entry.job.radioSerial};
        for (int column = 0; column < texts.size(); ++column) {
            m_table->setItem(row, column, cell(texts.at(column)));
        }
    }
    m_table->resizeColumnsToContents();
    enableRowButtons();
}

// Any selected row may be asked for: one that gets no certificate is told why.
void RecordWindow::enableRowButtons() {
    const bool selected = m_table->currentRow() >= 0 && !m_table->selectedItems().isEmpty();
    m_certificateButton->setEnabled(selected);
    m_labelButton->setEnabled(selected);
}

void RecordWindow::saveSelected(CertificatePage page) {
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_entries.size()) {
        return;
    }
    CertificateSaving::askWhereAndSave(this, m_entries.at(row), page);
}

void RecordWindow::askWhereAndExport() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export as CSV"),
                                                      QStringLiteral("pelora-record.csv"),
                                                      QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) {
        exportTo(path);
    }
}

bool RecordWindow::exportTo(const QString& path) {
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(kUtf8ByteOrderMark) >= 0 &&
                         file.write(recordCsv(m_entries)) >= 0 && file.commit();
    if (!written) {
        showMessageBox(
            this, QMessageBox::Critical, QStringLiteral("Export as CSV"),
            QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return written;
}

}  // namespace pelora
