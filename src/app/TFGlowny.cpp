/*
 * Builds the main window: a bar of command buttons, three period panels, the fund grid, a status
 * bar, the menus and the grid's pop-up menu. Every button, menu action, grid activation and panel
 * click ends in runCommand, which lets MainCommands check the command and then calls the opener
 * stored for it in m_openers. updateEnabled keeps each button and action enabled only while its
 * command has an opener. The first show queues firstActivation, which loads the users, runs the
 * TFStart login, opens the shared cursors and binds the grid, and calls endProgram when any of
 * that fails. m_inControl is cleared while a sub-window opener runs and is handed to the close
 * confirmation.
 */
#include "app/TFGlowny.h"

#include "app/TFInformacja.h"
#include "app/TFStart.h"
#include "app/logic/UserList.h"
#include "common/DateTexts.h"
#include "common/Dialogs.h"
#include "common/MonthNames.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Cursor.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// The windows of the fund register and of the administration join the main window when they are
// part of the program.
#if __has_include("app/TFKasy.h")
#include "app/TFKasy.h"
// wireWindows tests this macro before registering the window's opener; a command whose macro is
// not defined gets no opener, so updateEnabled keeps its button and menu items disabled.
#define KZP_HAS_TFKASY 1
#endif
#if __has_include("app/TFUzytkownicy.h")
#include "app/TFUzytkownicy.h"
#define KZP_HAS_TFUZYTKOWNICY 1
#endif
#if __has_include("app/TFZmHasla.h")
#include "app/TFZmHasla.h"
#define KZP_HAS_TFZMHASLA 1
#endif
#if __has_include("app/TFDaneFirmy.h")
#include "app/TFDaneFirmy.h"
#define KZP_HAS_TFDANEFIRMY 1
#endif
#if __has_include("app/TFDzialy.h")
#include "app/TFDzialy.h"
#define KZP_HAS_TFDZIALY 1
#endif

namespace kzp {

namespace {

// Shows a window of the program modally and forgets it afterwards.
template <typename Window>
void showModal(RuleContext& ctx, QWidget* parent)
{
    // The window lives on the stack, so it is destroyed as soon as exec returns and nothing of it
    // is kept between two runs of the command.
    Window window(ctx, parent);
    window.exec();
}

// A sunken, centred, bold label with a pointing-hand cursor. It takes no clicks itself:
// buildControls installs the main window as its event filter, and eventFilter turns a mouse
// release on it into the period change.
QLabel* periodPanel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(60);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(QStringLiteral("Zmień okres obliczeniowy"));
    QFont font = label->font();
    font.setBold(true);
    // The font is 1.2 times the label's default point size, so a 9-point font becomes 10.8 points.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    return label;
}

} // namespace

TFGlowny::TFGlowny(RuleContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName("TFGlowny");
    setWindowTitle(QStringLiteral("KASA ZAPOMOGOWO POŻYCZKOWA"));
    // The window is minimised first, and the exit is queued with a zero timer so the caller
    // (firstActivation, for example) returns before the event loop quits with code 0. The member
    // is public, so it can be replaced.
    endProgram = [this] {
        showMinimized();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };
    buildControls();
    // The menus must come after the controls: buildMenus connects DBGrid1's context-menu signal,
    // and DBGrid1 is created in buildControls.
    buildMenus();
    // The login window is created once and kept; firstActivation and changePeriod both run it
    // through exec.
    m_start = new TFStart(ctx, this);

    // Each setOpener call refreshes the enabled state, so these three commands become usable as
    // soon as they are registered.
    setOpener(Command::ZmianaOkresu, [this] { changePeriod(); });
    setOpener(Command::Zamknij, [this] { close(); });
    setOpener(Command::Informacja, [this] {
        TFInformacja about(this);
        about.exec();
    });
    wireWindows();
    updateEnabled();
    // The panels and the status bar show the session's processing date and operator before any
    // login, and are rewritten after each run of TFStart.
    writePeriod();
}

TFGlowny::~TFGlowny() = default;

void TFGlowny::buildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(3);
    // addButton stores the button under its command in a QHash, so each command has at most one
    // button; a second button for the same command would replace the first.
    btnWybierz = addButton(Command::Wybierz, QStringLiteral("Wybierz"), QStringLiteral("Wybierz kasę "));
    BBCzlonkowie = addButton(Command::DokumentyKsiegowe, QStringLiteral("Dokumenty księgowe"),
                             QStringLiteral("Dokumenty ksiegowe z danego roku"));
    BitBtn1 = addButton(Command::SaldaObroty, QStringLiteral("Salda i obroty "),
                        QStringLiteral("Salda i obroty miesięczne"));
    BBPotraceniaDoPlac = addButton(
        Command::GenerowaniePotracen, QStringLiteral("Generowanie potrąceń"),
        QStringLiteral("Generuje dla danego m-ca raty i składki  (tylko dla pracowników własnych)"));
    BBImport = addButton(Command::PotraceniaZPlac, QStringLiteral("Potrącenia z PŁAC"),
                         QStringLiteral("Importuje z PLAC wszystkie zrealizowane potrącenia (raty,skladki) i rejestruje "
                                        "w Kasie ze Statusem ( P )"));
    BBPrzelewy = addButton(Command::Przelewy, QStringLiteral("Przelewy"),
                           QStringLiteral("Wypłaty pożyczek i zwroty wkładów przelewem: plik przelewów dla banku"));
    btnWybierz->setObjectName("btnWybierz");
    BBCzlonkowie->setObjectName("BBCzlonkowie");
    BitBtn1->setObjectName("BitBtn1");
    BBPotraceniaDoPlac->setObjectName("BBPotraceniaDoPlac");
    BBImport->setObjectName("BBImport");
    BBPrzelewy->setObjectName("BBPrzelewy");
    // Six fund commands and the period fit a 1024-pixel screen only when the buttons may give up
    // the width a style adds around their texts.
    for (QPushButton* b : {btnWybierz, BBCzlonkowie, BitBtn1, BBPotraceniaDoPlac, BBImport, BBPrzelewy}) {
        // The minimum width is the text's width plus 14 pixels; a text 80 pixels wide gives a
        // button that cannot shrink below 94 pixels.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 14);
        // A Preferred horizontal policy lets the layout squeeze the button down to that minimum
        // when the bar is short of room.
        b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
        bar->addWidget(b);
    }
    // The stretch sits after the six command buttons, so the period panels, the "..." button and
    // the close button are pushed to the right edge.
    bar->addStretch(1);

    pnlRok = periodPanel("pnlRok", central);
    pnlMc = periodPanel("pnlMc", central);
    pnlDz = periodPanel("pnlDz", central);
    // Each panel as wide as the longest text it shows, so the bar fits a 1024-pixel screen.
    int monthWidth = 0;
    // The month panel's width is taken from the widest of the twelve month names, so no month's
    // text is clipped.
    for (int month = 1; month <= 12; ++month)
        monthWidth = qMax(monthWidth, pnlMc->fontMetrics().horizontalAdvance(monthName(month)));
    // Four digits for the year, plus 16 pixels around the text.
    pnlRok->setMinimumWidth(pnlRok->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    pnlMc->setMinimumWidth(monthWidth + 16);
    pnlDz->setMinimumWidth(pnlDz->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16);
    for (QLabel* panel : {pnlRok, pnlMc, pnlDz}) {
        // Clicks on the panels are handled in eventFilter, which runs the period change command.
        panel->installEventFilter(this);
        bar->addWidget(panel);
    }
    // The "..." button goes through addButton like the others, so it runs the same checks and
    // follows the same enabled state.
    BBZmianaOkresu = addButton(Command::ZmianaOkresu, QStringLiteral("..."), QStringLiteral("Zmień okres obliczeniowy"));
    BBZmianaOkresu->setObjectName("BBZmianaOkresu");
    BBZmianaOkresu->setMaximumWidth(40);
    bar->addWidget(BBZmianaOkresu);
    bar->addSpacing(6);

    Panel2 = addButton(Command::Zamknij, QStringLiteral("Zamknij   "), QStringLiteral("Zakoncz prace"));
    Panel2->setObjectName("Panel2");
    Panel2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    bar->addWidget(Panel2);
    layout->addLayout(bar);

    // The grid stays unbound until firstActivation binds it to the fund cursor after the login.
    DBGrid1 = new widgets::CursorGrid(m_ctx.dialogs, central);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid1, 1);
    // Activating a row (double click or Enter, as CursorGrid reports it) runs the same command as
    // the "Wybierz" button.
    connect(DBGrid1, &widgets::CursorGrid::rowActivated, this, [this] { runCommand(Command::Wybierz); });
    // The filter catches Ctrl+Delete on the grid for deleteSelectedFund.
    DBGrid1->installEventFilter(this);

    setCentralWidget(central);

    StatusData = new QLabel(this);
    StatusData->setObjectName("StatusData");
    StatusData->setMinimumWidth(300);
    StatusOperator = new QLabel(this);
    StatusOperator->setObjectName("StatusOperator");
    StatusOperator->setMinimumWidth(300);
    statusBar()->addWidget(StatusData);
    // The operator label takes the spare width of the status bar, and the date label keeps its
    // 300-pixel minimum.
    statusBar()->addWidget(StatusOperator, 1);
    statusBar()->setSizeGripEnabled(false);
}

// With Qt::TabFocus a mouse click does not move focus to the button, so the fund grid keeps focus
// and its selected row while a command runs.
QPushButton* TFGlowny::addButton(Command command, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text, this);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, command] { runCommand(command); });
    m_buttons.insert(command, button);
    return button;
}

// m_actions is a QMultiHash, so one command may have several actions; "Zamknij miesiąc", for
// instance, is in the "Zamknij okres" menu and in the pop-up menu, and actionsOf returns both. A
// hint is set as both the tool tip and the status tip, so hovering shows it in the status bar.
QAction* TFGlowny::addCommand(QMenu* menu, Command command, const QString& text, const QString& hint)
{
    QAction* action = menu->addAction(text);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    m_actions.insert(command, action);
    return action;
}

void TFGlowny::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* statements = bar->addMenu(QStringLiteral("Zestawienia"));
    statements->setObjectName("Zestawienia");
    addCommand(statements, Command::Z1, QStringLiteral("( Z1 )...Zestawienie bieżące Sald , Wpłat"));
    addCommand(statements, Command::Z2, QStringLiteral("( Z2 )...Zestawienie operacji na koniec wybranego m-ca"));
    addCommand(statements, Command::Z3, QStringLiteral("( Z3 )...Zestawienie Wpłat w wybranym okresie"));
    addCommand(statements, Command::Z4, QStringLiteral("( Z4 )...Zestawienie pobranych pożyczek w wybranym m-cu"));
    addCommand(statements, Command::Z7, QStringLiteral("( Z7 )...Potwierdzenie salda na koniec wybranego miesiąca"));
    statements->addSeparator();
    addCommand(statements, Command::F1,
               QStringLiteral("( F1 )...Zestawienie obrotów i sald na koniec wybranego m-ca"));
    addCommand(statements, Command::F2, QStringLiteral("( F2 )...Zestawienie dokumentów księgowych"));
    addCommand(statements, Command::F3, QStringLiteral("( F3 )...Zestawienie obrotów od początku roku"));

    QMenu* closing = bar->addMenu(QStringLiteral(" Zamknij okres"));
    closing->setObjectName("ZamknijOkres");
    addCommand(closing, Command::ZamknijMiesiac, QStringLiteral("Zamknij miesiąc "));
    addCommand(closing, Command::AnulujZamkniecie, QStringLiteral("Anuluj zamkniecie miesiąca"));

    QMenu* dictionaries = bar->addMenu(QStringLiteral("Słowniki"));
    dictionaries->setObjectName("Slowniki");
    addCommand(dictionaries, Command::Kasy, QStringLiteral("Kasy  - słownik  - parametry"));
    addCommand(dictionaries, Command::Dzialy, QStringLiteral("Działy - słownik -do wyszczególnienia członków kas"));
    addCommand(dictionaries, Command::KodyDokumentow, QStringLiteral("Kody dokumentów księgowych"));
    addCommand(dictionaries, Command::SymboleKont, QStringLiteral("Symbole kont księgowych"));
    addCommand(dictionaries, Command::OperacjeKsiegowan, QStringLiteral("Operacje - księgowań"));

    QMenu* administration = bar->addMenu(QStringLiteral("Administracja"));
    administration->setObjectName("Administracja");
    addCommand(administration, Command::DaneFirmy, QStringLiteral("Dane firmy"));
    addCommand(administration, Command::Uzytkownicy, QStringLiteral("Użytkownicy"));
    administration->addSeparator();
    addCommand(administration, Command::KontrolaDanych, QStringLiteral("Kontrola danych"),
               QStringLiteral("Sprawdza spójność danych wszystkich kas (tylko odczyt)"));
    addCommand(administration, Command::PrzeniesienieDanych, QStringLiteral("Przeniesienie danych z tabel Paradox…"));

    QMenu* passwords = bar->addMenu(QStringLiteral("Hasła"));
    passwords->setObjectName("Hasla");
    addCommand(passwords, Command::ZmianaHasla, QStringLiteral("Zmiana hasła"));

    QMenu* archive = bar->addMenu(QStringLiteral("Archiwizacja"));
    archive->setObjectName("Archiwizacja");
    addCommand(archive, Command::KopiowanieDanych, QStringLiteral("Kopiowanie danych"));
    addCommand(archive, Command::KasowanieArchiwum, QStringLiteral("Kasowanie archiwum"));
    addCommand(archive, Command::UsunDane, QStringLiteral("Usuń dane do roku :"),
               QStringLiteral("Kasuje dane do dnia :..... i tworzy BO....."));

    // This action sits straight on the menu bar rather than in a menu, so it is connected and
    // stored by hand; being in m_actions lets updateEnabled handle it like the rest.
    QAction* about = bar->addAction(QStringLiteral("Informacja o programie"));
    connect(about, &QAction::triggered, this, [this] { runCommand(Command::Informacja); });
    m_actions.insert(Command::Informacja, about);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    addCommand(PopupMenu1, Command::DokumentyKsiegowe, QStringLiteral("Dokumenty księgowe"));
    addCommand(PopupMenu1, Command::SaldaObroty, QStringLiteral("Salda i obroty"));
    addCommand(PopupMenu1, Command::GenerowaniePotracen, QStringLiteral("Generuj miesięczne potrącenia"));
    addCommand(PopupMenu1, Command::PotraceniaZPlac, QStringLiteral("Odbierz potrącenia z PLAC"));
    addCommand(PopupMenu1, Command::Przelewy, QStringLiteral("Przelewy - plik dla banku"));
    PopupMenu1->addSeparator();
    addCommand(PopupMenu1, Command::ZamknijMiesiac, QStringLiteral("Zamknij miesiąc "));
    addCommand(PopupMenu1, Command::AnulujZamkniecie, QStringLiteral("Anuluj zamknięcie miesiąca"));
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport to get the global point for the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
}

// Four of these openers are registered as sub-windows; the departments window is not, so
// m_inControl stays true while it is open.
void TFGlowny::wireWindows()
{
#ifdef KZP_HAS_TFKASY
    setOpener(Command::Kasy, [this] { showModal<TFKasy>(m_ctx, this); }, true);
#endif
#ifdef KZP_HAS_TFDANEFIRMY
    setOpener(Command::DaneFirmy, [this] { showModal<TFDaneFirmy>(m_ctx, this); }, true);
#endif
#ifdef KZP_HAS_TFUZYTKOWNICY
    setOpener(Command::Uzytkownicy, [this] { showModal<TFUzytkownicy>(m_ctx, this); }, true);
#endif
#ifdef KZP_HAS_TFZMHASLA
    setOpener(Command::ZmianaHasla, [this] { showModal<TFZmHasla>(m_ctx, this); }, true);
#endif
#ifdef KZP_HAS_TFDZIALY
    setOpener(Command::Dzialy, [this] { showModal<TFDzialy>(m_ctx, this); });
#endif
}

// A second call for the same command replaces its entry in the hash; the enabled state of every
// button and action is then recomputed.
void TFGlowny::setOpener(Command command, Opener opener, bool subWindow)
{
    m_openers.insert(command, Entry{std::move(opener), subWindow});
    updateEnabled();
}

bool TFGlowny::hasOpener(Command command) const
{
    return m_openers.contains(command);
}

QList<QAction*> TFGlowny::actionsOf(Command command) const
{
    return m_actions.values(command);
}

QAbstractButton* TFGlowny::buttonOf(Command command) const
{
    return m_buttons.value(command);
}

// Enabled simply means an opener exists. runCommand does not look at this state, so code that
// calls it directly still gets the checks and the opener.
void TFGlowny::updateEnabled()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(hasOpener(it.key()));
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(hasOpener(it.key()));
}

// The command's checks run before the opener is even looked up, so prepare may report something to
// the user for a command that has no window. Making a data copy also needs a backup folder for
// today's date: an empty result from prepareBackupFolder stops the command.
void TFGlowny::runCommand(Command command)
{
    widgets::runCommand(m_ctx.dialogs, [this, command] {
        MainCommands commands(m_ctx);
        if (!commands.prepare(command))
            return;
        if (command == Command::KopiowanieDanych && commands.prepareBackupFolder(QDate::currentDate()).isEmpty())
            return;
        const auto it = m_openers.constFind(command);
        if (it == m_openers.cend())
            return;
        // The entry is copied before it is called, so an opener that calls setOpener for its own
        // command does not destroy the function that is running.
        const Entry entry = it.value();
        if (!entry.subWindow) {
            entry.open();
            return;
        }
        // The flag comes back also when the window ends by an exception.
        m_inControl = false;
        // Restore's destructor sets the flag back to true when the lambda's scope ends, whether
        // entry.open returns normally or by an exception; it is declared only after the flag has
        // been cleared.
        struct Restore {
            bool& flag;
            ~Restore() { flag = true; }
        } restore{m_inControl};
        entry.open();
    });
}

// The zero-timer call runs firstActivation after the window has been shown and the event loop is
// running. Each show before it has run queues another call; the flag check in firstActivation
// makes the extra calls return at once.
void TFGlowny::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstActivation)
        QTimer::singleShot(0, this, [this] { firstActivation(); });
}

void TFGlowny::firstActivation()
{
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    TDM& dm = m_ctx.dm;
    Session& session = m_ctx.session;

    // loaded stays false if UserList::load fails or if an exception leaves the command before the
    // assignment; either way the program ends.
    bool loaded = false;
    widgets::runCommand(m_ctx.dialogs, [&] {
        if (!dm.THasla.isOpen())
            dm.THasla.open();
        dm.setReportFlag(false);
        loaded = UserList::load(m_ctx);
    });
    if (!loaded) {
        endProgram();
        return;
    }
    // The grid is hidden while the login window is up and shown again once the shared cursors are
    // open.
    DBGrid1->hide();
    session.workDir = dm.workDir();

    // loginPending is true only for this first login; changePeriod sets it to false before showing
    // the same window again.
    session.loginPending = true;
    m_start->exec();

    const bool opened = widgets::runCommand(m_ctx.dialogs, [&] {
        dm.openSharedCursors();
        // The fund type as the clerk knows it; the fund register's own rule takes precedence.
        store::FieldHooks& type = dm.TKasy.hooks(QStringLiteral("RodzajKasy"));
        // The hook is set only when no other hook is there, so one installed by the fund
        // register's rules is kept. Shown text: "K" appears as " KZP ", "M" as " ZFM ", and any
        // other value, the empty one included, as "X"; for editing, the stored value is returned
        // unchanged.
        if (!type.onGetText)
            type.onGetText = [](const store::Field& f, bool display) {
                if (!display)
                    return f.asString();
                const QString kind = f.asString();
                return kind == QLatin1String("K") ? QStringLiteral(" KZP ")
                       : kind == QLatin1String("M") ? QStringLiteral(" ZFM ")
                                                    : QStringLiteral("X");
            };
        // The grid's columns are bound once; the check keeps a second pass from binding them
        // again.
        if (!DBGrid1->isBound())
            DBGrid1->bindCursor(dm.TKasy, {{"RodzajKasy", QStringLiteral("Typ"), 6},
                                           {"NazwaKasy", QStringLiteral("Nazwa  Kasy"), 32},
                                           {"DataZamkniecia", QStringLiteral("Zamknięta."), 12},
                                           {"CalcImportRokMc", QStringLiteral("Zarejestrowano za m-c:"), 20},
                                           {"Identyfikator", QStringLiteral("Identyfikator"), 12}});
        dm.TKasy.first();
    });
    // The grid is shown and the period rewritten even when opening failed, before the program is
    // ended.
    DBGrid1->show();
    writePeriod();
    // The program ends both when the cursors could not be opened and when the logged-in user lacks
    // RightActive.
    if (!opened || !session.hasRight(RightActive)) {
        endProgram();
        return;
    }
    DBGrid1->setFocus();
}

void TFGlowny::changePeriod()
{
    m_ctx.session.loginPending = false;
    m_start->exec();
    DBGrid1->show();
    writePeriod();
}

// For a processing date of year 2024, month 3, day 5, the panels read "2024", the nominative month
// name and "5"; the status bar gives the same date in words, day first, with the month in the
// genitive.
void TFGlowny::writePeriod()
{
    const Session& session = m_ctx.session;
    const DateTriple& date = session.processingDate;
    pnlRok->setText(QString::number(date.year));
    pnlMc->setText(monthName(date.month, MonthForm::Nominative));
    pnlDz->setText(QString::number(date.day));
    StatusData->setText(QStringLiteral("Data przetwarzania:    ")
                        + dateText(date, DateOrder::DayFirst, DateTextOption::InWords | DateTextOption::Genitive));
    StatusOperator->setText(QStringLiteral("Operator:    ") + session.currentUser.nazwaPelna);
}

void TFGlowny::closeEvent(QCloseEvent* event)
{
    // The close is accepted or refused as MainCommands decides, given whether the main window is
    // in control at that moment.
    if (MainCommands(m_ctx).confirmClose(m_inControl))
        event->accept();
    else
        event->ignore();
}

void TFGlowny::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through close(), so it meets the same confirmation in closeEvent as the
        // close button.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFGlowny::deleteSelectedFund()
{
    store::Cursor& funds = m_ctx.dm.TKasy;
    // With the cursor closed or empty there is nothing to delete, so the method returns without
    // asking anything.
    if (!funds.isOpen() || funds.isEmpty())
        return;
    // The grid's own confirmation; the fund deletion rule then checks the right and asks its question.
    if (!m_ctx.dialogs.askYesNo(QStringLiteral("Usunąć rekord ?"), windowTitle(), Dialogs::No))
        return;
    // The deletion runs inside widgets::runCommand with the program's dialogs, and the fund
    // deletion rule then checks the right and asks its own question.
    widgets::runCommand(m_ctx.dialogs, [&funds] { funds.remove(); });
}

bool TFGlowny::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Control, so Ctrl+Shift+Delete or a plain Delete passes on
        // to the grid.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            deleteSelectedFund();
            return true;
        }
    }
    // A release of any mouse button on one of the three period panels is consumed and runs the
    // period change through runCommand, with its checks.
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == pnlRok || watched == pnlMc || watched == pnlDz)) {
        runCommand(Command::ZmianaOkresu);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kzp
