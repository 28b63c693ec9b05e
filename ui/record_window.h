#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <optional>

#include "certificate/certificate.h"
#include "session/session_record.h"
#include "ui/record_table_model.h"

namespace pelora {

/// The record in a window of its own: newest first, read as one scrolls, filtered by MMSI or
/// vessel as one types, and exported as CSV for a spreadsheet; a confirmed Set's certificate
/// or label on request.
class RecordWindow : public QWidget {
    Q_OBJECT

public:
    /// Shows @p record, which outlives the window.
    explicit RecordWindow(SessionRecord& record, QWidget* parent = nullptr);

    /// Reads the record again with the filter as it stands.
    void reload();
    /// Writes the rows that pass the filter to @p path as CSV, all of them, whether scrolled
    /// to or not. False, with a message shown, when it fails.
    bool exportTo(const QString& path);

private:
    void showProblem();
    /// The caption of the export's file dialog and of its boxes.
    [[nodiscard]] static QString exportCaption();
    void askWhereAndExport();
    /// Saves @p page of the selected row, or says why that row gets none.
    void saveSelected(CertificatePage page);
    /// Prints @p page of the selected row on its printer, or says why that row gets none.
    void printSelected(CertificatePage page);
    [[nodiscard]] std::optional<RecordEntry> selectedEntry() const;
    void enableRowButtons();

    SessionRecord& m_record;
    RecordTableModel* m_rows = nullptr;
    QLineEdit* m_filter = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_certificateButton = nullptr;
    QPushButton* m_labelButton = nullptr;
    QPushButton* m_printCertificateButton = nullptr;
    QPushButton* m_printLabelButton = nullptr;
};

}  // namespace pelora
