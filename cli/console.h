#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdio>

/// @file
/// The console's two streams: data for scripts on standard output, words for people on
/// standard error.

namespace pelora::cli {

/// Writes @p text for the operator on standard error, line breaks as the console has them;
/// every control character but line breaks and TABs, and every bidirectional control, escaped.
void printHuman(const QString& text, bool endLine = true);

/// Whether @p stream is a terminal, on which a person reads and types.
[[nodiscard]] bool isTerminal(std::FILE* stream);
/// Writes @p text for the operator on standard error as a line that the next status line
/// replaces on a terminal (one line that updates); elsewhere a line of its own.
void printStatus(const QString& text);
/// Writes one line of data on standard output.
void printData(const QString& line);
/// Writes @p bytes on standard output as they are.
void printBytes(const QByteArray& bytes);
/// Writes @p object as one line of JSON on standard output.
void printJson(const QJsonObject& object);

/// Standard output for data of any length, line after line: gathered and written in large
/// pieces, as a write a line would cost more than the line. What is gathered is written when
/// flushed and when the stream ends.
class DataStream {
public:
    DataStream() = default;
    ~DataStream();
    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;

    void write(const QByteArray& bytes);
    /// @p line in UTF-8 and a line break.
    void writeLine(const QString& line);
    void writeJson(const QJsonObject& object);
    void flush();

private:
    QByteArray m_gathered;
};

}  // namespace pelora::cli
