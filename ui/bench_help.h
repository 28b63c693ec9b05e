#pragma once

#include <QCoreApplication>

class QWidget;

namespace pelora {

class RecordLocation;
class Session;

/// The Help menu's check-up of the bench and support report, as pelora-mmsi doctor and
/// support-report give them.
class BenchHelp {
    Q_DECLARE_TR_FUNCTIONS(BenchHelp)

public:
    /// Opens the check-up's box, which says "Checking…" while the checks run on a thread of
    /// their own (a record's server may take seconds to answer, or not answer) and then shows
    /// their lines, the problems first. Returns at once.
    static void showCheckup(QWidget* parent, const RecordLocation& record);
    /// Asks where, then writes the support report with this run's commands and the line's
    /// last exchanges on a thread of its own, as the check-up runs, while its box says it is
    /// being written; the box then says where it went and what it holds, or why it could not
    /// be written. Returns once asked.
    static void askWhereAndSaveReport(QWidget* parent, const RecordLocation& record,
                                      Session& session);
};

}  // namespace pelora
