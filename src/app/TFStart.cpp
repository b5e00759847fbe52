/*
 * Runs the modal start dialog in one of two modes, chosen from session.loginPending each time it
 * is shown: a login with name, password and date, or a date-only period change. showEvent calls
 * FormActivate, which sets the mode, loads the session date into the three spin boxes and then
 * mirrors it onto the calendar. SpinEditRokChange and Calendar1Click keep the spin boxes and the
 * calendar in step, and m_syncing stops each from re-triggering the other. OK passes the name, the
 * password and the calendar's date to UserList::login and, on a login, may require a new password
 * through TFZmHasla before the dialog is accepted.
 */
#include "app/TFStart.h"

#include "app/TFZmHasla.h"
#include "app/logic/UserList.h"
#include "common/Calendar.h"
#include "data/PasswordHash.h"
#include "data/RuleContext.h"
#include "data/Session.h"

#include <QCalendarWidget>
#include <QStatusTipEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kzp {

namespace {

// These bounds serve both the year spin box and the calendar's date range, so both controls take
// the same span of years.
constexpr int MinYear = 1998;
constexpr int MaxYear = 2100;

const QString UserHintLong = QStringLiteral(
    "Dane użytkownika są bardzo istotne gdyż są drukowane w dokumentach np:PIT, listy wypłat itp...");

} // namespace

TFStart::TFStart(RuleContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName("TFStart");
    setWindowTitle(QStringLiteral("Start"));
    setModal(true);

    pnlLog = new QFrame(this);
    pnlLog->setObjectName("pnlLog");
    pnlLog->setFrameShape(QFrame::StyledPanel);
    EditNazwa = new QLineEdit(pnlLog);
    EditNazwa->setObjectName("EditNazwa");
    EditNazwa->setMaxLength(NameLength);
    EditNazwa->setToolTip(QStringLiteral("Podaj nazwę użytkownika."));
    EditNazwa->setStatusTip(UserHintLong);
    EditHaslo = new QLineEdit(pnlLog);
    EditHaslo->setObjectName("EditHaslo");
    EditHaslo->setMaxLength(PasswordLength);
    EditHaslo->setEchoMode(QLineEdit::Password);
    EditHaslo->setToolTip(QStringLiteral("Podaj hasło użytkownika."));
    EditHaslo->setStatusTip(UserHintLong);
    auto* logForm = new QFormLayout(pnlLog);
    logForm->addRow(QStringLiteral("Nazwa:"), EditNazwa);
    logForm->addRow(QStringLiteral("Hasło:"), EditHaslo);

    SpinEditRok = new QSpinBox(this);
    SpinEditRok->setObjectName("SpinEditRok");
    SpinEditRok->setRange(MinYear, MaxYear);
    SpinEditMc = new QSpinBox(this);
    SpinEditMc->setObjectName("SpinEditMc");
    SpinEditMc->setRange(1, 12);
    SpinEditDzien = new QSpinBox(this);
    SpinEditDzien->setObjectName("SpinEditDzien");
    SpinEditDzien->setRange(1, 31);
    // With keyboard tracking off, valueChanged fires only when editing ends, not on each
    // keystroke, so typing 2024 does not pass through 2, 20 and 202. An out-of-range typed value
    // is pulled to the nearest bound instead of being reverted, e.g. 3000 becomes 2100.
    for (QSpinBox* spin : {SpinEditRok, SpinEditMc, SpinEditDzien}) {
        spin->setKeyboardTracking(false);
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName("Calendar1");
    Calendar1->setDateRange(QDate(MinYear, 1, 1), QDate(MaxYear, 12, 31));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    Calendar1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Zamknij"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);
    lblZmianaOkresu = new QLabel(QStringLiteral("Zmiana okresu -->"), this);
    lblZmianaOkresu->setObjectName("lblZmianaOkresu");

    auto* dateForm = new QFormLayout;
    dateForm->addRow(QStringLiteral("Rok:"), SpinEditRok);
    dateForm->addRow(QStringLiteral("Miesiąc:"), SpinEditMc);
    dateForm->addRow(QStringLiteral("Dzień:"), SpinEditDzien);

    auto* left = new QVBoxLayout;
    left->addWidget(pnlLog);
    left->addWidget(lblZmianaOkresu);
    left->addLayout(dateForm);
    left->addStretch(1);

    lblPodpowiedz = new QLabel(this);
    lblPodpowiedz->setObjectName("lblPodpowiedz");
    lblPodpowiedz->setWordWrap(true);
    lblPodpowiedz->setStyleSheet(QStringLiteral("color: #1f3f8f"));
    // Only these two edits are filtered, so gaining focus in either shows its long hint in
    // lblPodpowiedz.
    for (QLineEdit* edit : {EditNazwa, EditHaslo})
        edit->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblPodpowiedz, 1);
    buttons->addStretch(0);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(Calendar1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    setTabOrder(EditNazwa, EditHaslo);
    setTabOrder(EditHaslo, SpinEditRok);
    setTabOrder(SpinEditRok, SpinEditMc);
    setTabOrder(SpinEditMc, SpinEditDzien);
    setTabOrder(SpinEditDzien, Calendar1);
    setTabOrder(Calendar1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    // All three spin boxes run the same handler, because a change of year or month can make the
    // current day invalid.
    for (QSpinBox* spin : {SpinEditRok, SpinEditMc, SpinEditDzien})
        connect(spin, &QSpinBox::valueChanged, this, [this] { SpinEditRokChange(); });
    connect(Calendar1, &QCalendarWidget::selectionChanged, this, [this] { Calendar1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a date field confirms the typed value first, then the default button takes it.
}

bool TFStart::event(QEvent* event)
{
    // Hovering a control with a long hint sends it here, as a status bar would get it.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // A non-empty tip always replaces the label. An empty tip, sent when the mouse leaves a
        // control, clears it only if neither edit has focus, so the hint of the focused field
        // stays.
        if (!tip.isEmpty() || (!EditNazwa->hasFocus() && !EditHaslo->hasFocus()))
            lblPodpowiedz->setText(tip);
        // Returning true ends handling here, so QDialog::event never receives status tips.
        return true;
    }
    return QDialog::event(event);
}

bool TFStart::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed: the base result is returned, so the edit still receives its
    // focus.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            lblPodpowiedz->setText(edit->statusTip());
    return QDialog::eventFilter(watched, event);
}

void TFStart::showEvent(QShowEvent* event)
{
    // This runs on every show, so the mode and the date follow the session each time the dialog is
    // reopened.
    FormActivate();
    QDialog::showEvent(event);
}

void TFStart::FormActivate()
{
    const Session& session = m_ctx.session;
    const bool login = session.loginPending;
    const DateTriple date = login ? session.startDate : session.processingDate;
    move(login ? 15 : 360, 100);
    // The dialog is at least 520 by 250, or larger when the size hint asks for more.
    resize(qMax(520, sizeHint().width()), qMax(250, sizeHint().height()));
    pnlLog->setVisible(login);
    lblZmianaOkresu->setVisible(!login);
    setWindowTitle(login ? QStringLiteral("Start") : QStringLiteral("Zmiana okresu"));

    // The guard stops each setValue from running SpinEditRokChange on a half-set date. The handler
    // then runs once on the finished values.
    m_syncing = true;
    SpinEditRok->setValue(date.year);
    SpinEditMc->setValue(date.month);
    SpinEditDzien->setValue(date.day);
    m_syncing = false;
    SpinEditRokChange();

    if (login) {
        EditNazwa->setFocus();
        // Only the password is cleared, so the last name typed stays in the name field.
        EditHaslo->clear();
    } else {
        BitBtn1->setFocus();
    }
}

void TFStart::SpinEditRokChange()
{
    if (m_syncing)
        return;
    // For example, year 2023, month 2 and day 31 give 28 days. The day is set to 28, its
    // valueChanged calls this method again, and that second pass updates the calendar.
    const int days = daysInMonth(SpinEditRok->value(), SpinEditMc->value());
    if (SpinEditDzien->value() > days) {
        SpinEditDzien->setValue(days); // comes back here through its own change
        return;
    }
    const QDate date(SpinEditRok->value(), SpinEditMc->value(), SpinEditDzien->value());
    if (!date.isValid())
        return;
    // setSelectedDate emits selectionChanged. The guard keeps Calendar1Click from writing the same
    // date back into the spin boxes.
    m_syncing = true;
    Calendar1->setSelectedDate(date);
    m_syncing = false;
}

void TFStart::Calendar1Click()
{
    if (m_syncing)
        return;
    const QDate date = Calendar1->selectedDate();
    m_syncing = true;
    // Under the guard, the three setValue calls do not push partial dates back to the calendar.
    SpinEditRok->setValue(date.year());
    SpinEditMc->setValue(date.month());
    SpinEditDzien->setValue(date.day());
    m_syncing = false;
    SpinEditRokChange(); // a year the spin edit could not take moves the calendar back
}

void TFStart::BitBtn1Click()
{
    // A value still being typed in a spin edit counts.
    for (QSpinBox* spin : {SpinEditRok, SpinEditMc, SpinEditDzien})
        spin->interpretText();
    // The mode is read before the login call, so the password check below follows the mode the
    // dialog was opened in.
    const bool login = m_ctx.session.loginPending;
    const QString password = EditHaslo->text();
    // interpretText above has already synced the calendar with the spin boxes, so the calendar's
    // date is the one sent. On failure the dialog stays open for another try.
    if (!UserList::login(m_ctx, EditNazwa->text(), password, DateTriple::fromDate(Calendar1->selectedDate())))
        return;
    // Nobody works with the password every working directory starts with, nor with one carried
    // over from where others could read it: the new one first.
    if (login && UserList::mustChoosePassword(password, m_ctx.session.currentUser)) {
        TFZmHasla change(m_ctx, this);
        // The change is forced; the second argument comes from the stored password hash of the
        // user who has just logged in.
        change.setForced(true, PasswordHash::mustReplace(m_ctx.session.currentUser.haslo));
        if (change.exec() != QDialog::Accepted) {
            // When the password change ends without acceptance, the logged-in user is reset to an
            // empty record and the start dialog stays open.
            m_ctx.session.currentUser = UserRecord{};
            return;
        }
    }
    accept();
}

} // namespace kzp
