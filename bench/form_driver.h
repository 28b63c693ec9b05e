#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include "ui/form1.h"

/// @file
/// The program's real window on one radio, worked as the operator works it, with the moments
/// that matter taken on the monotonic clock.

namespace pelora::bench {

using Clock = std::chrono::steady_clock;

class FormDriver {
public:
    /// Opens the window with the radio on @p devicePath in its port list and picks that port;
    /// it records into @p record.
    FormDriver(const QString& devicePath, const RecordLocation& record);
    /// Closes the window as the operator does.
    ~FormDriver();
    FormDriver(const FormDriver&) = delete;
    FormDriver& operator=(const FormDriver&) = delete;

    struct ConnectTimes {
        Clock::duration untilSequenceEnded;
        /// Until the entry box first showed the expected MMSI, if it did.
        std::optional<Clock::duration> untilMmsiShown;
    };
    /// Clicks Connect; the click returns once the whole connect sequence has run.
    ConnectTimes connect(const QString& expectedMmsi = {});
    /// Clicks Disconnect.
    void disconnect();
    [[nodiscard]] bool isConnected() const;

    /// Types @p digits into the entry box and clicks Set, answering Yes to every question.
    /// Returns the time from the last Yes to the box that confirms the read-back.
    /// Throws std::runtime_error when the Set does not end with that box.
    Clock::duration set(const QString& digits);

private:
    TForm1 m_form;
};

}  // namespace pelora::bench
