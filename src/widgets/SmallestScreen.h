#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <algorithm>

namespace widgets {

// The smallest screen the program is made for: every window fits on it whole, title bar included.
inline constexpr QSize SmallestScreen(1024, 768);

// Moves a window to its usual place, drawn back left and up as far as it takes to keep it whole
// on the smallest screen.
inline void placeOnSmallestScreen(QWidget& window, QPoint usual)
{
    constexpr int titleBar = 32;
    const int x = std::clamp(usual.x(), 0, std::max(0, SmallestScreen.width() - window.width()));
    const int y = std::clamp(usual.y(), 0, std::max(0, SmallestScreen.height() - titleBar - window.height()));
    window.move(x, y);
}

} // namespace widgets
