/*
 * Builds the deductions worksheet window of the processing month. It contains a month field, a
 * fund label, a navigator, a search box, an editable grid on TPotr, the action buttons, a warning
 * memo, a wait panel with a gauge and a row of totals. prepare must run before the window is used:
 * it opens the worksheet, binds the grid and navigator, and applies the update right and the
 * fund's payroll flag. Each button starts an action of DeductionsWorksheet, PayrollExport or
 * LedgerRegistration inside runCommand, passing setBusy and showProgress as callbacks. The
 * worksheet calls showTotals through totalsChanged, and reject stores any pending edit before
 * closing the worksheet.
 */
#include "cycle/TFPotraceniaDoPlac.h"

#include "cycle/TfrmGenerujPotracenia.h"
#include "cycle/logic/DeductionMonth.h"
#include "cycle/logic/LedgerRegistration.h"
#include "cycle/logic/PayrollExport.h"
#include "cycle/DeductionGridDelegates.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"
#include "widgets/FieldEditor.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kzp {

using widgets::CursorNavigator;

namespace {

// Text of the red memo that deleteAll shows through its first callback.
const char* const MemoLines[] = {
    "     Uwaga !",
    "     Zostaną skasowane wszystkie wygenerowane pozycje",
    "     nawet te ze STATUSEM   'Z'    ( czyli zarejetrowane w KASIE).   ",
};

// ListOrder is set while the list is printed; printList restores WorksheetOrder afterwards.
const QString ListOrder = QStringLiteral("IdentyfikatorPracownika");
const QString WorksheetOrder = QStringLiteral("Nazwisko;Identyfikator;IdentyfikatorPracownika");

} // namespace

TFPotraceniaDoPlac::TFPotraceniaDoPlac(RuleContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_worksheet(ctx)
{
    setObjectName(QStringLiteral("TFPotraceniaDoPlac"));
    setModal(true);
    Dialogs& d = ctx.dialogs;
    store::Cursor& potr = ctx.dm.TPotr;

    m_month = new QLineEdit(this);
    m_month->setObjectName(QStringLiteral("EditMiesiac"));
    m_month->setReadOnly(true);
    m_month->setFocusPolicy(Qt::NoFocus);
    m_month->setStyleSheet(QStringLiteral("QLineEdit { background: #c00000; color: white; font-weight: bold; }"));
    m_month->setMaximumWidth(240);
    m_fund = new QLabel(this);
    m_fund->setObjectName(QStringLiteral("lblKasa"));
    QFont big = m_fund->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 2);
    m_fund->setFont(big);

    m_navigator = new CursorNavigator(d, this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    // This initial set is replaced in prepare according to the update right.
    m_navigator->setVisibleButtons({CursorNavigator::First, CursorNavigator::Prior, CursorNavigator::Next,
                                    CursorNavigator::Last, CursorNavigator::Edit, CursorNavigator::Post,
                                    CursorNavigator::Cancel, CursorNavigator::Refresh});
    m_navigator->setHint(CursorNavigator::First, QStringLiteral("Początek"));
    m_navigator->setHint(CursorNavigator::Post, QStringLiteral("Zapisz zmiany"));
    m_navigator->setHint(CursorNavigator::Cancel, QStringLiteral("Anuluj zmiany"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit2"));
    // Each change of the text searches again; an error is reported through the dialogs and does
    // not escape the slot.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { widgets::runCommand(m_ctx.dialogs, [&] { m_worksheet.search(text); }); });

    m_grid = new widgets::CursorGrid(d, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditable(true);
    // The filter catches Ctrl+Delete on the grid; see eventFilter.
    m_grid->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    // Buttons made through addButton join m_buttons, which both button() and setBusy walk. The
    // member-function pointer is called on this window when the button is clicked.
    const auto add = [&](const QString& name, const QString& text, const QString& hint, void (TFPotraceniaDoPlac::*f)()) {
        QPushButton* b = addButton(name, text, hint);
        connect(b, &QPushButton::clicked, this, [this, f] { (this->*f)(); });
        buttons->addWidget(b);
        return b;
    };
    add(QStringLiteral("BBDopisz"), QStringLiteral("Generuj  "),
        QStringLiteral("Wygeneruj  potrącenia / raty / włady  /  wpisowe / dla wybranego m-ca"),
        &TFPotraceniaDoPlac::generate);
    add(QStringLiteral("BBKasuj"), QStringLiteral("Kasuj (--)"),
        QStringLiteral("Skasuj  raty/włady   (bez Statusu) czyli nie zarejestrowane w KASIE"),
        &TFPotraceniaDoPlac::deleteUnregistered);
    QPushButton* all = add(QStringLiteral("BBKasujAll"), QStringLiteral("Kasuj (S) "),
                           QStringLiteral("Skasuj  raty/włady   (wszystkie - ze STATUSEM )  czyli te zarejestrowane w kasie"),
                           &TFPotraceniaDoPlac::deleteAll);
    // The red, bold look applies only while the button is enabled.
    all->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #c00000; font-weight: bold; }"));
    buttons->addSpacing(12);
    add(QStringLiteral("BitBtn1"), QStringLiteral("Export do PLACE"),
        QStringLiteral("Export  RAT (potrąceń) do systemu PŁACE  (bez Statusu   i ustawienie Statusu na --->P"),
        &TFPotraceniaDoPlac::exportToPayroll);
    add(QStringLiteral("BBPrzepiszDoKasy"), QStringLiteral("Zarejestruj raty i wkłady w KASIE"),
        QStringLiteral("Zarejestruj wygenerowane  / raty  / włady / wpisowe /  w KASIE"),
        &TFPotraceniaDoPlac::registerInLedger);
    buttons->addSpacing(12);
    // Starts disabled; setListHandler enables it only when a handler is given.
    add(QStringLiteral("BBZ5"), QStringLiteral("Raty/wkłady"), QStringLiteral("[ Z6 ] Wydruk wygenerowanych   rat/władów "),
        &TFPotraceniaDoPlac::printList)
        ->setEnabled(false);
    buttons->addStretch(1);
    // The close button is not created through addButton, so it is not in m_buttons: setBusy does
    // not disable it and button() does not find it.
    auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("BBZamknij"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    m_memo = new QLabel(this);
    m_memo->setObjectName(QStringLiteral("MemoKomunikat"));
    QStringList memo;
    for (const char* line : MemoLines)
        memo << QString::fromUtf8(line);
    m_memo->setText(memo.join('\n'));
    m_memo->setStyleSheet(QStringLiteral("QLabel { background: #c00000; color: white; font-weight: bold; padding: 6px; }"));
    m_memo->hide();

    m_wait = new QFrame(this);
    m_wait->setObjectName(QStringLiteral("pnlCzekaj"));
    m_wait->setFrameShape(QFrame::Panel);
    m_wait->setFrameShadow(QFrame::Raised);
    m_wait->setStyleSheet(QStringLiteral("QFrame#pnlCzekaj { background: #ffffe0; }"));
    m_gauge = new QProgressBar(m_wait);
    m_gauge->setObjectName(QStringLiteral("CGauge1"));
    auto* waitLayout = new QVBoxLayout(m_wait);
    auto* waitText = new QLabel(QStringLiteral("Proszę czekać ..."), m_wait);
    waitText->setFont(big);
    waitText->setAlignment(Qt::AlignCenter);
    waitLayout->addWidget(waitText);
    waitLayout->addWidget(m_gauge);
    m_wait->hide();

    auto* totals = new QHBoxLayout;
    const QString titles[4] = {QStringLiteral("Wkłady:"), QStringLiteral("Raty:"), QStringLiteral(" Wpisowe:"),
                               QStringLiteral("RAZEM:")};
    // The label index order (contributions, installments, entry fees, sum) matches the values
    // array in showTotals and the comment on totalLabel.
    for (int i = 0; i < 4; ++i) {
        auto* title = new QLabel(titles[i], this);
        m_totals[i] = new QLabel(this);
        m_totals[i]->setObjectName(QStringLiteral("lblSuma%1").arg(i + 1));
        m_totals[i]->setMinimumWidth(90);
        m_totals[i]->setFont(big);
        totals->addWidget(title);
        totals->addWidget(m_totals[i]);
        totals->addSpacing(14);
    }
    totals->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(m_month);
    top->addSpacing(12);
    top->addWidget(m_fund, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_navigator);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("Szukaj:"), this));
    bar->addWidget(m_search);
    auto* middle = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(m_grid, 1);
    gridColumn->addWidget(m_memo);
    gridColumn->addWidget(m_wait);
    middle->addLayout(gridColumn, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bar);
    layout->addLayout(middle, 1);
    layout->addLayout(totals);

    // The worksheet calls this whenever its totals change, so the labels follow every generate,
    // delete or edit it reports.
    m_worksheet.totalsChanged = [this] { showTotals(); };
    Q_UNUSED(potr);
    setTabOrder(m_grid, m_search);
    resize(960, 620);
}

TFPotraceniaDoPlac::~TFPotraceniaDoPlac()
{
    // The grid and navigator are bound to TPotr, which belongs to the data module, not to this
    // window; they are unbound here before the widgets go.
    m_grid->unbind();
    m_navigator->unbind();
}

QPushButton* TFPotraceniaDoPlac::addButton(const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setMinimumHeight(30);
    m_buttons << b;
    return b;
}

// Linear search by object name; returns nullptr for names not in m_buttons.
QPushButton* TFPotraceniaDoPlac::button(const QString& objectName) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

void TFPotraceniaDoPlac::setListHandler(std::function<void()> handler)
{
    m_listHandler = std::move(handler);
    // BBZ5 is always created in the constructor, so the lookup finds it. An empty function
    // disables the button.
    button(QStringLiteral("BBZ5"))->setEnabled(bool(m_listHandler));
}

void TFPotraceniaDoPlac::placeOnScreen()
{
    // Where the clerk expects it, moved in as far as needed to be whole on a small screen.
    QRect area(0, 0, 1024, 768);
    if (const QScreen* screen = QApplication::primaryScreen())
        area = screen->availableGeometry();
    const QSize size = this->size().boundedTo(area.size());
    resize(size);
    // The window is placed at offset (400, 33) unless that would cut it off. Example with a
    // 1024x768 area and a 960x620 window: x = min(400, 1023-960+1) = 64 and y = min(33, 767-620+1)
    // = 33. The +1 is needed because QRect::right and bottom are the last pixel inside the area.
    move(qMax(area.left(), qMin(area.left() + 400, area.right() - size.width() + 1)),
         qMax(area.top(), qMin(area.top() + 33, area.bottom() - size.height() + 1)));
}

void TFPotraceniaDoPlac::prepare()
{
    TDM& dm = m_ctx.dm;
    // DeductionMonth supplies the title shown in the red month field and in the window title.
    const DeductionMonth month = DeductionMonth::of(m_ctx.session);
    m_month->setText(month.title());
    setWindowTitle(QStringLiteral("Generowanie  rat i składek   za  miesiąc   :  ") + month.title());
    m_fund->setText(dm.TKasy.field("NazwaKasy").asString());
    // The worksheet is opened before the grid and navigator bind to TPotr.
    m_worksheet.open();
    // The header titles here, "Operacja" and "Kwota", are what installDeductionDelegates matches.
    m_grid->bindCursor(dm.TPotr, {widgets::gridColumn("Nazwisko", QStringLiteral("Nazwisko"), 24),
                                  widgets::gridColumn("NrPracownika", QStringLiteral("NrPrac."), 8),
                                  widgets::gridColumn("DataOperacji", QStringLiteral("Data"), 10),
                                  widgets::gridColumn("OpisOperacji1", QStringLiteral("Operacja"), 9),
                                  widgets::gridColumn("Kwota", QStringLiteral("Kwota"), 10, true),
                                  widgets::gridColumn("Status", QStringLiteral("Status"), 5),
                                  widgets::gridColumn("KtoZmienil", QStringLiteral("Zmienił"), 6),
                                  widgets::gridColumn("IdentyfikatorPracownika", QStringLiteral("Id prac."), 6)});
    // Must follow bindCursor, since the delegates are chosen by the header titles of the model it
    // creates.
    installDeductionDelegates(*m_grid, m_ctx);
    // Without the right to update, the month's rows are only shown.
    const bool mayUpdate = m_worksheet.mayUpdate();
    m_grid->setEditable(mayUpdate);
    QList<CursorNavigator::Button> navigation{CursorNavigator::First, CursorNavigator::Prior, CursorNavigator::Next,
                                              CursorNavigator::Last};
    // Edit, Post and Cancel are shown only with the right to update; Refresh is always last.
    if (mayUpdate)
        navigation << CursorNavigator::Edit << CursorNavigator::Post << CursorNavigator::Cancel;
    m_navigator->setVisibleButtons(navigation << CursorNavigator::Refresh);
    m_navigator->bindCursor(dm.TPotr);
    // Export to payroll is offered only when the fund's CzyPlace flag is set; setBusy applies the
    // same rule when re-enabling.
    button(QStringLiteral("BitBtn1"))->setEnabled(dm.TKasy.field("CzyPlace").asBool());
    m_search->clear();
    placeOnScreen();
    m_grid->setFocus();
}

int TFPotraceniaDoPlac::showWindow()
{
    prepare();
    return exec();
}

void TFPotraceniaDoPlac::showTotals()
{
    const DeductionTotals& t = m_worksheet.totals();
    // The sum comes from t.sum(), not from the three labels.
    const double values[4] = {t.contributions, t.installments, t.entryFees, t.sum()};
    for (int i = 0; i < 4; ++i)
        m_totals[i]->setText(generalNumber(values[i]));
}

void TFPotraceniaDoPlac::setBusy(bool busy)
{
    // Resets the last shown percent so the first showProgress of a run always paints.
    m_shownPercent = -1;
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_wait->setVisible(busy);
    m_grid->setEnabled(!busy);
    for (QPushButton* b : m_buttons)
        b->setEnabled(!busy && (b->objectName() != QLatin1String("BitBtn1") || m_ctx.dm.TKasy.field("CzyPlace").asBool())
                      && (b->objectName() != QLatin1String("BBZ5") || m_listHandler));
    // Lets the wait panel paint before the long work starts, without accepting input.
    if (busy)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFPotraceniaDoPlac::showProgress(int done, int total)
{
    // Example: 3 of 7 gives 300/7 = 42. The qint64 keeps done*100 from overflowing int, and total
    // 0 counts as finished. An unchanged percent returns early, so events are processed only about
    // a hundred times per run.
    const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    m_gauge->setValue(percent);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFPotraceniaDoPlac::generate()
{
    widgets::runCommand(m_ctx.dialogs, [this] {
        // The worksheet decides whether and when to open the generation window through this
        // callback.
        m_worksheet.generate([this] {
            TfrmGenerujPotracenia window(m_ctx, this);
            window.showWindow();
        });
    });
}

void TFPotraceniaDoPlac::deleteUnregistered()
{
    widgets::runCommand(m_ctx.dialogs, [this] {
        // A true result is marked with a beep.
        if (m_worksheet.deleteUnregistered([this](int d, int t) { showProgress(d, t); },
                                           [this](bool on) { setBusy(on); }))
            QApplication::beep();
    });
}

void TFPotraceniaDoPlac::deleteAll()
{
    widgets::runCommand(m_ctx.dialogs, [this] {
        // The first callback shows and hides the warning memo; the worksheet decides when.
        if (m_worksheet.deleteAll([this](bool on) { m_memo->setVisible(on); },
                                  [this](int d, int t) { showProgress(d, t); }, [this](bool on) { setBusy(on); }))
            QApplication::beep();
    });
}

void TFPotraceniaDoPlac::exportToPayroll()
{
    widgets::runCommand(m_ctx.dialogs, [this] {
        setBusy(true);
        // Its destructor ends the busy state even when the export throws out of run.
        struct Idle {
            TFPotraceniaDoPlac* w;
            ~Idle() { w->setBusy(false); }
        } idle{this};
        PayrollExport(m_ctx).run([this](int d, int t) { showProgress(d, t); });
    });
    // Runs after runCommand, whether the export succeeded or not, so the totals reflect whatever
    // was written.
    m_worksheet.recomputeTotals();
}

void TFPotraceniaDoPlac::registerInLedger()
{
    widgets::runCommand(m_ctx.dialogs, [this] {
        LedgerRegistration(m_ctx).run([this](int d, int t) { showProgress(d, t); }, [this](bool on) { setBusy(on); });
    });
    m_worksheet.recomputeTotals();
}

void TFPotraceniaDoPlac::printList()
{
    if (!m_listHandler)
        return;
    TDM& dm = m_ctx.dm;
    widgets::runCommand(m_ctx.dialogs, [&] {
        // A pending edit is stored before the index order changes.
        dm.TPotr.checkBrowseMode();
        dm.TPotr.setIndexFieldNames(ListOrder);
        dm.TPotrPoprzedniMc.setIndexFieldNames(ListOrder);
        // Puts the worksheet order back on both tables even when the list handler throws.
        struct Restore {
            TDM& dm;
            ~Restore()
            {
                dm.TPotr.setIndexFieldNames(WorksheetOrder);
                dm.TPotrPoprzedniMc.setIndexFieldNames(WorksheetOrder);
            }
        } restore{dm};
        m_listHandler();
    });
}

void TFPotraceniaDoPlac::deleteCurrentRow()
{
    widgets::runCommand(m_ctx.dialogs, [this] {
        store::Cursor& potr = m_ctx.dm.TPotr;
        // A closed or empty table is left alone.
        if (potr.isOpen() && !potr.isEmpty())
            potr.remove();
    });
}

bool TFPotraceniaDoPlac::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses sent to the grid itself are handled; all other events go to QDialog.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A cell being edited has its own editor with the focus: these keys reach the grid only
        // while it browses.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            deleteCurrentRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFPotraceniaDoPlac::reject()
{
    // An editor whose value cannot be committed keeps the window open.
    if (!widgets::FieldEditor::commitFocused())
        return;
    // A changed amount is stored on the way out; one the rules refuse keeps the window open.
    if (!widgets::runCommand(m_ctx.dialogs, [this] { m_ctx.dm.TPotr.checkBrowseMode(); }))
        return;
    // The worksheet is closed only after the pending row is stored.
    m_worksheet.close();
    QDialog::reject();
}

} // namespace kzp
