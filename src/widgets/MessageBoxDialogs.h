#pragma once

#include "common/Dialogs.h"

#include <QPointer>

class QWidget;

namespace kzp {

// The program's Dialogs: a modal QMessageBox with Polish button labels. The box belongs to the
// widget given here, or, when there is none (or it is gone), to the application's active window.
// A message without a caption is titled with the program's title.
class MessageBoxDialogs : public Dialogs {
public:
    static QString programTitle();

    explicit MessageBoxDialogs(QWidget* owner = nullptr);

    Button show(const Message& message) override;
    // One message is a plain box; more are listed in one window.
    void showList(const QString& caption, const QList<Message>& messages) override;

private:
    QPointer<QWidget> m_owner;
};

} // namespace kzp
