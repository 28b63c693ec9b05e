#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "record/record_entry.h"

/// @file
/// How Sets ended that their record did not take before the program did (unrecorded outcomes):
/// kept in a file of this user's, beside the programs' settings, until a later run enters them.

namespace pelora {

/// A Set's outcome not yet in its row.
struct UnrecordedOutcome {
    QString record;  ///< where its row is: RecordLocation::description()
    qint64 row = 0;
    SetOutcome outcome = SetOutcome::Failed;
    QString error;      ///< for Failed: what went wrong
    QDateTime endedAt;  ///< UTC, when the Set ended
    /// The key of the run that began the row: only that run may complete it. It stays in
    /// the file, readable by its user alone, until the row is complete.
    QByteArray runKey;

    friend bool operator==(const UnrecordedOutcome&, const UnrecordedOutcome&) = default;
};

/// The file that keeps the outcomes: readable by its user alone, rewritten whole at each
/// change, under a lock, so that the window and pelora-mmsi may end at the same moment.
class UnrecordedOutcomesFile {
public:
    /// unentered-outcomes.json in the programs' settings folder (PELORA_MMSI under the
    /// user's configuration folder), the same for both programs. The file keeps the name
    /// that earlier programs gave it, so that their outcomes are still entered.
    UnrecordedOutcomesFile();
    explicit UnrecordedOutcomesFile(QString path);

    [[nodiscard]] const QString& path() const { return m_path; }
    /// The outcomes kept for rows of @p record; none when the file is not there or unreadable.
    [[nodiscard]] QList<UnrecordedOutcome> of(const QString& record) const;
    /// Adds @p outcomes. Returns false when the file could not be written.
    bool add(const QList<UnrecordedOutcome>& outcomes);
    /// Forgets @p outcomes, now in their rows; the file goes when it keeps nothing more.
    bool remove(const QList<UnrecordedOutcome>& outcomes);

private:
    [[nodiscard]] QList<UnrecordedOutcome> all() const;
    bool write(const QList<UnrecordedOutcome>& outcomes);

    QString m_path;
};

}  // namespace pelora
