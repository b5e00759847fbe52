/*
 * Builds the Z1 balances statement: one line per selected member with the year's entry fees,
 * gathered contributions and loan balance, plus totals and a footnote for marked members. The
 * report is laid out once, while Z1State holds the lines and totals that onStart recomputes from
 * the ledger figures on each run. Detail fields read the current line through StatementLines, and
 * summary fields read the totals.
 */
#include "reports/logic/StatementZ1.h"

#include "report/Report.h"
#include "reports/logic/MemberLedgerFigures.h"
#include "reports/logic/MemberStatementFrame.h"
#include "reports/logic/StatementLines.h"

namespace kzp {

namespace {

// One printed row; marked holds the member's negativeLoan figure.
struct Z1Line {
    int number = 0;
    StatementMember member;
    double entryFees = 0;
    double contributions = 0;
    double loanBalance = 0;
    bool marked = false;
};

struct Z1State : StatementLines<Z1Line> {
    Z1State(TDM& dm, const Session& session, const StatementSelection& s)
        : frame(dm, session, MemberStatementFrame::monthTitle(QStringLiteral("Zestawienie sald na koniec m-ca :   "), s),
                QStringLiteral("( Z1 )"), s.filterLine())
    {
    }
    MemberStatementFrame frame;
    double entryFees = 0;
    double contributions = 0;
    double loanBalance = 0;
    bool anyMarked = false;
};

} // namespace

std::unique_ptr<report::Report> makeStatementZ1(TDM& dm, const Session& session, const StatementSelection& selection)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Zestawienie sald"));
    auto state = std::make_shared<Z1State>(dm, session, selection);
    state->byName = selection.byName;

    report->onStart = [&dm, selection, state] {
        // Everything is cleared first so that a rerun does not add to the previous lines or
        // totals.
        state->frame.refresh();
        state->lines.clear();
        state->entryFees = state->contributions = state->loanBalance = 0;
        state->anyMarked = false;
        const auto figures = memberLedgerFigures(dm, selection.periodStart, selection.periodEnd);
        int number = 0;
        // Lines are numbered 1, 2, and so on in the order statementMembers returns. They are built
        // even in the summary-only layout, because the totals come from them.
        for (const StatementMember& m : statementMembers(dm, selection)) {
            const MemberLedgerFigures f = figures.value(m.id);
            Z1Line line{++number, m, f.entryFeeYear, f.contributionsAtEnd(), f.loanBalanceAtEnd, f.negativeLoan};
            state->entryFees += line.entryFees;
            state->contributions += line.contributions;
            state->loanBalance += line.loanBalance;
            // One marked member is enough to print the footnote.
            state->anyMarked = state->anyMarked || line.marked;
            state->lines.append(line);
        }
    };

    state->frame.addTo(*report);
    const double w = report->contentWidth();
    // money formats one amount, and taking the static function's address lets the lambdas capture
    // it by value.
    const auto money = &MemberStatementFrame::money;
    constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;

    report::Band& columns = report->columnHeader(10);
    columns.setFont({report::Font().family, 7.5, true});
    columns.addHLine(0.2, 0, w);
    columns.addLabel({0, 2.5, 12, 5}, QStringLiteral("L.p"), Right);
    columns.addLabel({14, 2.5, 50, 5}, QStringLiteral("Nazwisko i imię"));
    columns.addLabel({64, 2.5, 16, 5}, QStringLiteral("Nr prac."), Right);
    columns.addLabel({83, 2.5, 14, 5}, QStringLiteral("Dział"));
    columns.addLabel({97, 0.5, 27, 4.5}, QStringLiteral("Wpisowe od "), Right);
    columns.addLabel({97, 4.5, 27, 4.5}, QStringLiteral("początku roku"), Right);
    columns.addLabel({126, 2.5, 30, 5}, QStringLiteral("Zgromadzony wkład"), Right);
    columns.addLabel({158, 2.5, 29, 5}, QStringLiteral("Saldo pożyczki"), Right);
    columns.addHLine(9.6, 0, w);

    report::Band& detail = report->detail(5);
    const auto line = [state] { return state->line(); };
    detail.addField({0, 0, 12, 5}, [line] { return QString::number(line().number) + QLatin1Char('.'); }, Right);
    detail.addField({14, 0, 50, 5}, [line] { return line().member.fullName(); });
    detail.addField({64, 0, 16, 5}, [line] { return QString::number(line().member.number); }, Right);
    detail.addField({83, 0, 14, 5}, [line] { return line().member.departmentSymbol; }).asText();
    detail.addField({97, 0, 27, 5}, [line, money] { return money(line().entryFees); }, Right);
    detail.addField({126, 0, 30, 5}, [line, money] { return money(line().contributions); }, Right);
    detail.addField({158, 0, 29, 5}, [line, money] { return money(line().loanBalance); }, Right);
    // The star sits just right of the loan column, which ends at 187.
    detail.addField({188, 0, 2, 5}, [line] { return line().marked ? QStringLiteral("*") : QString(); });
    StatementLines<Z1Line>::attach(*report, state);

    report::Band& summary = report->summary(14);
    summary.addHLine(0.5, 0, w);
    summary.addLabel({14, 1.5, 60, 5}, QStringLiteral("Razem :")).bold();
    // These are fields rather than labels because the totals exist only after onStart has run. The
    // entry-fee total starts at 94 but ends at 124, like its column.
    summary.addField({94, 1.5, 30, 5}, [state, money] { return money(state->entryFees); }, Right).bold();
    summary.addField({126, 1.5, 30, 5}, [state, money] { return money(state->contributions); }, Right).bold();
    summary.addField({158, 1.5, 29, 5}, [state, money] { return money(state->loanBalance); }, Right).bold();
    // Empty when no line is marked, which leaves the line blank.
    summary.addField({14, 8, w - 14, 5}, [state] {
        return state->anyMarked
                   ? QStringLiteral("( * ) Zaznaczono osoby u których saldo poszczególnych pożyczek jest ujemne")
                   : QString();
    }).size(8);
    return report;
}

} // namespace kzp
