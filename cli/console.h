#pragma once

#include <QJsonObject>
#include <QString>

/// @file
/// The console's two streams: data for scripts on standard output, words for people on
/// standard error.

namespace pelora::cli {

/// Writes @p text for the operator on standard error, line breaks as the console has them.
void printHuman(const QString& text, bool endLine = true);
/// Writes one line of data on standard output.
void printData(const QString& line);
/// Writes @p object as one line of JSON on standard output.
void printJson(const QJsonObject& object);

}  // namespace pelora::cli
