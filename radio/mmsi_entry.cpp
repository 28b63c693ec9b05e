/*
 * Filters the operator's keys one at a time, checks the whole text, and turns it into the field to
 * write. mmsiFieldFor checks nothing itself, so checkMmsiEntry must have returned Valid first.
 */
#include "radio/mmsi_entry.h"

#include <algorithm>

namespace pelora {

namespace {
constexpr qsizetype kMmsiLength = 9;
constexpr QChar kBackspace(8);
}  // namespace

QChar KeyCheckN(QChar Key) {
    if (AcceptStrN.contains(Key) || Key == kBackspace) {
        return Key;
    }
    return QChar(0);
}

MmsiEntryCheck checkMmsiEntry(const QString& text) {
    if (text.size() != kMmsiLength) {
        return MmsiEntryCheck::WrongLength;
    }
    // Only ASCII digits: no sign, blank, "$" hexadecimal or other scripts' digits.
    const bool digitsOnly = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (!digitsOnly) {
        return MmsiEntryCheck::NotANumber;
    }
    // Nine digits are at most 999999999, which fits a 32-bit int, so toInt cannot overflow.
    const int value = text.toInt();
    if (value < kMmsiMin || value > kMmsiMax) {
        return MmsiEntryCheck::OutOfRange;
    }
    return MmsiEntryCheck::Valid;
}

QByteArray mmsiFieldFor(const QString& digits) { return digits.toLatin1() + '0'; }

}  // namespace pelora
