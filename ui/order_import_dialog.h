#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "session/order_import.h"
#include "session/session_record.h"

namespace pelora {

/// The problems that keep an order file out, every one as "LINE: column: problem" in one
/// list the operator can scroll and copy from.
class OrderImportProblems : public QDialog {
    Q_OBJECT

public:
    OrderImportProblems(const QString& path, const QList<OrderFileProblem>& problems,
                        QWidget* parent = nullptr);
};

/// "Import orders…": the same checks and words as `pelora-mmsi orders import`, and nothing
/// added unless every line is good.
namespace OrderImporting {

/// Asks for a CSV file and imports it into @p record; true when orders were added.
bool askForFileAndImport(QWidget* parent, SessionRecord& record);

/// Imports the orders of the file at @p path into @p record and says how it went; true when
/// orders were added.
bool importFile(QWidget* parent, SessionRecord& record, const QString& path);

}  // namespace OrderImporting

}  // namespace pelora
