#include "console.h"

#include <QJsonDocument>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

#include "record_export.h"

namespace pelora::cli {

void printHuman(const QString& text, bool endLine) {
    QTextStream err(stderr);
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
