/*
 * Builds the modal window that lists several Dialogs messages at once. Each message becomes one
 * row with the style's standard message icon, its trimmed text, and its caption as a tooltip. A
 * count line sits above the list and an OK button below it, which accepts the dialog. The window
 * opens at 720 by 480 and is capped to fit the smallest supported screen.
 */
#include "widgets/MessageListWindow.h"

#include "widgets/SmallestScreen.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace widgets {

namespace {

QIcon iconOf(const QStyle* style, kzp::Dialogs::Icon icon)
{
    switch (icon) {
    case kzp::Dialogs::Icon::Information: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case kzp::Dialogs::Icon::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case kzp::Dialogs::Icon::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case kzp::Dialogs::Icon::Question: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    // Icon::None gives a null QIcon, so such rows show no icon.
    case kzp::Dialogs::Icon::None: break;
    }
    return QIcon();
}

} // namespace

MessageListWindow::MessageListWindow(const QString& caption, const QList<kzp::Dialogs::Message>& messages,
                                     QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this))
{
    setWindowTitle(caption);
    m_list->setWordWrap(true);
    m_list->setAlternatingRowColors(true);
    // Extended selection lets several rows be picked with Shift and Ctrl.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const kzp::Dialogs::Message& m : messages) {
        auto* item = new QListWidgetItem(iconOf(style(), m.icon), m.text.trimmed());
        item->setToolTip(m.caption);
        m_list->addItem(item);
    }
    auto* count = new QLabel(QStringLiteral("Komunikatów: %1").arg(messages.size()), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(count);
    // Stretch factor 1 gives all spare height to the list, so the count label and the button row
    // keep their natural size.
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(720, 480);
    // 32 pixels are left for the title bar, as placeOnSmallestScreen does. On a 1024 by 768 screen
    // the window can grow to at most 1024 by 736.
    setMaximumSize(SmallestScreen.width(), SmallestScreen.height() - 32);
}

} // namespace widgets
