/*
 * Waits for modal windows by polling the active modal widget every 5 ms, with one timer per wait.
 * Every timer is a child of one holder object, so cancelModalWaits can find and delete the waits
 * that never fired. Each wait acts once, on the first window it accepts.
 */
#include "ModalWindows.h"

#include <QTimer>

namespace kzp::test {

namespace {

QObject& pendingWaits()
{
    // Made once and never deleted, so it outlives every test.
    static QObject* holder = new QObject;
    return *holder;
}

} // namespace

void whenModalWidget(std::function<bool(QWidget*)> accepts, std::function<void(QWidget*)> f)
{
    auto* timer = new QTimer(&pendingWaits());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, accepts, f] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && accepts(w)) {
            // Stopped first: f may open further modal windows and wait for them.
            timer->stop();
            // deleteLater, because the timer is still running its own timeout slot.
            timer->deleteLater();
            f(w);
        }
    });
    timer->start();
}

void whenModal(std::function<void(QWidget*)> f)
{
    whenModalWidget([](QWidget*) { return true; }, std::move(f));
}

void cancelModalWaits()
{
    // Only direct children, which are the wait timers.
    const QList<QTimer*> timers = pendingWaits().findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(timers);
}

} // namespace kzp::test
