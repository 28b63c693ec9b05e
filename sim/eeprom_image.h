#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

/// @file
/// The radio's EEPROM: 64 KiB, erased bytes read as FF.

namespace pelora::sim {

class EepromImage {
public:
    static constexpr int kSize = 0x10000;
    static constexpr quint8 kErased = 0xFF;

    EepromImage();

    /// The bytes at [address, address + length); the range must lie inside the image.
    [[nodiscard]] QByteArray read(int address, int length) const;
    /// Stores @p bytes from @p address on; the range must lie inside the image.
    void write(int address, QByteArrayView bytes);

    [[nodiscard]] bool operator==(const EepromImage&) const = default;

    /// The text form kept in an --eeprom file: comment lines starting with '#', then one line
    /// per 16-byte row that is not all FF: the row's address in four hex digits and its
    /// bytes in two hex digits each, separated by spaces ("0400 21 12 34 56 70 00 FF ...").
    [[nodiscard]] QByteArray toText() const;
    /// Reads the text form. Any address may start a line and a line may hold any number of
    /// bytes; rows not mentioned stay FF. On a malformed text, returns nothing and sets
    /// @p error to a message naming the line.
    [[nodiscard]] static std::optional<EepromImage> fromText(QByteArrayView text,
                                                             QString* error = nullptr);

    /// Loads @p path; fails (with @p error set) when it cannot be read or is malformed.
    [[nodiscard]] static std::optional<EepromImage> loadFile(const QString& path,
                                                             QString* error = nullptr);
    /// Replaces @p path atomically with the text form.
    [[nodiscard]] bool saveFile(const QString& path, QString* error = nullptr) const;

private:
    std::vector<quint8> m_bytes;
};

}  // namespace pelora::sim
