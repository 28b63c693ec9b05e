#pragma once

// The session's own way to its record: work of its own on the record's thread. Not for the
// front ends, which read through SessionRecord's named routines.

#include <utility>

#include "record/record.h"
#include "record/record_thread.h"
#include "session/session_record.h"

namespace pelora {

template <typename Work>
auto SessionRecord::post(Work work) {
    return m_thread->post(std::move(work));
}

template <typename Work>
auto SessionRecord::call(Work work) {
    return m_thread->call(std::move(work));
}

}  // namespace pelora
