/*
 * Turns an entry into one line of text: a leading MID is looked up first, and only an entry
 * without one is classified by kind, once it has nine characters.
 */
#include "frontend/mmsi_note.h"

#include "radio/mmsi_kind.h"
#include "session/session_messages.h"

namespace pelora {

namespace {
constexpr qsizetype kMmsiDigits = 9;
}  // namespace

MmsiNote noteForEntry(const QString& entry) {
    if (const auto mid = leadingMid(entry)) {
        const MidCountry* country = findMid(*mid);
        if (!country) {
            return {messages::unallocatedMid(*mid), true};
        }
        // Nine characters select the ship-station text; at any other length only the country is
        // given.
        return {entry.size() == kMmsiDigits ? messages::shipStation(*country)
                                            : messages::midCountry(*country),
                false};
    }
    // Other kinds begin with digits that may still become anything; nine digits tell.
    if (entry.size() != kMmsiDigits) {
        return {};
    }
    const MmsiKind kind = classifyMmsi(entry).kind;
    return {kind == MmsiKind::NotAnMmsi ? messages::notAnMmsi() : messages::notAShipStation(kind),
            true};
}

}  // namespace pelora
