#include "console.h"

#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

namespace pelora::cli {

void printHuman(const QString& text, bool endLine) {
    QTextStream err(stderr);
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    err << plain;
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

}  // namespace pelora::cli
