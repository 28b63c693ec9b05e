#include "record/record_thread.h"

#include <QObject>
#include <QThread>

#include "record/thread_state.h"

namespace pelora {

struct RecordThread::Worker {
    QThread thread;
    /// Lives on thread.
    QObject onThread;
};

RecordThread::RecordThread(std::unique_ptr<Record> record)
    : m_location(record->location()),
      m_record(std::move(record)),
      m_worker(std::make_unique<Worker>()) {
#ifdef Q_OS_WIN
    // Under Wine a program hangs at its exit when a database driver's library was first
    // loaded by a thread that has ended since: it is loaded here, by the thread that lasts.
    Record::loadDriver(m_location);
#endif
    m_worker->thread.setObjectName(QStringLiteral("record"));
    m_worker->onThread.moveToThread(&m_worker->thread);
    m_worker->thread.start();
}

RecordThread::~RecordThread() {
    // After the work handed over earlier, in order; the connection closes where it was opened.
    QMetaObject::invokeMethod(
        &m_worker->onThread,
        [this] {
            m_record.reset();
            releaseThreadState();
        },
        Qt::BlockingQueuedConnection);
    m_worker->thread.quit();
    m_worker->thread.wait();
}

void RecordThread::runOnThread(std::function<void()> work) {
    QMetaObject::invokeMethod(&m_worker->onThread, std::move(work), Qt::QueuedConnection);
}

}  // namespace pelora
