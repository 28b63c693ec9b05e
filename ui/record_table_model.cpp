/*
 * Feeds a table view from the record page by page. setFilter() empties the model and reads the
 * first page; the view then asks canFetchMore() and fetchMore() for the rest as it scrolls.
 * m_entries holds what was read, in the record's order, and its last id marks where the next page
 * starts.
 */
#include "ui/record_table_model.h"

#include "session/session_messages.h"

namespace pelora {

namespace {

// The order here is the order on screen and the index into kHeaders. A new column goes before
// ColumnCount and needs its header at the same position and its own case in cellText().
enum Column {
    Row,
    Time,
    Bench,
    Port,
    AdapterSerial,
    MmsiBefore,
    MmsiAskedFor,
    Outcome,
    Vessel,
    RadioSerial,
    ServerLogin,
    ColumnCount
};

// In English, as the sources have them; headerData() shows them in the operator's language.
constexpr const char* kHeaders[ColumnCount] = {
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Row"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Time"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Bench"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Port"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Adapter serial"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "MMSI before"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "MMSI asked for"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Outcome"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Vessel"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Radio serial"),
    QT_TRANSLATE_NOOP("pelora::RecordTableModel", "Server login"),
};

// A column without a case shows an empty cell.
QString cellText(const RecordEntry& entry, int column) {
    switch (column) {
        case Row:
            return QString::number(entry.id);
        case Time:
            return entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case Bench:
            return entry.host;
        case Port:
            return entry.port.portName;
        case AdapterSerial:
            return entry.port.usbSerialNumber;
        case MmsiBefore:
            return entry.mmsiBefore;
        case MmsiAskedFor:
            return entry.mmsiRequested;
        case Outcome:
            return messages::recordStatus(entry.status);
        case Vessel:
            return entry.job.vessel;
        case RadioSerial:
            return entry.job.radioSerial;
        case ServerLogin:
            return writerSeenByServer(entry);
        default:
            return {};
    }
}

}  // namespace

RecordTableModel::RecordTableModel(SessionRecord& record, int pageRows, QObject* parent)
    : QAbstractTableModel(parent), m_record(record), m_pageRows(pageRows) {}

void RecordTableModel::setFilter(const RecordFilter& filter) {
    beginResetModel();
    m_filter = filter;
    m_entries.clear();
    // Cleared before the read below, which canFetchMore() would otherwise refuse: a new model
    // starts with this true, and so does one read to its end.
    m_allRead = false;
    endResetModel();
    // Called once the reset is over, since rows may not be inserted inside it. If this read fails
    // the table stays empty.
    fetchMore({});
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    return cellText(m_entries.at(index.row()), index.column());
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= ColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return tr(kHeaders[section]);
}

bool RecordTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_allRead;
}

void RecordTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    QList<RecordEntry> page;
    try {
        // The next page is asked for by the id of the last row held, not by a count of rows; an
        // empty model passes none and starts at the beginning.
        const std::optional<qint64> after =
            m_entries.isEmpty() ? std::nullopt : std::optional(m_entries.last().id);
        page = m_record.page(m_filter, after, m_pageRows);
        m_problem.clear();
    } catch (const RecordError& error) {
        // The rows read stay; the next scroll or key tries again.
        m_problem = messages::recordProblem(error);
        // m_allRead is still false here, which is what lets a later call try again.
        emit readEnded();
        return;
    }
    // A short page means the end. With pages of 200, a read of 137 rows ends it; if exactly 200
    // remained, one more read comes back empty and ends it then.
    m_allRead = page.size() < m_pageRows;
    // An empty page must not announce rows, as its last index would come before its first. With
    // 400 rows held and 50 read, rows 400 to 449 are announced.
    if (!page.isEmpty()) {
        const int first = static_cast<int>(m_entries.size());
        beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
        m_entries += page;
        endInsertRows();
    }
    emit readEnded();
}

}  // namespace pelora
