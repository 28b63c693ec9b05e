#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "record/record_entry.h"
#include "record/work_order.h"

/// @file
/// A fleet's list of radios, as a spreadsheet saves it, read into work orders and checked
/// with the Set's own rules before anything is stored.

namespace pelora {

class Record;

/// One problem of an order file: its line (from 1), the column as the file's header names
/// it (empty for the line as a whole) and what is wrong, in the Set's own words.
struct OrderFileProblem {
    int line = 0;
    QString column;
    QString text;
};

/// An order file read and checked: its orders in the file's order, each with its line, or
/// the problems that keep all of them out.
struct OrderFile {
    QList<WorkOrder> orders;
    QList<int> lines;
    QList<OrderFileProblem> problems;
    /// The MMSI's column as the header names it.
    QString mmsiColumn;
};

/// Reads @p bytes: CSV with a header row naming the columns (mmsi, vessel, call_sign,
/// licence, radio_model, radio_serial, note, or their Japanese names; in any order), in
/// UTF-8 with or without a byte-order mark or in Shift_JIS (code page 932), and checks each
/// line as a Set checks its number and job: the entry rules, a ship station's number, a MID
/// a country holds, the details in @p required, no detail too long, no MMSI twice.
[[nodiscard]] OrderFile readOrderFile(const QByteArray& bytes,
                                      const QList<JobRequirement>& required);

/// Reads and checks @p bytes as readOrderFile() does, and adds its orders unless the record
/// holds one of their MMSIs already (written by a Set that may have put it into a radio, or
/// as another live order), checked in the transaction that adds them; with what
/// @p record requires, and adds the orders to @p record only when no line has a problem: all
/// of them or none. Throws RecordError.
[[nodiscard]] OrderFile importOrderFile(const QByteArray& bytes, Record& record);

/// @p problem as "LINE: column: problem", without the column for the line as a whole.
[[nodiscard]] QString problemText(const OrderFileProblem& problem);

}  // namespace pelora
