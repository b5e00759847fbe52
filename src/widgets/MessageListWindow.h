#pragma once

#include "common/Dialogs.h"

#include <QDialog>

class QListWidget;

namespace widgets {

// Many messages of one operation in one modal window: a list with each message's icon and text,
// and an OK button. Sized for the smallest screen; the list scrolls.
class MessageListWindow : public QDialog {
    Q_OBJECT
public:
    MessageListWindow(const QString& caption, const QList<kzp::Dialogs::Message>& messages, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};

} // namespace widgets
