#include "console.h"

#include <QJsonDocument>
#include <QTextStream>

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

void printJson(const QJsonObject& object) {
    printData(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

}  // namespace pelora::cli
