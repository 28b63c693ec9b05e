// The Windows program file's resources, compiled with MinGW-w64's resource compiler and read
// back as Windows reads them: the icon, the manifest, and the version information that
// Explorer shows under Properties > Details.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Resource types and the language the program file's resources are in.
constexpr quint16 kRtIcon = 3;
constexpr quint16 kRtGroupIcon = 14;
constexpr quint16 kRtVersion = 16;
constexpr quint16 kRtManifest = 24;
constexpr quint16 kUsEnglish = 0x0409;

quint16 word(const QByteArray& bytes, qsizetype at) {
    return static_cast<quint16>(static_cast<quint8>(bytes.at(at)) |
                                static_cast<quint8>(bytes.at(at + 1)) << 8);
}
quint32 dword(const QByteArray& bytes, qsizetype at) {
    return word(bytes, at) | static_cast<quint32>(word(bytes, at + 2)) << 16;
}
qsizetype alignedTo4(qsizetype offset) { return (offset + 3) & ~qsizetype(3); }

// A NUL-terminated UTF-16 string at @p at; @p end is set past its NUL.
QString utf16String(const QByteArray& bytes, qsizetype at, qsizetype* end) {
    QString text;
    for (; word(bytes, at) != 0; at += 2) {
        text.append(QChar(word(bytes, at)));
    }
    *end = at + 2;
    return text;
}

// One resource of a .res file. Names that are strings are kept as such, numbers as numbers.
struct Resource {
    quint16 type = 0;
    QString name;
    quint16 language = 0;
    QByteArray data;
};

// A type or name field of a resource header: 0xFFFF and a number, or a UTF-16 string.
QString typeOrName(const QByteArray& bytes, qsizetype at, qsizetype* end) {
    if (word(bytes, at) == 0xFFFF) {
        *end = at + 4;
        return QString::number(word(bytes, at + 2));
    }
    return utf16String(bytes, at, end);
}

QList<Resource> readResFile(const QByteArray& bytes) {
    QList<Resource> resources;
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        const quint32 dataSize = dword(bytes, at);
        const quint32 headerSize = dword(bytes, at + 4);
        qsizetype field = at + 8;
        Resource resource;
        resource.type = typeOrName(bytes, field, &field).toUShort();
        resource.name = typeOrName(bytes, field, &field);
        field = alignedTo4(field);
        resource.language = word(bytes, field + 6);
        resource.data = bytes.mid(at + headerSize, dataSize);
        if (dataSize > 0) {  // the file starts with an empty entry that marks it as 32-bit
            resources.append(resource);
        }
        at = alignedTo4(at + headerSize + dataSize);
    }
    return resources;
}

QList<Resource> ofType(const QList<Resource>& resources, quint16 type) {
    QList<Resource> found;
    for (const Resource& resource : resources) {
        if (resource.type == type) {
            found.append(resource);
        }
    }
    return found;
}

// A node of the version information tree: VS_VERSIONINFO, StringFileInfo, a string table,
// one string, VarFileInfo or Var.
struct VersionNode {
    QString key;
    QByteArray value;  // text values as UTF-16, without the NUL
    QList<VersionNode> children;

    [[nodiscard]] const VersionNode* child(const QString& wanted) const {
        for (const VersionNode& node : children) {
            if (node.key == wanted) {
                return &node;
            }
        }
        return nullptr;
    }
    [[nodiscard]] QString text() const {
        return QString(reinterpret_cast<const QChar*>(value.constData()), value.size() / 2);
    }
};

VersionNode readVersionNode(const QByteArray& bytes, qsizetype at) {
    const quint16 length = word(bytes, at);
    const quint16 valueLength = word(bytes, at + 2);
    const bool isText = word(bytes, at + 4) == 1;
    VersionNode node;
    qsizetype field = at + 6;
    node.key = utf16String(bytes, field, &field);
    field = alignedTo4(field);
    // A text value's length counts UTF-16 units with the NUL; a binary one's counts bytes.
    const qsizetype valueBytes = isText ? 2 * qMax<qsizetype>(valueLength - 1, 0) : valueLength;
    node.value = bytes.mid(field, valueBytes);
    field = alignedTo4(field + (isText ? 2 * valueLength : valueLength));
    while (field < at + length) {
        node.children.append(readVersionNode(bytes, field));
        field = alignedTo4(field + word(bytes, field));
    }
    return node;
}

// Every element of @p xml by its name, with its attributes; none when the XML is not well-formed.
QMultiMap<QString, QXmlStreamAttributes> elementsOf(const QByteArray& xml) {
    QMultiMap<QString, QXmlStreamAttributes> elements;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            elements.insert(reader.name().toString(), reader.attributes());
        }
    }
    return reader.hasError() ? decltype(elements){} : elements;
}

}  // namespace

class TestWindowsResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void iconIsOne32By32ImageOf32Bits();
    void manifestAsksForThemedControlsAndNoElevation();
    void versionInformationIsUsEnglish1000();

private:
    QList<Resource> m_resources;
};

void TestWindowsResources::initTestCase() {
    const QString rcFile = qEnvironmentVariable("WINDOWS_RC");
    QVERIFY2(QFile::exists(rcFile), "WINDOWS_RC names no file");
    QTemporaryDir dir;
    const QString resFile = dir.filePath(QStringLiteral("resources.res"));
    QProcess windres;
    windres.start(QStringLiteral("x86_64-w64-mingw32-windres"),
                  {QStringLiteral("--input"), rcFile, QStringLiteral("--output-format=res"),
                   QStringLiteral("--output"), resFile});
    QVERIFY2(windres.waitForFinished(60000),
             "x86_64-w64-mingw32-windres did not run (package binutils-mingw-w64-x86-64)");
    QVERIFY2(windres.exitStatus() == QProcess::NormalExit && windres.exitCode() == 0,
             windres.readAllStandardError().constData());
    QFile res(resFile);
    QVERIFY(res.open(QIODevice::ReadOnly));
    m_resources = readResFile(res.readAll());
    for (const Resource& resource : m_resources) {
        QCOMPARE(resource.language, kUsEnglish);
    }
}

void TestWindowsResources::iconIsOne32By32ImageOf32Bits() {
    const auto groups = ofType(m_resources, kRtGroupIcon);
    QCOMPARE(groups.size(), 1);
    const QByteArray& group = groups.front().data;  // GRPICONDIR and its entries
    QCOMPARE(word(group, 4), 1);                     // one image
    const qsizetype entry = 6;
    QCOMPARE(static_cast<quint8>(group.at(entry)), 32);      // width
    QCOMPARE(static_cast<quint8>(group.at(entry + 1)), 32);  // height
    QCOMPARE(word(group, entry + 6), 32);                    // bits per pixel

    // The image itself, which the group entry only describes.
    const auto images = ofType(m_resources, kRtIcon);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.front().name, QString::number(word(group, entry + 12)));
    const QByteArray& bitmap = images.front().data;  // BITMAPINFOHEADER, then the pixels
    QCOMPARE(dword(bitmap, 4), 32u);                 // width
    QCOMPARE(dword(bitmap, 8), 64u);                 // height of colour and mask together
    QCOMPARE(word(bitmap, 14), 32);                  // bits per pixel
}

void TestWindowsResources::manifestAsksForThemedControlsAndNoElevation() {
    const auto manifests = ofType(m_resources, kRtManifest);
    QCOMPARE(manifests.size(), 1);
    QCOMPARE(manifests.front().name, QStringLiteral("1"));  // the one a process starts with
    const auto elements = elementsOf(manifests.front().data);
    QVERIFY2(!elements.isEmpty(), "the manifest is not well-formed XML");

    const auto identities = elements.values(QStringLiteral("assemblyIdentity"));
    const auto commonControls =
        std::find_if(identities.begin(), identities.end(), [](const QXmlStreamAttributes& a) {
            return a.value(QStringLiteral("name")) ==
                   QStringLiteral("Microsoft.Windows.Common-Controls");
        });
    QVERIFY(commonControls != identities.end());
    QCOMPARE(commonControls->value(QStringLiteral("version")), QStringLiteral("6.0.0.0"));
    QCOMPARE(commonControls->value(QStringLiteral("processorArchitecture")), QStringLiteral("*"));
    QCOMPARE(commonControls->value(QStringLiteral("language")), QStringLiteral("*"));

    const auto levels = elements.values(QStringLiteral("requestedExecutionLevel"));
    QCOMPARE(levels.size(), 1);
    QCOMPARE(levels.front().value(QStringLiteral("level")), QStringLiteral("asInvoker"));
    QCOMPARE(levels.front().value(QStringLiteral("uiAccess")), QStringLiteral("false"));
}

void TestWindowsResources::versionInformationIsUsEnglish1000() {
    const auto versions = ofType(m_resources, kRtVersion);
    QCOMPARE(versions.size(), 1);
    const VersionNode root = readVersionNode(versions.front().data, 0);
    QCOMPARE(root.key, QStringLiteral("VS_VERSION_INFO"));

    // VS_FIXEDFILEINFO: the numeric versions, and a program rather than a library.
    const QByteArray& fixed = root.value;
    QCOMPARE(dword(fixed, 0), 0xFEEF04BDu);
    QCOMPARE(dword(fixed, 8), 0x00010000u);   // file version 1.0
    QCOMPARE(dword(fixed, 12), 0x00000000u);  // .0.0
    QCOMPARE(dword(fixed, 16), 0x00010000u);  // product version 1.0
    QCOMPARE(dword(fixed, 20), 0x00000000u);  // .0.0
    QCOMPARE(dword(fixed, 36), 1u);           // VFT_APP

    const VersionNode* strings = root.child(QStringLiteral("StringFileInfo"));
    QVERIFY(strings);
    QCOMPARE(strings->children.size(), 1);
    const VersionNode& table = strings->children.front();
    QCOMPARE(table.key, QStringLiteral("040904E4"));
    QMap<QString, QString> values;
    for (const VersionNode& string : table.children) {
        values.insert(string.key, string.text());
    }
    QCOMPARE(values.keys(), (QStringList{"CompanyName", "FileVersion", "LegalCopyright",
                                         "LegalTrademarks", "ProductVersion"}));
    QCOMPARE(values.value("FileVersion"), QStringLiteral("1.0.0.0"));
    QCOMPARE(values.value("ProductVersion"), QStringLiteral("1.0.0.0"));
    for (const char* key : {"CompanyName", "LegalCopyright", "LegalTrademarks"}) {
        QVERIFY2(!values.value(key).trimmed().isEmpty(), qPrintable(key));
    }

    const VersionNode* variables = root.child(QStringLiteral("VarFileInfo"));
    QVERIFY(variables);
    const VersionNode* translation = variables->child(QStringLiteral("Translation"));
    QVERIFY(translation);
    QCOMPARE(translation->value.size(), 4);
    QCOMPARE(word(translation->value, 0), kUsEnglish);
    QCOMPARE(word(translation->value, 2), 1252);
}

QTEST_GUILESS_MAIN(TestWindowsResources)
#include "tst_windows_resources.moc"
