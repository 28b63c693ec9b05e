#include "record_thread.h"

#include "thread_state.h"

namespace pelora {

RecordThread::RecordThread(std::unique_ptr<Record> record)
    : m_location(record->location()), m_record(std::move(record)) {
#ifdef Q_OS_WIN
    // Under Wine a program hangs at its exit when a database driver's library was first
    // loaded by a thread that has ended since: it is loaded here, by the thread that lasts.
    m_record->loadDriver();
#endif
    m_thread.setObjectName(QStringLiteral("record"));
    m_onThread.moveToThread(&m_thread);
    m_thread.start();
}

RecordThread::~RecordThread() {
    // After the work handed over earlier, in order; the connection closes where it was opened.
    QMetaObject::invokeMethod(
        &m_onThread,
        [this] {
            m_record.reset();
            releaseThreadState();
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void RecordThread::runOnThread(std::function<void()> work) {
    QMetaObject::invokeMethod(&m_onThread, std::move(work), Qt::QueuedConnection);
}

}  // namespace pelora
