#include "desktop/qt/main/BusyWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>

namespace tessaline {

void RunWhileBusy(const std::function<void()> &work) {
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    bool busyCursor = false;
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, [&busyCursor] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor = true;
    });
    delay.start(kBusyCursorDelayMs);
    thread->start();
    // finished may have come before the loop runs; it is queued to the loop
    // then, but a check costs nothing.
    if (!thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delay.stop();
    if (busyCursor)
        QApplication::restoreOverrideCursor();
}

}  // namespace tessaline
