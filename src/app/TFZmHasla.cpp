/*
 * Asks for the old password and the new one twice, then stores the change through changePassword.
 * setForced switches the dialog into a mandatory mode: it shows a note, hides Anuluj and removes
 * the close button, while the reject override makes Esc do nothing. onOk applies the forced-mode
 * rules first and empties all three fields after every attempt, as showEvent also does on each
 * show.
 */
#include "app/TFZmHasla.h"

#include "app/logic/PasswordChange.h"
#include "app/logic/UserList.h"
#include "common/Dialogs.h"
#include "data/RuleContext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kzp {

namespace {

// Passwords take up to 10 characters and are typed unseen.
QLineEdit* passwordEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    // Ten is also the limit of the password field in the login dialog.
    edit->setMaxLength(10);
    return edit;
}

} // namespace

TFZmHasla::TFZmHasla(RuleContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFZmHasla"));
    setWindowTitle(QStringLiteral("Zmiana hasla"));

    m_old = passwordEdit("EditStareHaslo", this);
    m_new = passwordEdit("EditNoweHaslo", this);
    m_repeated = passwordEdit("EditPowtorzHaslo", this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Stare hasło:"), m_old);
    form->addRow(QStringLiteral("Nowe hasło:"), m_new);
    form->addRow(QStringLiteral("Powtórz nowe hasło:"), m_repeated);

    auto* buttons = new QDialogButtonBox(this);
    // The button is wired to onOk, not to the box's accepted signal, so the dialog closes only
    // when onOk calls accept.
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BBOk"));
    ok->setDefault(true);
    m_cancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("BBAnuluj"));
    connect(ok, &QPushButton::clicked, this, &TFZmHasla::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_forcedNote = new QLabel(QStringLiteral("Hasło jest nadal hasłem początkowym.\n"
                                             "Przed rozpoczęciem pracy ustal nowe hasło."),
                              this);
    m_forcedNote->setObjectName(QStringLiteral("lblHasloPoczatkowe"));
    m_forcedNote->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_forcedNote);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The width is at least 320 and the height comes from the hint. The size is recomputed in
    // setForced because the note's visibility changes the hint.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void TFZmHasla::setForced(bool forced, bool carriedOver)
{
    m_forced = forced;
    // A carried-over password matters only when the change is forced.
    m_carriedOver = forced && carriedOver;
    m_forcedNote->setText(m_carriedOver ? QStringLiteral("Hasło przeniesiono z poprzedniego programu, który trzymał je jawnie.\n"
                                                         "Przed rozpoczęciem pracy ustal nowe hasło.")
                                        : QStringLiteral("Hasło jest nadal hasłem początkowym.\n"
                                                         "Przed rozpoczęciem pracy ustal nowe hasło."));
    m_forcedNote->setVisible(forced);
    m_cancel->setVisible(!forced);
    setWindowFlag(Qt::WindowCloseButtonHint, !forced);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void TFZmHasla::reject()
{
    // In forced mode, Esc and close requests end here, so the dialog stays open.
    if (!m_forced)
        QDialog::reject();
}

void TFZmHasla::clearFields()
{
    m_old->clear();
    m_new->clear();
    m_repeated->clear();
    // Focus returns to the old-password field, so the next try starts from the top.
    m_old->setFocus();
}

void TFZmHasla::showEvent(QShowEvent* event)
{
    clearFields();
    QDialog::showEvent(event);
}

void TFZmHasla::onOk()
{
    // The new password is compared with the one typed as old, which in this mode is the
    // carried-over one.
    if (m_carriedOver && m_new->text() == m_old->text()) {
        m_ctx.dialogs.error(QStringLiteral("Nowe hasło musi być inne niż hasło przeniesione z poprzedniego programu !!!"),
                            QStringLiteral("Kontrola operacji."));
        clearFields();
        return;
    }
    if (m_forced && UserList::isInitialPassword(m_new->text())) {
        m_ctx.dialogs.error(QStringLiteral("Nowe hasło musi być inne niż hasło początkowe !!!"),
                            QStringLiteral("Kontrola operacji."));
        clearFields();
        return;
    }
    // The checks of the old password and of the repeated entry are left to changePassword.
    const bool changed = changePassword(m_ctx, m_old->text(), m_new->text(), m_repeated->text());
    clearFields();
    // In forced mode only a stored change closes the dialog; otherwise it closes whatever the
    // outcome.
    if (changed || !m_forced)
        accept();
}

} // namespace kzp
