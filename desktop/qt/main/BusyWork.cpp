#include "desktop/qt/main/BusyWork.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>

namespace tessaline {

void RunWhileBusy(const std::function<void()> &work, const std::function<void()> &afterDelay) {
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, afterDelay);
    delay.start(kBusyCursorDelayMs);
    thread->start();
    // finished may have come before the loop runs; it is queued to the loop
    // then, but a check costs nothing.
    if (!thread->isFinished())
        loop.exec();
    // The loop also ends when the application quits; the work may not
    // outlive what it uses.
    thread->wait();
    delay.stop();
}

}  // namespace tessaline
