// What a certificate's QR code holds, as a scanner reads it from the PDF: every field exactly
// as recorded, whatever characters a vessel or call sign contains.

#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "certificate/certificate.h"

using namespace pelora;

namespace {

// What @p program prints for @p args; empty when it fails.
QByteArray outputOf(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    return process.readAllStandardOutput();
}

// The QR code on a PDF's first page, drawn at 300 dpi and decoded, without zbarimg's line end.
QString qrCodeOn(const QString& pdf) {
    const QString image = pdf + QStringLiteral("-page");
    outputOf(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), pdf, image});
    QByteArray raw =
        outputOf(QStringLiteral("zbarimg"),
                 {QStringLiteral("-q"), QStringLiteral("--raw"), image + QStringLiteral(".png")});
    if (raw.endsWith('\n')) {
        raw.chop(1);
    }
    return QString::fromUtf8(raw);
}

// The fields of a QR text as a reader takes them apart: "KEY:value" pairs split at ";", a
// backslash taking the next character as it is.
QMap<QString, QString> fieldsOf(const QString& text) {
    QMap<QString, QString> fields;
    QString key;
    QString value;
    bool inValue = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString& target = inValue ? value : key;
        if (c == u'\\' && i + 1 < text.size()) {
            target.append(text.at(++i));
        } else if (c == u':' && !inValue) {
            inValue = true;
        } else if (c == u';') {
            fields.insert(std::exchange(key, {}), std::exchange(value, {}));
            inValue = false;
        } else {
            target.append(c);
        }
    }
    fields.insert(key, value);
    return fields;
}

}  // namespace

class TestCertificate : public QObject {
    Q_OBJECT

private slots:
    void theQrCodeHoldsEachFieldAsRecorded_data() {
        QTest::addColumn<QString>("vessel");
        QTest::addColumn<QString>("callSign");
        QTest::newRow("place marker") << QStringLiteral("A%1B") << QStringLiteral("JD%2");
        QTest::newRow("separators") << QStringLiteral("X;ROW:9") << QStringLiteral("a\\;b:");
        QTest::newRow("NUL") << QStringLiteral("Sakura") + QChar(u'\0') + QStringLiteral("Maru")
                             << QStringLiteral("JD2345");
    }
    void theQrCodeHoldsEachFieldAsRecorded() {
        QFETCH(QString, vessel);
        QFETCH(QString, callSign);
        RecordEntry entry;
        entry.id = 42;
        entry.event = RecordEntry::Event::Set;
        entry.status = RecordEntry::Status::Confirmed;
        entry.time = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
        entry.mmsiRequested = QStringLiteral("431234560");
        entry.job.vessel = vessel;
        entry.job.callSign = callSign;

        const QString pdf = m_folder.filePath(QStringLiteral("certificate.pdf"));
        QCOMPARE(writeCertificate(entry, CertificatePage::Certificate, pdf), std::nullopt);
        const QString decoded = qrCodeOn(pdf);
        QCOMPARE(decoded, certificateQrText(entry));
        const QMap<QString, QString> fields = fieldsOf(decoded);
        QCOMPARE(fields.keys(), (QStringList{"CALLSIGN", "MMSI", "ROW", "VESSEL"}));
        QCOMPARE(fields.value("MMSI"), entry.mmsiRequested);
        QCOMPARE(fields.value("VESSEL"), vessel);
        QCOMPARE(fields.value("CALLSIGN"), callSign);
        QCOMPARE(fields.value("ROW"), QStringLiteral("42"));
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestCertificate)
#include "tst_certificate.moc"
