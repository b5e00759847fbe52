/*
 * Shows the HR register in the TKadry cursor, loaded through m_register, so that a worker can be
 * assigned to the fund. showRegister calls prepare and then exec; prepare places the window, loads
 * the register and binds the grid. Typing in the search box searches the register. The button and
 * row activation both call assign, which hands the current row to m_register.assignCurrent. done
 * and the destructor unbind the grid.
 */
#include "ledger/TFKadry.h"

#include "data/RuleContext.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"
#include "widgets/SmallestScreen.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

// All children are created here, but the grid stays unbound until prepare.
TFKadry::TFKadry(RuleContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_register(ctx), m_search(new QLineEdit(this)),
      m_assign(new QPushButton(QStringLiteral("Przypisz do Kasy"), this)),
      m_grid(new widgets::CursorGrid(ctx.dialogs, this)),
      m_note(new QLabel(QStringLiteral("Podwojne kliknięcie przypisuje  pracownika do KASY"), this))
{
    setWindowTitle(QStringLiteral("Obsluga zbioru: "));
    m_assign->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // Without this the button would be a QDialog auto-default, and Enter in the search box would
    // assign the current worker.
    m_assign->setAutoDefault(false);
    m_search->setClearButtonEnabled(true);
    QFont bold = m_note->font();
    bold.setBold(true);
    m_note->setFont(bold);
    m_note->setStyleSheet(QStringLiteral("color: #1f3f8f"));

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { widgets::runCommand(m_ctx.dialogs, [&] { m_register.search(text); }); });
    connect(m_assign, &QPushButton::clicked, this, [this] { assign(); });
    // Row activation, such as the double-click named in the note, assigns just like the button.
    connect(m_grid, &widgets::CursorGrid::rowActivated, this, [this] { assign(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Szukaj:"), this));
    top->addWidget(m_search, 1);
    top->addSpacing(16);
    top->addWidget(m_assign);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_note);
    resize(1000, 520); // wider lists scroll: the window stays whole on a 1024-pixel screen
}

TFKadry::~TFKadry()
{
    m_grid->unbind();
}

// The grid is unbound before loading, so it shows nothing while the register reloads. A failed
// load returns false, and showRegister then answers Rejected without showing the window.
bool TFKadry::prepare()
{
    widgets::placeOnSmallestScreen(*this, QPoint(307, 6));
    m_grid->unbind();
    bool loaded = false;
    widgets::runCommand(m_ctx.dialogs, [&] { loaded = m_register.load(); });
    if (!loaded)
        return false;
    // The title shows the loaded source path with the platform's separators.
    setWindowTitle(QStringLiteral("Obsluga zbioru: ") + QDir::toNativeSeparators(m_register.sourcePath()));
    m_grid->bindCursor(m_ctx.dm.TKadry, {widgets::gridColumn("NumerPracownika", QStringLiteral("Nr prac."), 7),
                                         widgets::gridColumn("Nazwisko", QString(), 15),
                                         widgets::gridColumn("Imie1", QString(), 10),
                                         widgets::gridColumn("PESEL", QString(), 12),
                                         widgets::gridColumn("NumerDowoduOsobistego", QString(), 20),
                                         widgets::gridColumn("KodPocztowy", QString(), 11),
                                         widgets::gridColumn("Miejscowosc", QString(), 12),
                                         widgets::gridColumn("Poczta", QString(), 12),
                                         widgets::gridColumn("Ulica", QString(), 13),
                                         widgets::gridColumn("NrDomuiMieszkania", QString(), 17)});
    m_search->clear();
    m_search->setFocus();
    return true;
}

int TFKadry::showRegister()
{
    if (!prepare())
        return QDialog::Rejected;
    return exec();
}

// The result is Abandoned unless assignCurrent runs and returns something else.
HrRegister::Assignment TFKadry::assign()
{
    HrRegister::Assignment result = HrRegister::Assignment::Abandoned;
    widgets::runCommand(m_ctx.dialogs, [&] { result = m_register.assignCurrent(); });
    return result;
}

// Every way of closing (accept, reject or done) unbinds the grid before the dialog closes.
void TFKadry::done(int result)
{
    m_grid->unbind();
    QDialog::done(result);
}

} // namespace kzp
