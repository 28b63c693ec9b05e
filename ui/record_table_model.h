#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "session/session_record.h"

namespace pelora {

/// The rows of the record that pass a filter, newest first, for a table view. The record
/// applies the filter, and the rows are read a page at a time as the view scrolls to them, so
/// that a record of any size opens at once and holds only what was looked at.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    /// Rows read at a time: a few screens full.
    static constexpr int kPageRows = 200;

    /// Reads @p record, which outlives the model; nothing until setFilter().
    explicit RecordTableModel(SessionRecord& record, int pageRows = kPageRows,
                              QObject* parent = nullptr);

    /// Shows the rows that pass @p filter, read anew from the newest.
    void setFilter(const RecordFilter& filter);
    [[nodiscard]] const RecordFilter& filter() const { return m_filter; }
    /// The row @p row as read; @p row must be below rowCount().
    [[nodiscard]] const RecordEntry& entryAt(int row) const { return m_entries.at(row); }
    /// Why the last read failed, for the operator; empty when it did not.
    [[nodiscard]] const QString& problem() const { return m_problem; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] bool canFetchMore(const QModelIndex& parent) const override;
    /// Reads the next page of rows.
    void fetchMore(const QModelIndex& parent) override;

signals:
    /// A read ended, and problem() says whether it failed.
    void readEnded();

private:
    SessionRecord& m_record;
    const int m_pageRows;
    RecordFilter m_filter;
    QList<RecordEntry> m_entries;
    bool m_allRead = true;
    QString m_problem;
};

}  // namespace pelora
