/*
 * Tells from a key's text and modifiers whether a box for an MMSI must drop it.
 */
#include "ui/mmsi_keys.h"

#include "radio/mmsi_entry.h"

namespace pelora {

bool dropsMmsiKey(const QKeyEvent& event) {
    const QString typed = event.text();
    if (typed.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    return KeyCheckN(typed.front()).isNull();
}

}  // namespace pelora
