/*
 * Builds the deductions list window: a members grid with a search box and a departments list on
 * the left, and the four selection kinds and the page layout on the right. prepare binds the grid
 * to the members cursor, refills the departments from their cursor and resets the choice to all
 * members; showWindow runs prepare and then the modal loop. The grid, the departments list and the
 * kind buttons keep m_member, m_department and the checked kind. selection turns these into a
 * Z6Selection, and run builds the report from it and passes it to the print routine, putting the
 * session's processing date back afterwards.
 */
#include "reports/TFZestawieniaZ6.h"

#include "common/Dialogs.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/Report.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

namespace {

const QString Caption = QStringLiteral("Kontrola generowania wydruku.");

struct KindText {
    Z6Selection::Kind kind;
    const char* text;
};
// Each button's id in the group is its Kind value. So checkedId converts straight back to a
// Z6Selection::Kind, and kindButton finds a button by its kind.
const KindText Kinds[] = {
    {Z6Selection::Kind::AllMembers, "Wszyscy pracownicy      ( Z6 )"},
    {Z6Selection::Kind::OneMember, "Wybrany pracownik       ( Z6 )"},
    {Z6Selection::Kind::OneDepartment, "Wybrany dział               ( Z6a )"},
    {Z6Selection::Kind::AllDepartments, "Wszyscy działami          ( Z6a )"},
};

} // namespace

TFZestawieniaZ6::TFZestawieniaZ6(RuleContext& ctx, Print print, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_printReport(std::move(print)), m_grid(new widgets::CursorGrid(ctx.dialogs, this)),
      m_search(new QLineEdit(this)), m_departments(new QComboBox(this)), m_kinds(new QButtonGroup(this)),
      m_newPage(new QRadioButton(QStringLiteral("Każdy Dział od nowej strony"), this)),
      m_sameFlow(new QRadioButton(QStringLiteral("Działy bez wysuwu  strony"), this)),
      m_preview(new QPushButton(QStringLiteral("Podgląd"), this)), m_print(new QPushButton(QStringLiteral("Drukuj"), this))
{
    setObjectName(QStringLiteral("TFZestawieniaZ6"));
    setWindowTitle(QStringLiteral("Wykaz wygenerowanych potrąceń  [ Z6 ]"));
    m_grid->setObjectName(QStringLiteral("DBGridCzlonkowie"));
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_departments->setObjectName(QStringLiteral("cmbDzialy"));
    m_preview->setObjectName(QStringLiteral("BBMonitor"));
    m_print->setObjectName(QStringLiteral("BBDrukarka"));
    m_preview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_print->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_preview->setDefault(true);

    auto* selectionBox = new QGroupBox(QStringLiteral("Selekcja"), this);
    selectionBox->setObjectName(QStringLiteral("RadioGroupCzyWszyscy"));
    auto* selectionLayout = new QVBoxLayout(selectionBox);
    for (const KindText& k : Kinds) {
        auto* b = new QRadioButton(QString::fromUtf8(k.text), selectionBox);
        m_kinds->addButton(b, int(k.kind));
        selectionLayout->addWidget(b);
    }
    auto* layoutBox = new QGroupBox(QStringLiteral("Rodzaj wydruku:"), this);
    layoutBox->setObjectName(QStringLiteral("rgCzyDzialOdStrony"));
    auto* layoutLayout = new QVBoxLayout(layoutBox);
    layoutLayout->addWidget(m_newPage);
    layoutLayout->addWidget(m_sameFlow);
    m_newPage->setChecked(true);

    connect(m_kinds, &QButtonGroup::idClicked, this, [this] { kindChanged(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        widgets::runCommand(m_ctx.dialogs, [&] {
            store::Cursor& members = m_ctx.dm.TCzlonkowie;
            // The search moves the members cursor to the nearest match only when the cursor is
            // open and no row is being edited.
            if (members.isOpen() && !members.isEditing())
                members.findNearest({text});
        });
    });
    connect(m_grid, &QAbstractItemView::clicked, this, [this] {
        // The id is taken from the members cursor's current row at the time of the click. It stays
        // until prepare resets it, even when another kind is chosen.
        m_member = m_ctx.dm.TCzlonkowie.field("IdentyfikatorPracownika").asInt();
    });
    connect(m_departments, &QComboBox::activated, this,
            [this](int index) { m_department = m_departments->itemData(index).toInt(); });
    connect(m_preview, &QPushButton::clicked, this, [this] { run(true); });
    connect(m_print, &QPushButton::clicked, this, [this] { run(false); });

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Szukaj:"), this));
    searchRow->addWidget(m_search, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(searchRow);
    left->addWidget(m_grid, 1);
    left->addWidget(m_departments);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_preview);
    buttons->addWidget(m_print);
    auto* right = new QVBoxLayout;
    right->addWidget(selectionBox);
    right->addWidget(layoutBox);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    resize(820, 460);
}

TFZestawieniaZ6::~TFZestawieniaZ6()
{
    // The grid is unbound from the members cursor before the dialog and its children go away.
    m_grid->unbind();
}

QRadioButton* TFZestawieniaZ6::kindButton(Z6Selection::Kind kind) const
{
    return static_cast<QRadioButton*>(m_kinds->button(int(kind)));
}

void TFZestawieniaZ6::prepare()
{
    TDM& dm = m_ctx.dm;
    // Column widths 20, 14 and 8 go with the surname, first name and employee number.
    m_grid->bindCursor(dm.TCzlonkowie, {widgets::gridColumn("Nazwisko", QStringLiteral("Nazwisko"), 20),
                                        widgets::gridColumn("Imie", QStringLiteral("Imię"), 14),
                                        widgets::gridColumn("NrPracownika", QStringLiteral("Nr prac."), 8)});
    m_departments->clear();
    store::Cursor& departments = dm.TDzialy;
    // The departments cursor is opened if needed. Its position is bookmarked and restored around
    // the scan, so the shared cursor ends where it was.
    if (!departments.isOpen())
        departments.open();
    const store::Cursor::Bookmark mark = departments.bookmark();
    for (departments.first(); !departments.eof(); departments.next())
        m_departments->addItem(departments.field("Symbol").asString() + QLatin1Char(' ')
                                   + departments.field("NazwaDzialu").asString(),
                               departments.field("Identyfikator").asInt());
    departments.gotoBookmark(mark);
    // Both ids go back to 0, which means nothing chosen, before the kind is reset to all members.
    m_member = 0;
    m_department = 0;
    choose(Z6Selection::Kind::AllMembers);
}

int TFZestawieniaZ6::showWindow()
{
    prepare();
    return exec();
}

void TFZestawieniaZ6::choose(Z6Selection::Kind kind)
{
    kindButton(kind)->setChecked(true);
    kindChanged();
}

void TFZestawieniaZ6::kindChanged()
{
    // Only OneMember enables the grid and search, and only OneDepartment shows the departments
    // list.
    const auto kind = Z6Selection::Kind(m_kinds->checkedId());
    const bool member = kind == Z6Selection::Kind::OneMember;
    const bool department = kind == Z6Selection::Kind::OneDepartment;
    m_grid->setEnabled(member);
    m_search->setEnabled(member);
    m_departments->setVisible(department);
    // Any kind change forgets the department. Choosing OneDepartment takes the list's current item
    // at once, so with a filled list the user need not pick one.
    m_department = 0;
    if (department && m_departments->currentIndex() >= 0)
        m_department = m_departments->currentData().toInt();
}

std::optional<Z6Selection> TFZestawieniaZ6::selection()
{
    Z6Selection s;
    s.kind = Z6Selection::Kind(m_kinds->checkedId());
    // The layout choice is read for every kind, not only the department ones.
    s.departmentNewPage = m_newPage->isChecked();
    if (s.kind == Z6Selection::Kind::OneMember) {
        // An id of 0 means nothing chosen: the error is shown and no selection is returned. The
        // same rule holds for the department below.
        if (m_member == 0) {
            m_ctx.dialogs.error(ChooseMember, Caption);
            return std::nullopt;
        }
        s.member = m_member;
    } else if (s.kind == Z6Selection::Kind::OneDepartment) {
        if (m_department == 0) {
            m_ctx.dialogs.error(ChooseDepartment, Caption);
            return std::nullopt;
        }
        s.department = m_department;
        // The department's shown text is passed along with its id for the report.
        s.departmentText = m_departments->currentText();
    }
    return s;
}

bool TFZestawieniaZ6::run(bool preview)
{
    const std::optional<Z6Selection> chosen = selection();
    if (!chosen)
        return false;
    Session& session = m_ctx.session;
    // The processing date is saved before the report is made.
    const DateTriple saved = session.processingDate;
    bool ran = false;
    widgets::runCommand(m_ctx.dialogs, [&] {
        // Restore writes the saved date back when the lambda's scope ends, whether it returns or
        // leaves by an exception. Whatever the report making or printing left in
        // session.processingDate is overwritten.
        struct Restore {
            Session& session;
            DateTriple date;
            ~Restore() { session.processingDate = date; }
        } restore{session, saved};
        const auto report = makeDeductionsListZ6(m_ctx.dm, session, *chosen);
        m_printReport(*report, preview);
        // ran becomes true only when both making the report and the print routine returned. run
        // answers false otherwise, and also when selection refused.
        ran = true;
    });
    return ran;
}

} // namespace kzp
