/*
 * Renders a run as plain text and saves it. writeTrace() gets the text from traceText(), which
 * writes the commands and then the exchanges, each section headed by its count and in the order of
 * its list.
 */
#include "session/trace.h"

#include <QSaveFile>

namespace pelora {

namespace {

QString outcomeLine(const CommandOutcome& outcome) {
    QString text = outcome.outcome;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CRLF became LF above, so no carriage return stays before the indent: "a\r\nb" gives "a",
    // then "b" four spaces in.
    text.replace(u'\n', QLatin1String("\n    "));
    return outcome.time.toString(Qt::ISODateWithMs) + u' ' + outcome.command + QLatin1String(": ") +
           text;
}

}  // namespace

QString traceText(const QList<CommandOutcome>& outcomes, const QList<Exchange>& exchanges) {
    QString text = QStringLiteral("Commands (%1):\n").arg(outcomes.size());
    for (const CommandOutcome& outcome : outcomes) {
        text += outcomeLine(outcome) + u'\n';
    }
    text += QStringLiteral("\nThe line's last exchanges (%1, oldest first; -> sent, <- received):\n")
                .arg(exchanges.size());
    for (const Exchange& exchange : exchanges) {
        text += exchangeLine(exchange) + u'\n';
    }
    return text;
}

std::optional<QString> writeTrace(const QString& path, const QList<CommandOutcome>& outcomes,
                                  const QList<Exchange>& exchanges) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // A failed write needs no check here: QSaveFile remembers it, and commit() then returns false
    // and leaves an existing file untouched.
    file.write(traceText(outcomes, exchanges).toUtf8());
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace pelora
