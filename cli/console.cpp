#include "cli/console.h"

#include <QJsonDocument>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "record/record_export.h"

namespace pelora::cli {

namespace {
// Whether the last thing on the terminal is a status line, which the next text replaces.
bool g_statusShown = false;
}  // namespace

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

void printStatus(const QString& text) {
    if (!isTerminal(stderr)) {
        printHuman(text);
        return;
    }
    QTextStream err(stderr);
    // Back to the line's start, the line cleared.
    err << "\r\x1b[K" << text;
    g_statusShown = true;
}

void printHuman(const QString& text, bool endLine) {
    QTextStream err(stderr);
    if (std::exchange(g_statusShown, false)) {
        err << '\n';
    }
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Messages carry names from other benches, USB descriptors and the radio: only their
    // own line breaks and columns reach the terminal as they are.
    QStringList lines = plain.split(u'\n');
    for (QString& line : lines) {
        QStringList columns = line.split(u'\t');
        for (QString& column : columns) {
            column = withControlsEscaped(column);
        }
        line = columns.join(u'\t');
    }
    err << lines.join(u'\n');
    if (endLine) {
        err << '\n';
    }
}

void printData(const QString& line) { QTextStream(stdout) << line << '\n'; }

void printBytes(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void printJson(const QJsonObject& object) {
    printData(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

namespace {
constexpr qsizetype kDataPieceBytes = 64 * 1024;
}  // namespace

DataStream::~DataStream() {
    flush();
}

void DataStream::write(const QByteArray& bytes) {
    m_gathered += bytes;
    if (m_gathered.size() >= kDataPieceBytes) {
        flush();
    }
}

void DataStream::writeLine(const QString& line) {
    write(line.toUtf8() + '\n');
}

void DataStream::writeJson(const QJsonObject& object) {
    write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

void DataStream::flush() {
    printBytes(m_gathered);
    m_gathered.resize(0);  // keeps its memory for the next piece
}

}  // namespace pelora::cli
