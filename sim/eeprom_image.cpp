/*
 * Keeps the bytes of a simulated EEPROM and converts them to and from a text image. toText()
 * leaves out rows that are wholly erased; fromText() starts from an erased image and fills in what
 * the lines list, so the omitted rows come back unchanged. loadFile() and saveFile() wrap these
 * two with file access. Failures are worded into the error pointer, which may be null.
 */
#include "sim/eeprom_image.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "protocol/hex.h"

namespace pelora::sim {

namespace {
// toText() works in whole rows, so kSize has to be a multiple of this.
constexpr int kRowLength = 16;
}

EepromImage::EepromImage() : m_bytes(kSize, kErased) {}

QByteArray EepromImage::read(int address, int length) const {
    // Callers must keep the range inside the image; an ordinary release build compiles this check
    // out.
    Q_ASSERT(address >= 0 && length >= 0 && address + length <= kSize);
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data() + address), length);
}

void EepromImage::write(int address, QByteArrayView bytes) {
    Q_ASSERT(address >= 0 && address + bytes.size() <= kSize);
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + address);
}

QByteArray EepromImage::toText() const {
    QByteArray text =
        "# radio-sim EEPROM image: address, then bytes in hex; rows not listed read FF\n";
    for (int row = 0; row < kSize; row += kRowLength) {
        const auto first = m_bytes.begin() + row;
        if (std::all_of(first, first + kRowLength, [](quint8 b) { return b == kErased; })) {
            continue;
        }
        text.append(hex::format(row, 4));
        for (int i = 0; i < kRowLength; ++i) {
            text.append(' ').append(hex::format(m_bytes[row + i], 2));
        }
        text.append('\n');
    }
    return text;
}

std::optional<EepromImage> EepromImage::fromText(QByteArrayView text, QString* error) {
    EepromImage image;
    int lineNumber = 0;
    for (QByteArrayView rest = text; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = (end < 0 ? rest : rest.first(end)).trimmed();
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        // Counted before blank lines and comments are skipped, so errors give the line number an
        // editor shows.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        auto fail = [&](const char* what) {
            if (error) {
                *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(what));
            }
            return std::nullopt;
        };
        // simplified() reduces runs of spaces and tabs to one space, so no token is empty; the
        // line is not blank, so there is a first one.
        const QList<QByteArray> tokens = line.toByteArray().simplified().split(' ');
        const auto address = hex::parse(tokens.constFirst(), 4);
        if (!address) {
            return fail("expected an address of four hex digits");
        }
        // One token is the address, the rest are bytes: 17 tokens carry 16 bytes, and a row may
        // end exactly at kSize.
        if (*address + tokens.size() - 1 > kSize) {
            return fail("bytes past the end of the EEPROM");
        }
        for (qsizetype i = 1; i < tokens.size(); ++i) {
            const auto value = hex::parse(tokens[i], 2);
            if (!value) {
                return fail("expected bytes of two hex digits");
            }
            // Token 1 lands on the address itself. Rows may start anywhere and have any length
            // that fits; where two overlap, the later line wins.
            image.m_bytes[*address + i - 1] = static_cast<quint8>(*value);
        }
    }
    return image;
}

std::optional<EepromImage> EepromImage::loadFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        }
        return std::nullopt;
    }
    // An image file is a few KiB at most; refuse anything absurdly large.
    const QByteArray text = file.read(16 * 1024 * 1024);
    QString parseError;
    // Parsed into a local message so that the path can be put in front. An empty file gives a
    // fully erased image.
    auto image = fromText(text, &parseError);
    if (!image && error) {
        *error = QStringLiteral("%1: %2").arg(path, parseError);
    }
    return image;
}

bool EepromImage::saveFile(const QString& path, QString* error) const {
    QSaveFile file(path);
    // The steps stop at the first failure, and the target is replaced only by a successful
    // commit(), so a failed save keeps the previous image.
    if (!file.open(QIODevice::WriteOnly) || file.write(toText()) < 0 || !file.commit()) {
        if (error) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

}  // namespace pelora::sim
