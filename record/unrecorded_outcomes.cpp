/*
 * Keeps a list of outcomes as a JSON array on disk. Adding and removing take the same path: hold
 * the lock, read the whole list, change it in memory, write it back whole. Without the lock, two
 * programs doing this together could each drop the other's entries. Looking up one record's
 * outcomes takes no lock, since a rewrite puts the new file in place in one step. Objects are
 * checked as they are read, and one that lacks a needed field is left out.
 */
#include "record/unrecorded_outcomes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace pelora {

namespace {

// The outcomes that outcomeOf() can recognise. One missing here would still be written to the
// file, but its object would be left out when read back.
constexpr SetOutcome kOutcomes[] = {SetOutcome::Confirmed, SetOutcome::NotConfirmed,
                                    SetOutcome::NotWritten, SetOutcome::Failed,
                                    SetOutcome::NotStarted};

QString outcomeCode(SetOutcome outcome) {
    return statusCode(completedStatus(outcome));
}

// Turns a code back by trying outcomeCode() on each listed outcome, so the two directions cannot
// drift apart. An unknown or empty code gives nothing.
std::optional<SetOutcome> outcomeOf(const QString& code) {
    for (const SetOutcome outcome : kOutcomes) {
        if (outcomeCode(outcome) == code) {
            return outcome;
        }
    }
    return std::nullopt;
}

// The end time keeps its milliseconds because remove() compares whole outcomes: cut to seconds, a
// time read back would no longer equal the one the caller holds.
QJsonObject jsonOf(const UnrecordedOutcome& kept) {
    return {{QStringLiteral("record"), kept.record},
            {QStringLiteral("row"), kept.row},
            {QStringLiteral("outcome"), outcomeCode(kept.outcome)},
            {QStringLiteral("error"), kept.error},
            {QStringLiteral("ended_at"), kept.endedAt.toString(Qt::ISODateWithMs)},
            {QStringLiteral("run_key"), QString::fromLatin1(kept.runKey)}};
}

// Absent fields and fields of the wrong type read as empty text or 0, so the single check before
// the return catches both: an object without "row" gives row 0 and is refused. An empty error text
// is accepted.
std::optional<UnrecordedOutcome> outcomeFrom(const QJsonObject& object) {
    const auto outcome = outcomeOf(object.value(QStringLiteral("outcome")).toString());
    UnrecordedOutcome kept;
    kept.record = object.value(QStringLiteral("record")).toString();
    kept.row = object.value(QStringLiteral("row")).toInteger();
    kept.error = object.value(QStringLiteral("error")).toString();
    kept.endedAt = QDateTime::fromString(object.value(QStringLiteral("ended_at")).toString(),
                                         Qt::ISODateWithMs);
    kept.runKey = object.value(QStringLiteral("run_key")).toString().toLatin1();
    if (!outcome || kept.record.isEmpty() || kept.row <= 0 || !kept.endedAt.isValid() ||
        kept.runKey.isEmpty()) {
        return std::nullopt;
    }
    kept.outcome = *outcome;
    return kept;
}

// Held while the file is read and written again, by whichever program ends or starts.
class FileLock {
public:
    // The lock is a file of its own beside the data ("a.json" is guarded by "a.json.lock"), as the
    // data file is itself replaced at each write. Waits at most five seconds; the lock goes when
    // this object does.
    explicit FileLock(const QString& path) : m_lock(path + QStringLiteral(".lock")) {
        m_locked = m_lock.tryLock(5000);
    }
    // To be asked before the file is touched: a lock that could not be had is told only here, not
    // thrown.
    [[nodiscard]] bool locked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

}  // namespace

UnrecordedOutcomesFile::UnrecordedOutcomesFile()
    : UnrecordedOutcomesFile(
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
          QStringLiteral("/PELORA_MMSI/unentered-outcomes.json")) {}

UnrecordedOutcomesFile::UnrecordedOutcomesFile(QString path) : m_path(std::move(path)) {}

QList<UnrecordedOutcome> UnrecordedOutcomesFile::of(const QString& record) const {
    QList<UnrecordedOutcome> found;
    for (const UnrecordedOutcome& kept : all()) {
        if (kept.record == record) {
            found.append(kept);
        }
    }
    return found;
}

QList<UnrecordedOutcome> UnrecordedOutcomesFile::all() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<UnrecordedOutcome> outcomes;
    // Text that is not JSON, or whose top level is not an array, gives an empty array here and so
    // no outcomes.
    for (const QJsonValue value : QJsonDocument::fromJson(file.readAll()).array()) {
        if (const auto kept = outcomeFrom(value.toObject())) {
            outcomes.append(*kept);
        }
    }
    return outcomes;
}

bool UnrecordedOutcomesFile::add(const QList<UnrecordedOutcome>& outcomes) {
    if (outcomes.isEmpty()) {
        return true;
    }
    // The folder comes before the lock, whose file lies in it and could not be made without it.
    if (!QDir().mkpath(QFileInfo(m_path).path())) {
        return false;
    }
    const FileLock lock(m_path);
    if (!lock.locked()) {
        return false;
    }
    QList<UnrecordedOutcome> kept = all();
    for (const UnrecordedOutcome& outcome : outcomes) {
        // Equal in every field means the same outcome, so adding one a second time leaves a single
        // entry and still succeeds.
        if (!kept.contains(outcome)) {
            kept.append(outcome);
        }
    }
    return write(kept);
}

bool UnrecordedOutcomesFile::remove(const QList<UnrecordedOutcome>& outcomes) {
    if (outcomes.isEmpty()) {
        return true;
    }
    const FileLock lock(m_path);
    if (!lock.locked()) {
        return false;
    }
    QList<UnrecordedOutcome> kept = all();
    // Works on the list as just read under the lock, so outcomes that another program has added
    // since the caller looked stay.
    kept.removeIf([&](const UnrecordedOutcome& each) { return outcomes.contains(each); });
    if (kept.isEmpty()) {
        // A removal that fails because there is no file counts as success: nothing is kept either
        // way.
        return QFile::remove(m_path) || !QFile::exists(m_path);
    }
    return write(kept);
}

// The caller holds the FileLock. The text goes to a temporary file that takes the place of the old
// one at commit(), so a failure on the way leaves the old list whole.
bool UnrecordedOutcomesFile::write(const QList<UnrecordedOutcome>& outcomes) {
    QJsonArray array;
    for (const UnrecordedOutcome& kept : outcomes) {
        array.append(jsonOf(kept));
    }
    QSaveFile file(m_path);
    // Its user's alone from the start: it holds the keys that complete the rows.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false.
    file.write(QJsonDocument(array).toJson());
    return file.commit();
}

}  // namespace pelora
