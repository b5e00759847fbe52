// The main window's commands: their places, rights, fund opening and the end of the program.
#include "MainWindowFixture.h"

#include "app/TFInformacja.h"
#include "data/DepartmentRules.h"
#include "data/FundRegisterRules.h"
#include "data/LedgerRules.h"
#include "data/UserRules.h"
#include "reports/ReportPrinting.h"
#include "wiring/Commands.h"
#include "app/TFStart.h"
#include "data/TableNames.h"
#include "store/Tables.h"
#include "widgets/CursorGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace kzp::test {
namespace {

// Caption of every rights refusal checked here, and of the closing window's own refusal for month
// closing.
const QString UsersCaption = QStringLiteral("Kontrola użytkowników.");
// Refusal text expected for each command that needs the administrator right; eight of the ten
// refusal cases share it.
const QString NoAdmin = QStringLiteral("Nie masz uprawnień administratora !!!");

// Gives the bare main window the record rules and wiring of the real program, so commands run
// their actual rights and fund checks; watchOpenings then records whatever window a command
// reaches.
class MainWindowTest : public MainWindowFixture {
protected:
    // The main window with the record rules and the command wiring that main gives it.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Rules go on the context before wiring. The ledger rules come back as an owned object
        // kept in m_rules, because wireCommands takes them by reference.
        installFundRegisterRules(*m_ctx);
        installUserRules(*m_ctx);
        installDepartmentRules(*m_ctx);
        m_rules = installLedgerRules(*m_ctx);
        // Printing reports through the recorded dialogs, with the main window passed as its
        // window.
        m_printing = std::make_unique<ReportPrinting>(m_dialogs, m_window.get());
        // Wiring comes last, since it needs the window, context, ledger rules and printing all in
        // place.
        wireCommands(*m_window, *m_ctx, *m_rules, *m_printing);
        // Fund 1 is added with its payroll flag set, and the fund cursor is put on its first row,
        // so commands that act on the selected fund have one.
        addFund(1, "Kasa z płacami", true);
        m_dm->TKasy.first();
    }
    void TearDown() override
    {
        // The watch timer goes first, since its timeout handler captures this and writes m_opened.
        // Printing and rules go next, in reverse of their creation, before the base tears down the
        // window.
        m_watch.reset();
        m_printing.reset();
        m_rules.reset();
        MainWindowFixture::TearDown();
    }
    // Records every window a command opens, and closes it again. A command the program has no
    // window for yet records its own name, so that it shows whether its checks let it through.
    void watchOpenings()
    {
        // Each integer from Wybierz up to Informacja is treated as a command. Only those without
        // an opener get a stub, so wired windows still open for real; an unwired command 7, for
        // example, would record "polecenie 7".
        for (int c = int(Command::Wybierz); c <= int(Command::Informacja); ++c)
            if (!m_window->hasOpener(Command(c)))
                m_window->setOpener(Command(c), [this, c] { m_opened << QStringLiteral("polecenie %1").arg(c); });
        // A modal window runs its own event loop, so this 5 ms timer fires while a command's
        // window is open. It records the window's class name and closes it, which lets runCommand
        // return.
        m_watch = std::make_unique<QTimer>();
        m_watch->setInterval(5);
        QObject::connect(m_watch.get(), &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                m_opened << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        m_watch->start();
    }

    // Holds the class names of modal windows the watch closed, plus the "polecenie" entries of
    // stubs; empty means no command got past its checks.
    QStringList m_opened;
    std::unique_ptr<QTimer> m_watch;
    std::unique_ptr<LedgerRules> m_rules;
    std::unique_ptr<ReportPrinting> m_printing;
};

// Texts of a menu's actions in their order, separators skipped, so the comparisons below check
// only the entries and their order.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

// Checks the title, the menu bar's order, each submenu's entries, where each command sits, and
// that enabling follows wiring.
TEST_F(MainWindowTest, EveryCommandIsInItsPlaces)
{
    EXPECT_EQ(m_window->windowTitle(), "KASA ZAPOMOGOWO POŻYCZKOWA");
    QStringList menus;
    for (QAction* a : m_window->menuBar()->actions())
        menus << a->text();
    // Texts are compared as they stand, spaces included, such as the leading space of " Zamknij
    // okres".
    EXPECT_EQ(menus, (QStringList{"Zestawienia", " Zamknij okres", "Słowniki", "Administracja", "Hasła",
                                  "Archiwizacja", "Informacja o programie"}));
    EXPECT_EQ(menuTexts(m_window->findChild<QMenu*>("Slowniki")),
              (QStringList{"Kasy  - słownik  - parametry", "Działy - słownik -do wyszczególnienia członków kas",
                           "Kody dokumentów księgowych", "Symbole kont księgowych", "Operacje - księgowań"}));
    EXPECT_EQ(menuTexts(m_window->findChild<QMenu*>("Archiwizacja")),
              (QStringList{"Kopiowanie danych", "Kasowanie archiwum", "Usuń dane do roku :"}));
    EXPECT_EQ(menuTexts(m_window->PopupMenu1),
              (QStringList{"Dokumenty księgowe", "Salda i obroty", "Generuj miesięczne potrącenia",
                           "Odbierz potrącenia z PLAC", "Przelewy - plik dla banku", "Zamknij miesiąc ",
                           "Anuluj zamknięcie miesiąca"}));
    // The statements menu is checked only by its count of eight entries.
    EXPECT_EQ(menuTexts(m_window->findChild<QMenu*>("Zestawienia")).size(), 8);

    // Buttons and menu entries of each command: the count of places, and whether the command is
    // part of the program yet (windows of later work stay disabled).
    struct Case {
        Command command;
        int menuEntries;
        QString button;
    };
    // An empty button text also stands for no button, because a null from buttonOf is compared as
    // an empty string. Trailing spaces, as in "Zamknij   ", must match too.
    const Case cases[] = {
        {Command::Wybierz, 0, "Wybierz"},
        {Command::DokumentyKsiegowe, 1, "Dokumenty księgowe"},
        {Command::SaldaObroty, 1, "Salda i obroty "},
        {Command::GenerowaniePotracen, 1, "Generowanie potrąceń"},
        {Command::PotraceniaZPlac, 1, "Potrącenia z PŁAC"},
        {Command::ZmianaOkresu, 0, "..."},
        {Command::Zamknij, 0, "Zamknij   "},
        {Command::ZamknijMiesiac, 2, ""},
        {Command::AnulujZamkniecie, 2, ""},
        {Command::Informacja, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        EXPECT_EQ(m_window->actionsOf(c.command).size(), c.menuEntries);
        QAbstractButton* button = m_window->buttonOf(c.command);
        EXPECT_EQ(button ? button->text() : QString(), c.button);
    }
    // A command is enabled exactly when the program has its window; the member card and the
    // departments are part of it.
    for (Command wired : {Command::Wybierz, Command::Dzialy, Command::ZmianaOkresu, Command::Zamknij,
                          Command::Informacja})
        EXPECT_TRUE(m_window->hasOpener(wired)) << int(wired);
    EXPECT_TRUE(m_window->btnWybierz->isEnabled());
    // For every command in the range, each of its menu entries, and its button where there is one,
    // is enabled exactly when an opener is set.
    for (int c = int(Command::Wybierz); c <= int(Command::Informacja); ++c) {
        const bool wired = m_window->hasOpener(Command(c));
        for (QAction* a : m_window->actionsOf(Command(c)))
            EXPECT_EQ(a->isEnabled(), wired) << c;
        if (QAbstractButton* b = m_window->buttonOf(Command(c))) {
            EXPECT_EQ(b->isEnabled(), wired) << c;
        }
    }
}

// A user with no right but RightActive runs each guarded command: each gives one refusal and opens
// no window. Then commands that need no right are shown to pass.
TEST_F(MainWindowTest, ACommandWithoutItsRightIsRefusedAndNothingOpens)
{
    struct Case {
        Command command;
        QString refusal;
    };
    const Case cases[] = {
        {Command::Wybierz, "Nie masz uprawnień do podglądu !!!"},
        {Command::PotraceniaZPlac, "Nie masz uprawnień do aktualizacji !!!"},
        {Command::Kasy, NoAdmin},
        {Command::Dzialy, NoAdmin},
        {Command::KodyDokumentow, NoAdmin},
        {Command::SymboleKont, NoAdmin},
        {Command::OperacjeKsiegowan, NoAdmin},
        {Command::DaneFirmy, NoAdmin},
        {Command::Uzytkownicy, NoAdmin},
        {Command::KasowanieArchiwum, NoAdmin},
    };
    const UserSpec onlyActive = clerk("GOSC", {RightActive});
    addUser(onlyActive);
    // The login fixes the processing date, whose year 2003 names the year tables that a fund
    // opening would look for.
    logInAs(onlyActive, {2003, 5, 31});
    // The watch is set after login, so stubs cover every unwired command and any window reached
    // would be recorded.
    watchOpenings();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        m_dialogs.clear();
        m_window->runCommand(c.command);
        // Exactly one dialog: the refusal comes before any fund question or no-data message the
        // command could show later.
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.last().text, c.refusal);
        EXPECT_EQ(m_dialogs.last().caption, UsersCaption);
        EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    }
    // Twenty milliseconds give the 5 ms watch several ticks to catch any modal window left open.
    QTest::qWait(20);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_FALSE(tableExists(fundPath(1), "Dok2003")); // no fund was opened on the way

    // Commands that need no right go on for the same user.
    m_dialogs.clear();
    // These two open their real windows, which the watch catches inside runCommand's modal loop,
    // so no wait is needed before m_opened is checked.
    for (Command free : {Command::ZmianaHasla, Command::Informacja})
        m_window->runCommand(free);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(m_opened, (QStringList{"kzp::TFZmHasla", "kzp::TFInformacja"}));

    // The main window lets month closing through; its own window asks for the closing right.
    m_opened.clear();
    // The refusal comes from the closing window's own check and is recorded as a dialog before any
    // modal window shows, so m_opened stays empty.
    for (Command closing : {Command::ZamknijMiesiac, Command::AnulujZamkniecie}) {
        m_dialogs.clear();
        m_window->runCommand(closing);
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_TRUE(m_dialogs.last().text.contains(QStringLiteral("nie ma uprawnienień do zamykania m-ca")));
        EXPECT_EQ(m_dialogs.last().caption, UsersCaption);
    }
    QTest::qWait(20);
    EXPECT_TRUE(m_opened.isEmpty());
}

// Fund 2 has no payroll link, and the user lacks the update right that PotraceniaZPlac asks for.
// The only message is the payroll one, so the fund check comes first.
TEST_F(MainWindowTest, TheImportRefusesAFundWithoutPayrollBeforeAskingForTheRight)
{
    addFund(2, "Kasa bez płac", false);
    const UserSpec reader = clerk("CZYTELNIK", {RightActive, RightBrowse});
    addUser(reader);
    logInAs(reader, {2003, 5, 31});
    watchOpenings();
    // Commands act on the fund cursor's current row, so fund 2 is selected before the command
    // runs.
    ASSERT_TRUE(m_dm->TKasy.locate("Identyfikator", {2}));
    m_window->runCommand(Command::PotraceniaZPlac);
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Ta KASA  nie współpracuje z systemem PŁACOWYM "});
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_TRUE(m_opened.isEmpty());
}

// Each command on a fund that cannot be opened shows the opening's messages and stops. No window
// opens, the selected fund is kept and the processing date is unchanged.
TEST_F(MainWindowTest, AFundThatCannotBeOpenedEndsTheCommandWithItsMessages)
{
    // A fund row whose folder went missing (the register's own rule makes a folder for every fund added).
    m_db.exec("INSERT INTO main.kasy (Identyfikator, NazwaKasy, RodzajKasy, CzyPlace) VALUES (2, 'Bez folderu', 'K', 0)");
    m_dm->TKasy.refresh();
    // Fund 3 gets its folder through the rule. Dropping its Raty table then makes its opening fail
    // once the year table question is passed.
    addFund(3, "Bez rat", false);
    store::Tables(m_db).drop({fundPath(3), table::Raty});
    // Logging in as the administrator lets every command past its rights check, so only the fund's
    // state decides the outcome.
    logInAs({"ADMIN", "Administrator", "admin", {}}, {2003, 5, 31});
    watchOpenings();
    const QString missingFolder = "Brak folderu danej kasy !!!";
    const QString noData = "Brak danych !!!";
    const QString printCaption = "Kontrola generowania wydruku.";

    struct Case {
        Command command;
        int fund;
        QList<Dialogs::Button> answers; // to the year question
        QStringList texts;
        QString lastCaption;
    };
    // The question names fund 3's folder and the year 2003 of the processing date.
    const QString yearQuestion =
        "Brak zbioru: Kas3\\Dok2003.DB\n\nCzy zakładasz zbior z Dokumentami księgowymi na Rok 2003";
    // For fund 2, each command stops at the folder message, and the report-like ones add "Brak
    // danych". For fund 3, a No to the year question ends there, while Z1's Yes goes on to the
    // missing Raty message.
    const Case cases[] = {
        {Command::DokumentyKsiegowe, 2, {}, {missingFolder, noData}, printCaption},
        {Command::Z2, 2, {}, {missingFolder, noData}, printCaption},
        {Command::F1, 2, {}, {missingFolder, noData}, printCaption},
        {Command::OperacjeKsiegowan, 2, {}, {missingFolder, noData}, "Kontrola "},
        {Command::GenerowaniePotracen, 2, {}, {missingFolder}, "Kontrola !!!"},
        {Command::UsunDane, 2, {}, {missingFolder}, "Kontrola !!!"},
        {Command::SaldaObroty, 3, {Dialogs::No}, {yearQuestion, noData}, printCaption},
        {Command::GenerowaniePotracen, 3, {Dialogs::No}, {yearQuestion}, "Kontrola"},
        {Command::Z1, 3, {Dialogs::Yes}, {yearQuestion, "Brak zbioru : RATY.DB !!!", noData}, printCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        m_dialogs.clear();
        // Answers are queued before the command runs, so the recorded dialogs take them in order.
        for (Dialogs::Button b : c.answers)
            m_dialogs.answer(b);
        ASSERT_TRUE(m_dm->TKasy.locate("Identyfikator", {c.fund}));
        m_window->runCommand(c.command);
        EXPECT_EQ(m_dialogs.texts(), c.texts);
        EXPECT_EQ(m_dialogs.last().caption, c.lastCaption);
        EXPECT_EQ(m_dm->TKasy.field("Identyfikator").asInt(), c.fund); // the selected fund stays
    }
    EXPECT_TRUE(m_opened.isEmpty());
    // Failed openings leave the processing date from the login as it was.
    EXPECT_EQ(m_session.processingDate, (DateTriple{2003, 5, 31}));

    // Shared dictionaries need no fund at all.
    m_dialogs.clear();
    // For the administrator these two dictionaries run without any fund message, so their real
    // windows open and the watch catches them.
    m_window->runCommand(Command::KodyDokumentow);
    m_window->runCommand(Command::SymboleKont);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    QTest::qWait(20);
    EXPECT_EQ(m_opened, (QStringList{"kzp::TFKodyDokumentow", "kzp::TFKonta"}));
}

// Closing asks for confirmation, Esc in the grid included. A close request while a sub-window runs
// is refused with its own message, and the in-control flag comes back after the sub-window, even
// when it throws.
TEST_F(MainWindowTest, ClosingAsksAndIsRefusedWhileASubWindowIsOpen)
{
    logInAs({"ADMIN", "Administrator", "admin", {}}, {2003, 5, 31});
    // Shown, the window logs in first; the login window is left with Zamknij, ADMIN stays.
    whenModal([](QWidget* login) { login->close(); });
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(!m_window->start()->isVisible());
    // m_ended counts calls to endProgram, which the fixture only records; leaving the login window
    // must not end the program.
    ASSERT_EQ(m_ended, 0);

    // The queued No is taken by the closing question, so the window stays visible.
    m_dialogs.answer(Dialogs::No);
    QTest::keyClick(m_window->DBGrid1, Qt::Key_Escape); // Esc in the grid asks too
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, "Czy chcesz zakończyć pracę z programem ?");
    EXPECT_EQ(m_dialogs.last().caption, "Zakończenie programu KZP");
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Question);
    EXPECT_TRUE(m_window->isVisible());

    // A request to end the program while the fund register is open.
    bool inControlDuringWindow = true;
    // While it runs as the command's window, the stub reads the in-control flag and tries to close
    // the main window, which must return false.
    m_window->setOpener(Command::Kasy, [&] {
        inControlDuringWindow = m_window->mainWindowInControl();
        EXPECT_FALSE(m_window->close());
    }, true);
    m_dialogs.clear();
    m_window->runCommand(Command::Kasy);
    // The flag is false while the window runs and true again once runCommand returns.
    EXPECT_FALSE(inControlDuringWindow);
    EXPECT_TRUE(m_window->mainWindowInControl());
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, "Automatyczne zamknięcie programu Turmel tylko z głownego okna.\n"
                                     "Zamknij okna podrzędne i wróć do funkcji !!!");
    EXPECT_EQ(m_dialogs.last().caption, "Zakończenie programu KZP.");
    EXPECT_TRUE(m_window->isVisible());

    // The flag comes back when the window ends by an exception too.
    m_window->setOpener(Command::Kasy, [] { throw store::RuleError("odmowa"); }, true);
    m_window->runCommand(Command::Kasy);
    EXPECT_TRUE(m_window->mainWindowInControl());

    m_dialogs.clear();
    // With Yes queued, a click on Panel2 asks the closing question and the window closes.
    m_dialogs.answer(Dialogs::Yes);
    QTest::mouseClick(m_window->Panel2, Qt::LeftButton);
    EXPECT_FALSE(m_window->isVisible());
}

// Return in the fund grid runs the choose command, so a user with only RightActive gets the
// Wybierz refusal. bindCursor shows NazwaKasy under its title with width 30.
TEST_F(MainWindowTest, EnterInTheGridChoosesTheFund)
{
    const UserSpec onlyActive = clerk("GOSC", {RightActive});
    addUser(onlyActive);
    logInAs(onlyActive, {2003, 5, 31});
    m_window->DBGrid1->bindCursor(m_dm->TKasy, {{"NazwaKasy", "Nazwa  Kasy", 30}});
    QTest::keyClick(m_window->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Nie masz uprawnień do podglądu !!!"});
}

// Ctrl+Delete asks the grid's row question first. Only after a Yes does the fund deletion rule
// run, which checks the administrator right and asks its own question.
TEST_F(MainWindowTest, CtrlDeleteInTheGridDeletesAFundThroughTheFundDeletionRule)
{
    addFund(2, "Kasa do skasowania", false);
    m_dm->TKasy.refresh();
    const auto funds = [&] { return m_dm->TKasy.recordCount(); };
    const QString rowQuestion = "Usunąć rekord ?";

    const UserSpec clerkOnly = clerk("KASJER", {RightActive, RightBrowse, RightUpdate});
    addUser(clerkOnly);
    logInAs(clerkOnly, {2003, 5, 31});
    ASSERT_TRUE(m_dm->TKasy.locate("Identyfikator", {2}));
    // The clerk's Yes reaches the rule, which refuses without the administrator right, so both
    // funds remain.
    m_dialogs.answer(Dialogs::Yes);
    QTest::keyClick(m_window->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{rowQuestion, "Brak uprawnień ADMINISTRATORA do skasowania kasy!!!"}));
    EXPECT_EQ(funds(), 2);

    // Fund 2 is located again before the deletion, so it is the grid's current row.
    logInAs({"ADMIN", "Administrator", "admin", {}}, {2003, 5, 31});
    ASSERT_TRUE(m_dm->TKasy.locate("Identyfikator", {2}));
    m_dialogs.clear();
    // A No to the grid's question stops before the rule: there is one question and nothing is
    // deleted.
    m_dialogs.answer(Dialogs::No); // the grid's question
    QTest::keyClick(m_window->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.texts(), QStringList{rowQuestion});
    EXPECT_EQ(funds(), 2);

    m_dialogs.clear();
    m_dialogs.answer(Dialogs::Yes);
    // Answers are used in order: the first Yes for the grid, the second for the rule's question
    // captioned " Wykaz kas". Fund 2 is gone afterwards.
    m_dialogs.answer(Dialogs::Yes); // the rule's own question
    QTest::keyClick(m_window->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_EQ(m_dialogs.last().caption, " Wykaz kas");
    EXPECT_EQ(funds(), 1);
    EXPECT_FALSE(m_dm->TKasy.locate("Identyfikator", {2}));
}

// prepareBackupFolder takes the archive folder from the parameters. It makes that folder but not
// the day's folder, and it returns an empty path with one error message when the folder is empty
// or cannot be made.
TEST_F(MainWindowTest, TheBackupFolderIsMadeBelowTheArchiveFolder)
{
    logInAs({"ADMIN", "Administrator", "admin", {}}, {2003, 5, 31});
    MainCommands commands(*m_ctx);
    store::Cursor& parametry = m_dm->TParametry;
    // Writes KatalogArchiwum on the parameters' first row, where prepareBackupFolder reads the
    // archive folder.
    const auto setArchive = [&](const QString& folder) {
        parametry.first();
        parametry.edit();
        parametry.setValue("KatalogArchiwum", folder);
        parametry.post();
    };
    // The fixed date gives the day's folder name: 2003-11-30 becomes KZP__2003-11-30.
    const QDate today(2003, 11, 30);
    // Paths that fit the archive field whatever the machine's temporary folder is.
    QTemporaryDir shortDir(QStringLiteral("/tmp/kzpXXXXXX"));
    ASSERT_TRUE(shortDir.isValid());

    // A plain file named plik sits where the archive folder would go, so the folder cannot be made
    // there.
    QFile blocker(QDir(shortDir.path()).filePath("plik"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // An empty folder and the file's path each give an empty result and the same error message.
    for (const QString& bad : {QString(), QDir(shortDir.path()).filePath("plik")}) {
        SCOPED_TRACE(bad.toStdString());
        setArchive(bad);
        m_dialogs.clear();
        EXPECT_TRUE(commands.prepareBackupFolder(today).isEmpty());
        EXPECT_EQ(m_dialogs.texts(), QStringList{"Błąd generowania katalogu: ARCHIWUM"});
    }

    setArchive(QDir(shortDir.path()).filePath("archiwum"));
    m_dialogs.clear();
    // An archive folder that does not yet exist is made, and the returned path is the day's folder
    // below it.
    const QString folder = commands.prepareBackupFolder(today);
    EXPECT_EQ(folder, QDir(shortDir.path()).filePath("archiwum/KZP__2003-11-30"));
    EXPECT_TRUE(QFileInfo(QDir(shortDir.path()).filePath("archiwum")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the day's folder is the copy's to make, complete";
    // A second call on the same day returns the same path and shows no message.
    EXPECT_EQ(commands.prepareBackupFolder(today), folder); // a second copy of the day goes there too
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

// The about box, built on its own, shows its title and the version from KZP_VERSION, which must
// not be empty.
TEST_F(MainWindowTest, TheAboutBoxShowsTheProgramVersion)
{
    TFInformacja about;
    EXPECT_EQ(about.windowTitle(), "Informacja o programie");
    EXPECT_EQ(about.lblWersja->text(), QStringLiteral(KZP_VERSION));
    EXPECT_FALSE(about.lblWersja->text().isEmpty());
}

} // namespace
} // namespace kzp::test
