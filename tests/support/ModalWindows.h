#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>

namespace kzp::test {

// Runs f on the first modal window that is up and `accepts` takes.
void whenModalWidget(std::function<bool(QWidget*)> accepts, std::function<void(QWidget*)> f);
// Runs f on the next modal window to appear (a sub-window, a message box).
void whenModal(std::function<void(QWidget*)> f);
// Runs f on the next modal window of that class, once it is up.
template <typename Window>
void whenModalOf(std::function<void(Window*)> f)
{
    whenModalWidget([](QWidget* w) { return qobject_cast<Window*>(w) != nullptr; },
                    [f](QWidget* w) { f(qobject_cast<Window*>(w)); });
}
// Drops the waits whose window never came, so that none acts in a later test.
void cancelModalWaits();

} // namespace kzp::test
