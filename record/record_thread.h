#pragma once

#include <functional>
#include <future>
#include <memory>
#include <type_traits>

#include "record/record.h"

namespace pelora {

/// A record whose connection is opened, used and closed on a thread of its own, so that its
/// work runs while the thread that talks to the radio waits for the radio. Work is handed
/// over as a function of the Record; the pieces of work run one at a time, in the order they
/// were handed over. A database connection belongs to the thread that opened it: the Record
/// is never touched from another.
class RecordThread {
public:
    /// Starts a thread for @p record, which it then owns.
    explicit RecordThread(std::unique_ptr<Record> record);
    /// Lets the work handed over finish, closes the record on its thread and ends the thread.
    ~RecordThread();
    RecordThread(const RecordThread&) = delete;
    RecordThread& operator=(const RecordThread&) = delete;

    [[nodiscard]] const RecordLocation& location() const { return m_location; }

    /// Hands @p work over and returns at once. The future gives what the work returned, or
    /// throws what it threw (RecordError) when asked.
    template <typename Work>
    [[nodiscard]] auto post(Work work) -> std::future<std::invoke_result_t<Work&, Record&>> {
        using Result = std::invoke_result_t<Work&, Record&>;
        // Shared, because what runs on the thread must be copyable.
        auto task = std::make_shared<std::packaged_task<Result()>>(
            [record = m_record.get(), work = std::move(work)]() mutable { return work(*record); });
        std::future<Result> result = task->get_future();
        runOnThread([task] { (*task)(); });
        return result;
    }

    /// Hands @p work over and waits for it: its result, or what it threw.
    template <typename Work>
    auto call(Work work) {
        return post(std::move(work)).get();
    }

private:
    void runOnThread(std::function<void()> work);

    /// The thread, and what lives on it: the work handed over runs in its event loop.
    struct Worker;

    const RecordLocation m_location;
    std::unique_ptr<Record> m_record;
    std::unique_ptr<Worker> m_worker;
};

}  // namespace pelora
