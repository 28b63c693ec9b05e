#include "radio/mmsi_kind.h"

#include <algorithm>
#include <utility>

namespace pelora {

namespace {

constexpr qsizetype kMmsiDigits = 9;
constexpr qsizetype kMidDigits = 3;

/// Kinds whose MID follows a fixed prefix. "00" comes before "0": a coast station's number
/// would otherwise read as a group's with a MID that starts with 0.
constexpr std::pair<QStringView, MmsiKind> kFormsWithMid[] = {
    {u"111", MmsiKind::SarAircraft},    {u"98", MmsiKind::ParentShipCraft},
    {u"99", MmsiKind::AidToNavigation}, {u"00", MmsiKind::CoastStation},
    {u"0", MmsiKind::GroupOfShips},     {u"8", MmsiKind::Handheld},
};

/// Kinds without a MID: the three digits name the kind, the rest the maker and the unit.
constexpr std::pair<QStringView, MmsiKind> kFormsWithoutMid[] = {
    {u"970", MmsiKind::AisSart},
    {u"972", MmsiKind::ManOverboard},
    {u"974", MmsiKind::EpirbAis},
    {u"979", MmsiKind::AutonomousDevice},
};

bool isAsciiDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int valueOfDigits(QStringView digits) {
    int value = 0;
    for (const QChar digit : digits) {
        value = value * 10 + (digit.unicode() - u'0');
    }
    return value;
}

MmsiClass withMid(MmsiKind kind, QStringView midDigits) {
    const int mid = valueOfDigits(midDigits);
    if (mid < kFirstMid || mid > kLastMid) {
        return {};
    }
    return {kind, mid, findMid(mid)};
}

}  // namespace

MmsiClass classifyMmsi(QStringView digits) {
    if (digits.size() != kMmsiDigits || !isAsciiDigits(digits)) {
        return {};
    }
    for (const auto& [prefix, kind] : kFormsWithoutMid) {
        if (digits.startsWith(prefix)) {
            return {kind, std::nullopt, nullptr};
        }
    }
    for (const auto& [prefix, kind] : kFormsWithMid) {
        if (digits.startsWith(prefix)) {
            return withMid(kind, digits.sliced(prefix.size(), kMidDigits));
        }
    }
    return withMid(MmsiKind::ShipStation, digits.first(kMidDigits));
}

std::optional<int> leadingMid(QStringView entry) {
    if (entry.size() < kMidDigits || entry.size() > kMmsiDigits || !isAsciiDigits(entry) ||
        entry.front() < u'2' || entry.front() > u'7') {
        return std::nullopt;
    }
    return valueOfDigits(entry.first(kMidDigits));
}

}  // namespace pelora
