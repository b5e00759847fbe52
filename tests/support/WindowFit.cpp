/*
 * Checks a window against a 1024 x 768 screen with a 32-pixel title bar. The window must not be
 * too large, and where the program placed it, it must not reach off the screen. Visible buttons,
 * line edits, combo boxes and spin boxes must lie inside it, and no tool bar may show its overflow
 * button. Every problem found becomes one text in the result. keepPicture saves a screenshot only
 * when the environment variable names a folder.
 */
#include "WindowFit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace kzp::test {

namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int TitleBar = 32;

QString nameOf(const QWidget* w)
{
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    return QStringLiteral("%1 \"%2\" (%3)").arg(QString::fromLatin1(w->metaObject()->className()), text, w->objectName());
}

} // namespace

QStringList misfitsOnSmallestScreen(QWidget& window)
{
    QStringList misfits;
    if (!window.isVisible()) {
        window.show();
        // A window that never gets exposed is reported, but the other checks still run.
        if (!QTest::qWaitForWindowExposed(&window))
            misfits << QStringLiteral("the window was never shown");
    }
    // Lets queued events, such as pending layouts, run before sizes and places are read.
    QApplication::processEvents();
    // Placed by its top-left corner, title bar included (as move() places it).
    const QRect frame(window.pos(), window.size() + QSize(0, TitleBar));
    if (frame.width() > ScreenWidth || frame.height() > ScreenHeight)
        misfits << QStringLiteral("the window is %1 x %2 with its title bar").arg(frame.width()).arg(frame.height());
    // Where the program puts a window itself, it must stay on the screen; elsewhere the window
    // manager places it.
    if (window.testAttribute(Qt::WA_Moved) && !QRect(0, 0, ScreenWidth, ScreenHeight).contains(frame))
        misfits << QStringLiteral("the window at %1,%2 reaches past the screen").arg(frame.x()).arg(frame.y());
    // The window's own rectangle, from 0,0.
    const QRect inside = window.rect();
    const QList<QWidget*> children = window.findChildren<QWidget*>();
    for (QWidget* w : children) {
        // Hidden children, and those that are top-level windows of their own, are not part of this
        // window.
        if (!w->isVisibleTo(&window) || w->window() != &window)
            continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
        // The control's rectangle mapped into the window's coordinates, so that nested controls
        // are measured against the window.
        if (control && !inside.contains(QRect(w->mapTo(&window, QPoint(0, 0)), w->size())))
            misfits << nameOf(w) + QStringLiteral(" lies outside the window");
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            // Qt shows this extension button only when the tool bar's buttons do not all fit.
            for (QToolButton* more : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
                if (more->isVisible())
                    misfits << QStringLiteral("the tool bar hides some of its buttons (it needs %1 pixels, has %2)")
                                   .arg(bar->sizeHint().width())
                                   .arg(bar->width());
        }
    }
    return misfits;
}

void keepPicture(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("KZP_SCREENSHOT_DIR");
    // With the variable unset or empty, nothing is saved, and a failed save is not reported.
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace kzp::test
