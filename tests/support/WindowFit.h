#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kzp::test {

// What keeps a window from being used whole on the smallest screen the program is made for
// (1024 x 768, with a title bar of up to 32 pixels above the window): the window larger than the
// screen or placed partly off it, a control shown outside the window, a tool bar that had to hide
// some of its buttons behind its overflow arrow. Empty when the window fits. The window is shown
// first if it is not visible.
QStringList misfitsOnSmallestScreen(QWidget& window);

// With KZP_SCREENSHOT_DIR set, the window as it is now is saved there as <name>.png for a look.
void keepPicture(QWidget& window, const QString& name);

} // namespace kzp::test
