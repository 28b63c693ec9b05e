#include "record_thread.h"

namespace pelora {

RecordThread::RecordThread(std::unique_ptr<Record> record)
    : m_location(record->location()), m_record(std::move(record)) {
    m_thread.setObjectName(QStringLiteral("record"));
    m_onThread.moveToThread(&m_thread);
    m_thread.start();
}

RecordThread::~RecordThread() {
    // After the work handed over earlier, in order; the connection closes where it was opened.
    QMetaObject::invokeMethod(
        &m_onThread, [this] { m_record.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void RecordThread::runOnThread(std::function<void()> work) {
    QMetaObject::invokeMethod(&m_onThread, std::move(work), Qt::QueuedConnection);
}

}  // namespace pelora
