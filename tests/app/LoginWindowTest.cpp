// The login window at the first activation of the main window, and the period change.
#include "MainWindowFixture.h"

#include <QApplication>

#include "app/TFStart.h"
#include "app/TFZmHasla.h"
#include "data/PasswordHash.h"
#include "support/PolishTyping.h"
#include "widgets/CursorGrid.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace kzp::test {
namespace {

// Fixture with two clerks, KASJER able to work and BYLY with only RightBrowse, and one fund; the
// tests drive the TFStart window held by the main window.
class LoginWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        addUser(clerk("KASJER", {RightActive, RightBrowse, RightUpdate}));
        addUser(clerk("BYLY", {RightBrowse}));
        addFund(1, "Kasa Zapomogowa", false);
    }

    TFStart& start() { return *m_window->start(); }

    // The fields are cleared first, so a second try replaces the first instead of adding to it.
    void typeLogin(const QString& name, const QString& password)
    {
        start().EditNazwa->clear();
        start().EditHaslo->clear();
        typeText(start().EditNazwa, name);
        typeText(start().EditHaslo, password);
    }
    void chooseDate(int year, int month, int day)
    {
        start().SpinEditRok->setValue(year);
        start().SpinEditMc->setValue(month);
        start().SpinEditDzien->setValue(day);
    }
    // A real mouse click, so the button's click handling runs as it does for a user.
    void clickOk() { QTest::mouseClick(start().BitBtn1, Qt::LeftButton); }

    // Logs in with the name and password; `change` works the change of password window that the
    // login opens. Answers whether that window came.
    bool logInThroughPasswordChange(const QString& name, const QString& password,
                                    const std::function<void(TFZmHasla*)>& change)
    {
        bool shown = false;
        whenModal([&](QWidget*) {
            typeLogin(name, password);
            // A timer polling every 5 ms for the active modal widget finds the change window once
            // it is shown while OK is being handled.
            auto* timer = new QTimer;
            timer->setInterval(5);
            // The timer stops and is deleted on its first hit, so change runs once; ticks while
            // another window is modal return without effect.
            QObject::connect(timer, &QTimer::timeout, [timer, &shown, &change] {
                auto* window = qobject_cast<TFZmHasla*>(QApplication::activeModalWidget());
                if (!window)
                    return;
                timer->stop();
                timer->deleteLater();
                shown = true;
                change(window);
            });
            // Started before clickOk, since the change window may be open while the click is still
            // being handled.
            timer->start();
            clickOk();
        });
        // The first activation shows the login window modally, which fires the handler above.
        m_window->firstActivation();
        return shown;
    }
    // Types the old and the new password (twice) into the change window and presses OK.
    static void fillChange(TFZmHasla* change, const QString& old, const QString& fresh)
    {
        typeText(change->oldPasswordEdit(), old);
        typeText(change->newPasswordEdit(), fresh);
        typeText(change->repeatedPasswordEdit(), fresh);
        // The OK button is found by its object name BBOk.
        QTest::mouseClick(change->findChild<QPushButton*>(QStringLiteral("BBOk")), Qt::LeftButton);
    }
};

TEST_F(LoginWindowTest, AGoodLoginShowsTheFundsTheDateAndTheOperator)
{
    whenModal([this](QWidget* w) {
        EXPECT_EQ(w, &start());
        EXPECT_TRUE(start().pnlLog->isVisible());
        // The year field starts from the session's start date.
        EXPECT_EQ(start().SpinEditRok->value(), m_session.startDate.year);
        // A wrong password first: the window stays for another try.
        typeLogin("KASJER", "KASJER");
        clickOk();
        EXPECT_TRUE(start().isVisible());
        typeLogin("KASJER", "kasjer");
        chooseDate(2001, 3, 15);
        clickOk();
    });
    m_window->firstActivation();

    // Only the wrong-password message appears; the good login shows none.
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Błędna nazwa użytkownika lub niewłaściwe hasło !!!"});
    EXPECT_EQ(m_dialogs.last().caption, "Kontrola użytkowników.");
    EXPECT_EQ(m_ended, 0);
    EXPECT_EQ(m_session.currentUser.nazwaKrotka, "KASJER");
    EXPECT_EQ(m_session.processingDate, (DateTriple{2001, 3, 15}));
    EXPECT_EQ(m_session.workDir, m_dm->workDir());
    EXPECT_EQ(m_window->pnlRok->text(), "2001");
    EXPECT_EQ(m_window->pnlMc->text(), "marzec");
    EXPECT_EQ(m_window->pnlDz->text(), "15");
    // The status line spells the date out, while the panels hold the year, the month name and the
    // day separately.
    EXPECT_EQ(m_window->StatusData->text(), "Data przetwarzania:    15 marca 2001 roku");
    EXPECT_EQ(m_window->StatusOperator->text(), "Operator:    Pani KASJER");
    // After the login the grid shows the fund register, one row for the single fund.
    EXPECT_FALSE(m_window->DBGrid1->isHidden());
    QAbstractItemModel* model = m_window->DBGrid1->model();
    ASSERT_EQ(model->rowCount(), 1);
    const QStringList titles{"Typ", "Nazwa  Kasy", "Zamknięta.", "Zarejestrowano za m-c:", "Identyfikator"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
    EXPECT_EQ(model->index(0, 0).data().toString(), " KZP ");
    EXPECT_EQ(model->index(0, 1).data().toString(), "Kasa Zapomogowa");
    // A login alone leaves the report flag lowered.
    EXPECT_FALSE(m_dm->reportFlag());
}

TEST_F(LoginWindowTest, AnInactiveUserOrNoLoginEndsTheProgram)
{
    whenModal([this](QWidget*) {
        typeLogin("BYLY", "byly");
        clickOk();
    });
    m_window->firstActivation();
    EXPECT_EQ(m_dialogs.texts(),
              QStringList{"Użytkownikowi: Pani BYLY cofnięto uprawnienia do pracy w systemie !!!\n Uprawnienia "
                          "nadaje użytkownik z uprawnieniami administratora."});
    // BYLY lacks RightActive, so the login ends the program through endProgram, counted in
    // m_ended.
    EXPECT_EQ(m_ended, 1);

    // Zamknij before any login: the program ends without a word.
    m_window = std::make_unique<TFGlowny>(*m_ctx);
    m_window->endProgram = [this] { ++m_ended; };
    // The session user is reset so the fresh window starts with nobody logged in.
    m_session.currentUser = UserRecord{};
    m_dialogs.clear();
    whenModal([this](QWidget*) {
        typeLogin("KASJER", "kasjer");
        // BitBtn2 closes the window; the typed name and password are never checked.
        QTest::mouseClick(start().BitBtn2, Qt::LeftButton);
    });
    m_window->firstActivation();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(m_ended, 2);
    // The user stays the empty record set above.
    EXPECT_EQ(m_session.currentUser.identyfikator, 0);
}

TEST_F(LoginWindowTest, TheLongHintOfTheFieldBeingTypedInIsShown)
{
    const QString longHint =
        "Dane użytkownika są bardzo istotne gdyż są drukowane w dokumentach np:PIT, listy wypłat itp...";
    QString shownForName, shownForPassword;
    whenModal([&](QWidget*) {
        start().EditNazwa->setFocus();
        // Lets the focus change reach the window before the hint is read.
        QApplication::processEvents();
        shownForName = start().lblPodpowiedz->isVisible() ? start().lblPodpowiedz->text() : QString();
        // Cleared so that the text read after Tab can come only from the focus moving to the
        // password field.
        start().lblPodpowiedz->clear();
        QTest::keyClick(start().EditNazwa, Qt::Key_Tab);
        shownForPassword = start().lblPodpowiedz->text();
        // Closing the window ends the first activation so the test can go on to its checks.
        start().close();
    });
    m_window->firstActivation();
    EXPECT_EQ(shownForName, longHint);
    EXPECT_EQ(shownForPassword, longHint);
}

// The first login with the password a new working directory starts with ("admin") does not reach
// the main window before a new password is stored; the change window cannot be skipped.
TEST_F(LoginWindowTest, TheInitialPasswordMustBeChangedBeforeWorkStarts)
{
    const bool changeShown = logInThroughPasswordChange("ADMIN", "admin", [](TFZmHasla* change) {
        EXPECT_TRUE(change->isForced());
        EXPECT_FALSE(change->cancelButton()->isVisible());
        // Escape and closing are tried first; the forced window must stay open after each.
        QTest::keyClick(change, Qt::Key_Escape);
        EXPECT_TRUE(change->isVisible()) << "Esc does not skip the change";
        change->close();
        EXPECT_TRUE(change->isVisible()) << "nor does closing the window";
        fillChange(change, "admin", "admin"); // the initial password again
        EXPECT_TRUE(change->isVisible());
        fillChange(change, "zle", "Nowe1"); // a wrong old password
        EXPECT_TRUE(change->isVisible());
        fillChange(change, "admin", "Nowe1");
        EXPECT_FALSE(change->isVisible());
    });

    EXPECT_TRUE(changeShown);
    // Each refused attempt shows its own message, in order, before the success message.
    EXPECT_EQ(m_dialogs.texts(), (QStringList{"Nowe hasło musi być inne niż hasło początkowe !!!",
                                              "Niewłaściwe dane do zmiany hasła !!!", "Hasło zostało zmienione !!!"}));
    EXPECT_EQ(m_ended, 0);
    EXPECT_EQ(m_session.currentUser.nazwaKrotka, "ADMIN");
    store::Cursor& users = m_dm->THasla;
    ASSERT_TRUE(users.locate("NazwaKrotka", {QStringLiteral("ADMIN")}));
    // The stored value is a hash, so it is checked through PasswordHash::verify, not compared as
    // text.
    EXPECT_TRUE(PasswordHash::verify("Nowe1", users.field("Haslo").asString()));
}

// A password carried over from where anybody could read it is stored marked: its first login leads
// through the change of password, and the new password is stored without the mark.
TEST_F(LoginWindowTest, ACarriedOverPasswordMustBeReplacedAtTheFirstLogin)
{
    store::Cursor& users = m_dm->THasla;
    ASSERT_TRUE(users.locate("NazwaKrotka", {QStringLiteral("KASJER")}));
    users.edit();
    // hashToReplace stores the password with the mark that forces a change at the next login.
    users.setValue("Haslo", PasswordHash::hashToReplace("kasjer"));
    users.post();

    const bool changeShown = logInThroughPasswordChange("KASJER", "kasjer", [](TFZmHasla* change) {
        EXPECT_TRUE(change->isForced());
        fillChange(change, "kasjer", "kasjer"); // the readable password kept
        EXPECT_TRUE(change->isVisible());
        fillChange(change, "kasjer", "Nowe2");
        EXPECT_FALSE(change->isVisible());
    });

    EXPECT_TRUE(changeShown);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{"Nowe hasło musi być inne niż hasło przeniesione z poprzedniego programu !!!",
                                              "Hasło zostało zmienione !!!"}));
    EXPECT_EQ(m_session.currentUser.nazwaKrotka, "KASJER");
    // Reloads the cursor so the row written by the change window is read.
    users.refresh();
    ASSERT_TRUE(users.locate("NazwaKrotka", {QStringLiteral("KASJER")}));
    const QString stored = users.field("Haslo").asString();
    EXPECT_TRUE(PasswordHash::verify("Nowe2", stored));
    // The new hash carries no mark, so the next login goes straight through.
    EXPECT_FALSE(PasswordHash::mustReplace(stored));
}

TEST_F(LoginWindowTest, FieldsTakeTheLongestNameAndPassword)
{
    // Both fields stop at 10 characters, and the password is echoed hidden.
    EXPECT_EQ(start().EditNazwa->maxLength(), 10);
    EXPECT_EQ(start().EditHaslo->maxLength(), 10);
    EXPECT_EQ(start().EditHaslo->echoMode(), QLineEdit::Password);
}

TEST_F(LoginWindowTest, TheDayFollowsTheMonthAndTheYearStaysWithinItsLimits)
{
    struct Case {
        int year, month, day;
        QDate expected;
    };
    const Case cases[] = {
        {2004, 2, 31, {2004, 2, 29}},
        {2001, 2, 31, {2001, 2, 28}},
        {2001, 4, 31, {2001, 4, 30}},
        {2000, 2, 30, {2000, 2, 29}},
        {1990, 6, 10, {1998, 6, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toString(Qt::ISODate).toStdString());
        // Each case starts from year 2003, month 1, day 1, so the day field is not limited by the
        // previous case.
        chooseDate(2003, 1, 1);
        // The year typed by hand and the field left, as a clerk would.
        start().SpinEditRok->findChild<QLineEdit*>()->setText(QString::number(c.year));
        start().SpinEditRok->interpretText();
        start().SpinEditMc->setValue(c.month);
        // The day is set after the month, so 31 in month 2 becomes 29 in 2004 and 28 in 2001.
        start().SpinEditDzien->setValue(c.day);
        EXPECT_EQ(QDate(start().SpinEditRok->value(), start().SpinEditMc->value(), start().SpinEditDzien->value()),
                  c.expected);
        // The calendar follows the spin edits.
        EXPECT_EQ(start().Calendar1->selectedDate(), c.expected);
    }
    // A click in the calendar puts its date into the spin edits.
    start().Calendar1->setSelectedDate(QDate(2010, 7, 4));
    EXPECT_EQ(start().SpinEditRok->value(), 2010);
    EXPECT_EQ(start().SpinEditMc->value(), 7);
    EXPECT_EQ(start().SpinEditDzien->value(), 4);
}

TEST_F(LoginWindowTest, APeriodChangeTakesTheNewDateOnlyOnOk)
{
    whenModal([this](QWidget*) {
        typeLogin("KASJER", "kasjer");
        chooseDate(2003, 5, 31);
        clickOk();
    });
    m_window->firstActivation();
    ASSERT_EQ(m_ended, 0);

    whenModal([this](QWidget*) {
        // On a period change the login panel is hidden; only the date is asked for.
        EXPECT_FALSE(start().pnlLog->isVisible());
        EXPECT_EQ(start().SpinEditDzien->value(), 31); // starts from the processing date
        chooseDate(2002, 12, 10);
        // BitBtn2 cancels, so the date chosen is dropped and the processing date stays as it was.
        QTest::mouseClick(start().BitBtn2, Qt::LeftButton);
    });
    m_window->runCommand(Command::ZmianaOkresu);
    EXPECT_EQ(m_session.processingDate, (DateTriple{2003, 5, 31}));

    whenModal([this](QWidget*) {
        chooseDate(2002, 12, 10);
        clickOk();
    });
    QTest::mouseClick(m_window->pnlMc, Qt::LeftButton); // a click on a period panel changes the period
    EXPECT_EQ(m_session.processingDate, (DateTriple{2002, 12, 10}));
    EXPECT_EQ(m_session.currentUser.nazwaKrotka, "KASJER");
    // The period change leaves no login pending and keeps the user.
    EXPECT_FALSE(m_session.loginPending);
    EXPECT_EQ(m_window->pnlMc->text(), "grudzień");
    EXPECT_EQ(m_window->StatusData->text(), "Data przetwarzania:    10 grudnia 2002 roku");
    // Neither the cancelled nor the accepted period change shows a message.
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

} // namespace
} // namespace kzp::test
