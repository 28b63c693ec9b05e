#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "ports/usb_adapter.h"
#include "record/record_entry.h"
#include "record/work_order.h"
#include "session/session.h"

/// @file
/// The JSON that the commands print with --json: the objects and the keys of everything
/// more than one command prints, built here and only here.

namespace pelora::cli {

/// @p text, or null when it is empty.
[[nodiscard]] QJsonValue textOrNull(const QString& text);
/// @p text (Latin-1, as the radio answers), or null when it is empty.
[[nodiscard]] QJsonValue textOrNull(const QByteArray& text);
/// @p row, or null when there is none.
[[nodiscard]] QJsonValue rowOrNull(std::optional<qint64> row);

/// @p object with what @p digits are: "kind", "mid" and "country" (ISO 3166 code), each null
/// where there is none (all three for a blank radio).
[[nodiscard]] QJsonObject withKindOf(QJsonObject object, const QString& digits);
/// @p object with the adapter's "vid", "pid", "serial", "manufacturer", "product", "chip" and
/// "location", each null where the system does not say.
[[nodiscard]] QJsonObject withAdapter(QJsonObject object, const UsbAdapter& adapter);

/// A Set's job as `set --json` names its fields.
[[nodiscard]] QJsonObject jsonOf(const JobDetails& job);
/// A row of the record, its columns named as the CSV's head names them.
[[nodiscard]] QJsonObject jsonOf(const RecordEntry& entry);
/// A work order as `orders --json` prints it.
[[nodiscard]] QJsonObject jsonOf(const WorkOrder& order);

/// The state as `orders` writes it: "open", "in-progress", "done", "cancelled".
[[nodiscard]] QString stateKey(OrderState state);
/// Whether how the Set ended is in the record: true, false when the record did not take it,
/// null when there was nothing to enter (no record, or nothing begun).
[[nodiscard]] QJsonValue recordedOf(const SetResult& result);

}  // namespace pelora::cli
