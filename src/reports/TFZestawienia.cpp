/*
 * A dialog in which the user picks one of the member statements Z1–Z4 or Z7, with its month or
 * period, people, grouping, payment kind and confirmation layout, then previews or prints it.
 * showFor runs prepare, the modal loop and release in that order. prepare refuses whenever
 * m_choice does; otherwise it unfilters the member cursor, binds it to the grid and sets defaults
 * from the session's processing date. release undoes the binding and restores the filter. The
 * chosen member and department are kept as ids, and selection() gathers every control into a
 * StatementSelection that m_choice prints.
 */
#include "reports/TFZestawienia.h"

#include "app/TFOpisy.h"
#include "common/Calendar.h"
#include "common/MonthNames.h"
#include "data/FundRegisterRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kzp {

namespace {

// Same order as StatementNumbers, index for index.
const QStringList StatementNames{
    QStringLiteral("( Z1 )..Zestawienie bieżące Sald i Wpłat"),
    QStringLiteral("( Z2 )..Zestawienie operacji na koniec wybranego m-ca"),
    QStringLiteral("( Z3 )..Zestawienie Wpłat w wybranym okresie"),
    QStringLiteral("( Z4 )..Zestawienie pobranych pożyczek w wybranym m_cu"),
    QStringLiteral("[ Z7 ]..Potwierdzenie sada na koniec wybranego m-ca")};
// Maps a combo index to a statement number; index 4 is statement 7.
const int StatementNumbers[] = {1, 2, 3, 4, 7};

// The box must already have a layout, which radioBox gives it. The id is what checkedId and
// idClicked report.
QRadioButton* radio(const QString& text, QGroupBox* box, QButtonGroup* group, int id)
{
    auto* b = new QRadioButton(text, box);
    group->addButton(b, id);
    box->layout()->addWidget(b);
    return b;
}

// The group is parented to the box, so it is deleted with it; its pointer is handed back through
// group.
QGroupBox* radioBox(const QString& title, QWidget* parent, QButtonGroup** group)
{
    auto* box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    box->layout()->setContentsMargins(8, 4, 8, 4);
    box->layout()->setSpacing(2);
    *group = new QButtonGroup(box);
    return box;
}

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

} // namespace

TFZestawienia::TFZestawienia(RuleContext& ctx, MemberStatementChoice::Printer printer, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_choice(ctx.dm, ctx.session, ctx.dialogs), m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("TFZestawienia"));
    buildControls();
}

// Restores the member filter if the dialog is destroyed while still prepared.
TFZestawienia::~TFZestawienia()
{
    if (m_prepared)
        release();
}

void TFZestawienia::buildControls()
{
    m_cmbJakiWydruk = new QComboBox(this);
    m_cmbJakiWydruk->setObjectName(QStringLiteral("cmbJakiWydruk"));
    m_cmbJakiWydruk->addItems(StatementNames);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTytul"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    m_monthPanel = new QWidget(this);
    m_rok = new QSpinBox(m_monthPanel);
    m_rok->setObjectName(QStringLiteral("CSpinEditRok"));
    m_rok->setRange(1990, 2100);
    m_miesiac = new QComboBox(m_monthPanel);
    m_miesiac->setObjectName(QStringLiteral("cmbMiesiac"));
    // Item index 0 is January, so a month's index is its number minus one.
    for (int m = 1; m <= 12; ++m)
        m_miesiac->addItem(m == 12 ? QStringLiteral("Grudzień") : monthName(m));
    auto* monthRow = new QHBoxLayout(m_monthPanel);
    monthRow->setContentsMargins(0, 0, 0, 0);
    auto* yearLabel = new QLabel(QStringLiteral("Rok:"), m_monthPanel);
    yearLabel->setBuddy(m_rok);
    auto* monthLabel = new QLabel(QStringLiteral("Miesiąc:"), m_monthPanel);
    monthLabel->setBuddy(m_miesiac);
    monthRow->addWidget(yearLabel);
    monthRow->addWidget(m_rok);
    monthRow->addSpacing(10);
    monthRow->addWidget(monthLabel);
    monthRow->addWidget(m_miesiac, 1);

    m_periodPanel = new QWidget(this);
    m_od = dateEdit(m_periodPanel, "dtpOd");
    m_do = dateEdit(m_periodPanel, "dtpDo");
    auto* periodRow = new QHBoxLayout(m_periodPanel);
    periodRow->setContentsMargins(0, 0, 0, 0);
    periodRow->addWidget(new QLabel(QStringLiteral("Od:"), m_periodPanel));
    periodRow->addWidget(m_od);
    periodRow->addSpacing(10);
    periodRow->addWidget(new QLabel(QStringLiteral("Do:"), m_periodPanel));
    periodRow->addWidget(m_do);
    periodRow->addStretch();

    QGroupBox* peopleBox = radioBox(QStringLiteral("Selekcja"), this, &m_peopleGroup);
    peopleBox->setObjectName(QStringLiteral("RadioGroupCzyWszyscy"));
    const QStringList people{QStringLiteral("Wszyscy pracownicy"), QStringLiteral("Wybrany pracownik"),
                             QStringLiteral("Wybrany dział")};
    for (int i = 0; i < 3; ++i)
        m_people[i] = radio(people[i], peopleBox, m_peopleGroup, i);

    // One local pointer serves each later box in turn. Those groups are reached only through their
    // boxes, and their choices are read from the buttons themselves.
    QButtonGroup* group = nullptr;
    m_summaryBox = radioBox(QString(), this, &group);
    m_summaryBox->setObjectName(QStringLiteral("RadioGroupCzySumarycznie"));
    m_summary[0] = radio(QStringLiteral("Nazwiskami"), m_summaryBox, group, 0);
    m_summary[1] = radio(QStringLiteral("Sumarycznie"), m_summaryBox, group, 1);
    m_summary[0]->setChecked(true);

    m_pageBox = radioBox(QString(), this, &group);
    m_pageBox->setObjectName(QStringLiteral("rgCzyDzialOdStrony"));
    radio(QStringLiteral("Każdy Dział od nowej strony"), m_pageBox, group, 0)->setChecked(true);
    radio(QStringLiteral("Działy bez wysuwu do nowej strony"), m_pageBox, group, 1);
    m_pageBox->hide(); // the deductions list's choice; none of these statements uses it

    m_paymentsBox = radioBox(QStringLiteral("Wpłaty:"), this, &group);
    m_paymentsBox->setObjectName(QStringLiteral("RadioGroupCzyPlace"));
    const QStringList payments{QStringLiteral("wszystkie"),
                               QStringLiteral("generowane automatem (Z)"),
                               QStringLiteral("wprowadzone ręcznie"),
                               QStringLiteral("- tylko z formą płatności ( K )"),
                               QStringLiteral("- tylko z formą płatności ( R )"),
                               QStringLiteral("- tylko z formą płatności  ( L )")};
    // Button ids 0–5 become the Payments values in selection().
    for (int i = 0; i < 6; ++i)
        m_payments[i] = radio(payments[i], m_paymentsBox, group, i);
    m_payments[0]->setChecked(true);

    m_layoutBox = radioBox(QStringLiteral("Rodzaj wydruku potwierdzenia"), this, &group);
    m_layoutBox->setObjectName(QStringLiteral("rgRodzajPotwierdzenia"));
    m_layout[0] = radio(QStringLiteral("1 osboa na stronie"), m_layoutBox, group, 0);
    m_layout[1] = radio(QStringLiteral("6 osób na stronie"), m_layoutBox, group, 1);
    m_layout[0]->setChecked(true);

    m_bbOpisy = new QPushButton(QStringLiteral("Opis na potwierdzeniach salda"), this);
    m_bbOpisy->setObjectName(QStringLiteral("BBOpisy"));
    m_bbOpisy->setAutoDefault(false);

    // The people: the member list with its search, or the departments.
    m_pnlSzukaj = new QWidget(this);
    m_pnlSzukaj->setObjectName(QStringLiteral("pnlSzukaj"));
    m_search = new QLineEdit(m_pnlSzukaj);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout(m_pnlSzukaj);
    searchRow->setContentsMargins(0, 0, 0, 0);
    auto* searchLabel = new QLabel(QStringLiteral("Szukaj:"), m_pnlSzukaj);
    searchLabel->setBuddy(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    m_grid = new widgets::CursorGrid(m_ctx.dialogs, this);
    m_grid->setObjectName(QStringLiteral("DBGridCzlonkowie"));
    m_departmentLabel = new QLabel(QStringLiteral("Dział:"), this);
    m_cmbDzialy = new QComboBox(this);
    m_cmbDzialy->setObjectName(QStringLiteral("cmbDzialy"));
    m_departmentLabel->setBuddy(m_cmbDzialy);

    m_bbMonitor = new QPushButton(QStringLiteral("Podgląd"), this);
    m_bbMonitor->setObjectName(QStringLiteral("BBMonitor"));
    m_bbMonitor->setToolTip(QStringLiteral("Podgląd wydruku na ekranie"));
    m_bbMonitor->setDefault(true);
    m_bbDrukarka = new QPushButton(QStringLiteral("Drukuj"), this);
    m_bbDrukarka->setObjectName(QStringLiteral("BBDrukarka"));
    m_bbDrukarka->setToolTip(QStringLiteral("Wydruk na drukarce"));
    m_bbDrukarka->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("Zamknij"), this);
    m_close->setObjectName(QStringLiteral("BBZamknij"));
    m_close->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(m_title);
    left->addWidget(m_monthPanel);
    left->addWidget(m_periodPanel);
    left->addWidget(peopleBox);
    left->addWidget(m_summaryBox);
    left->addWidget(m_pageBox);
    left->addWidget(m_paymentsBox);
    left->addWidget(m_layoutBox);
    left->addWidget(m_bbOpisy);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(m_pnlSzukaj);
    right->addWidget(m_grid, 1);
    auto* departmentRow = new QHBoxLayout;
    departmentRow->addWidget(m_departmentLabel);
    departmentRow->addWidget(m_cmbDzialy, 1);
    right->addLayout(departmentRow);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 0);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_bbMonitor);
    buttons->addWidget(m_bbDrukarka);
    buttons->addWidget(m_close);
    auto* all = new QVBoxLayout(this);
    all->addWidget(m_cmbJakiWydruk);
    all->addLayout(columns, 1);
    all->addLayout(buttons);
    resize(760, 460);

    setTabOrder(m_cmbJakiWydruk, m_rok);
    setTabOrder(m_rok, m_miesiac);
    setTabOrder(m_miesiac, m_od);
    setTabOrder(m_od, m_do);
    setTabOrder(m_do, m_people[0]);
    setTabOrder(m_people[0], m_search);
    setTabOrder(m_search, m_grid);
    setTabOrder(m_grid, m_cmbDzialy);
    setTabOrder(m_cmbDzialy, m_bbMonitor);

    // An empty combo's index −1 is clamped to 0, which is Z1.
    connect(m_cmbJakiWydruk, &QComboBox::currentIndexChanged, this,
            [this](int index) { showControlsOf(StatementNumbers[std::clamp(index, 0, 4)]); });
    connect(m_peopleGroup, &QButtonGroup::idClicked, this, &TFZestawienia::peopleChanged);
    // Each keystroke moves the member cursor to the nearest match of the typed text. A closed
    // cursor, or one being edited, is left alone.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        widgets::runCommand(m_ctx.dialogs, [&] {
            store::Cursor& members = m_ctx.dm.TCzlonkowie;
            if (members.isOpen() && !members.isEditing())
                members.findNearest({text});
        });
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_grid->setFocus(); });
    // Both a click and an activated row record the cursor's current member.
    connect(m_grid, &QAbstractItemView::clicked, this, &TFZestawienia::rememberMember);
    connect(m_grid, &widgets::CursorGrid::rowActivated, this, &TFZestawienia::rememberMember);
    // activated fires only for the user's choices; the current entry is taken up separately in
    // peopleChanged.
    connect(m_cmbDzialy, &QComboBox::activated, this, &TFZestawienia::departmentChosen);
    connect(m_bbOpisy, &QPushButton::clicked, this, &TFZestawienia::openTexts);
    // true asks for the on-screen preview, false for the printer.
    connect(m_bbMonitor, &QPushButton::clicked, this, [this] { printChosen(true); });
    connect(m_bbDrukarka, &QPushButton::clicked, this, [this] { printChosen(false); });
    connect(m_close, &QPushButton::clicked, this, &TFZestawienia::reject);
}

bool TFZestawienia::prepare(int number)
{
    // Nothing is changed when the statement may not be opened or is unknown to m_choice.
    if (!m_choice.mayOpen() || !m_choice.knowsStatement(number))
        return false;
    TDM& dm = m_ctx.dm;
    store::Cursor& members = dm.TCzlonkowie;
    // Members who left must be choosable too.
    m_savedFiltered = members.isFiltered();
    members.setFiltered(false);
    m_grid->bindCursor(members, {widgets::gridColumn("Nazwisko", QStringLiteral("Nazwisko"), 20),
                                 widgets::gridColumn("Imie", QStringLiteral("Imię"), 14),
                                 widgets::gridColumn("NrPracownika", QStringLiteral("Nr prac."), 8)});
    // Set only after binding, so release unbinds only what was bound.
    m_prepared = true;

    const DateTriple& date = m_ctx.session.processingDate;
    m_rok->setValue(date.year);
    // The month is clamped to 1–12 before it becomes combo index 0–11.
    m_miesiac->setCurrentIndex(std::clamp(int(date.month), 1, 12) - 1);
    m_od->setDate(QDate(date.year, date.month, 1));
    // The period defaults to the whole processing month, from the first day to the count
    // daysInMonth gives.
    m_do->setDate(QDate(date.year, date.month, daysInMonth(date.year, date.month)));
    m_memberId = 0;
    // setChecked does not emit idClicked, so peopleChanged is called directly to match the
    // controls to "all".
    m_people[0]->setChecked(true);
    peopleChanged(0);

    store::Cursor& fund = dm.TKasy;
    // The title shows the fund type and name only when the fund cursor holds a row.
    if (fund.isOpen() && !fund.isEmpty())
        setWindowTitle(fundTypeText(fund.field("RodzajKasy").asString()) + QStringLiteral("    ")
                       + fund.field("NazwaKasy").asString());
    // For example, statement 3 gives index 2 and statement 7 gives index 4.
    const int index = number == 7 ? 4 : number - 1;
    // Blocked so the index change does not run the combo's handler; showControlsOf is called below
    // with number itself.
    m_cmbJakiWydruk->blockSignals(true);
    m_cmbJakiWydruk->setCurrentIndex(index);
    m_cmbJakiWydruk->blockSignals(false);
    showControlsOf(number);
    // Departments are reloaded on every prepare; m_departmentId was already reset to 0 by
    // peopleChanged above.
    fillDepartments();
    return true;
}

void TFZestawienia::release()
{
    // A second call does nothing.
    if (!m_prepared)
        return;
    m_prepared = false;
    // The grid lets go of the cursor before the cursor's filter is restored.
    m_grid->unbind();
    m_ctx.dm.TCzlonkowie.setFiltered(m_savedFiltered);
    m_departmentIds.clear();
}

bool TFZestawienia::showFor(int number)
{
    if (!prepare(number))
        return false;
    exec();
    // Runs after exec returns, whichever way the dialog was closed.
    release();
    // true means the dialog was shown, not that anything was printed.
    return true;
}

void TFZestawienia::reject()
{
    QDialog::reject();
}

void TFZestawienia::showControlsOf(int number)
{
    // Only Z3 works on a date period; the others work on a month.
    const bool month = number != 3;
    m_monthPanel->setVisible(month);
    m_periodPanel->setVisible(!month);
    // By-name or summary grouping is offered for Z1–Z3 only; selection() reads a hidden box as by
    // name.
    m_summaryBox->setVisible(number == 1 || number == 2 || number == 3);
    m_paymentsBox->setVisible(number == 3);
    m_layoutBox->setVisible(number == 7);
    m_bbOpisy->setVisible(number == 7);
    // mid(8) drops the "( Z1 ).." code, so Z1's title reads "Zestawienie bieżące Sald i Wpłat".
    m_title->setText(number == 7 ? QStringLiteral(" Potwierdzenie salda na koniec miesiąca :  ")
                                 : StatementNames[number == 7 ? 4 : number - 1].mid(8));
}

void TFZestawienia::peopleChanged(int index)
{
    // The grid and the search serve only a chosen member; the department combo serves only a
    // chosen department.
    m_grid->setEnabled(index == 1);
    m_pnlSzukaj->setVisible(index == 1);
    m_departmentLabel->setVisible(index == 2);
    m_cmbDzialy->setVisible(index == 2);
    // Any earlier department is forgotten; switching to departments takes the combo's current
    // entry at once.
    m_departmentId = 0;
    if (index == 2)
        departmentChosen(m_cmbDzialy->currentIndex());
}

void TFZestawienia::fillDepartments()
{
    m_cmbDzialy->clear();
    // m_departmentIds stays parallel to the combo: item i stands for the department with id
    // m_departmentIds[i].
    m_departmentIds.clear();
    widgets::runCommand(m_ctx.dialogs, [this] {
        store::Cursor& d = m_ctx.dm.TDzialy;
        if (!d.isOpen())
            d.open();
        d.checkBrowseMode();
        // The bookmark returns the cursor to the row it was on before the scan.
        const auto mark = d.bookmark();
        d.disableControls();
        for (d.first(); !d.eof(); d.next()) {
            m_cmbDzialy->addItem(d.field("Symbol").asString() + QLatin1Char(' ') + d.field("NazwaDzialu").asString());
            m_departmentIds.append(d.field("Identyfikator").asInt());
        }
        d.enableControls();
        d.gotoBookmark(mark);
    });
}

void TFZestawienia::departmentChosen(int index)
{
    // An index outside the list, such as −1 for an empty combo, gives id 0.
    m_departmentId = index >= 0 && index < m_departmentIds.size() ? m_departmentIds[index] : 0;
}

void TFZestawienia::rememberMember()
{
    store::Cursor& members = m_ctx.dm.TCzlonkowie;
    // A closed or empty cursor leaves the last remembered id in place.
    if (members.isOpen() && !members.isEmpty())
        m_memberId = members.field("IdentyfikatorPracownika").asInt();
}

void TFZestawienia::openTexts()
{
    TFOpisy texts(m_ctx, this);
    texts.exec();
}

StatementSelection TFZestawienia::selection() const
{
    StatementSelection s;
    // The controls are read at call time, so the selection matches the moment of the click.
    s.number = StatementNumbers[std::clamp(m_cmbJakiWydruk->currentIndex(), 0, 4)];
    if (s.number == 3) {
        s.periodStart = DateTriple::fromDate(m_od->date());
        s.periodEnd = DateTriple::fromDate(m_do->date());
    } else {
        // Combo index 0 is January, hence the + 1.
        s.setMonth(m_rok->value(), m_miesiac->currentIndex() + 1);
    }
    const int people = m_peopleGroup->checkedId();
    // checkedId is −1 when no button is checked, which counts as all.
    s.people = people == 1   ? StatementSelection::People::Member
               : people == 2 ? StatementSelection::People::Department
                             : StatementSelection::People::All;
    s.memberId = m_memberId;
    s.departmentId = m_departmentId;
    s.departmentText = m_cmbDzialy->currentText();
    // A hidden grouping box (Z4, Z7) always means by name.
    s.byName = m_summaryBox->isHidden() || m_summary[0]->isChecked();
    // With no button checked, payments keeps its default value.
    for (int i = 0; i < 6; ++i)
        if (m_payments[i]->isChecked())
            s.payments = StatementSelection::Payments(i);
    // Read even for statements other than Z7, whose layout box is hidden.
    s.sixPerPage = m_layout[1]->isChecked();
    return s;
}

void TFZestawienia::printChosen(bool preview)
{
    // Hands the current selection and the preview flag to m_choice, inside runCommand.
    widgets::runCommand(m_ctx.dialogs, [&] { m_choice.print(selection(), preview, m_printer); });
}

} // namespace kzp
