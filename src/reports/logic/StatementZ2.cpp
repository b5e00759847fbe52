/*
 * Builds the landscape Z2 statement of a month's operations per member and their totals. It covers
 * the entry fee, contributions at start and end with payments and refunds, and debt at start and
 * end with loans taken and repaid. Each line's nine amounts sit in an array indexed by Column, so
 * header, detail and summary are built by loops over the same positions. onStart recomputes the
 * lines, column totals and the year's entry fee on each run.
 */
#include "reports/logic/StatementZ2.h"

#include "report/Report.h"
#include "reports/logic/MemberLedgerFigures.h"
#include "reports/logic/MemberStatementFrame.h"
#include "reports/logic/StatementLines.h"

#include <array>

namespace kzp {

namespace {

// The nine money columns in print order.
enum Column { EntryFee, ContribStart, Paid, Refunded, ContribEnd, DebtStart, Taken, Repaid, DebtEnd, Columns };

struct Z2Line {
    int number = 0;
    StatementMember member;
    std::array<double, Columns> amounts{};
};

struct Z2State : StatementLines<Z2Line> {
    Z2State(TDM& dm, const Session& session, const StatementSelection& s)
        : frame(dm, session,
                MemberStatementFrame::monthTitle(QStringLiteral("Zestawienie operacji na koniec m-ca : "), s),
                QStringLiteral("( Z2 )"), s.filterLine())
    {
    }
    MemberStatementFrame frame;
    std::array<double, Columns> totals{};
    double entryFeeYear = 0;
};

std::array<double, Columns> amountsOf(const MemberLedgerFigures& f)
{
    // The braces must follow the Column order, since each column's heading, cell and total are
    // looked up by that index.
    return {f.entryFeeInPeriod, f.contributionsAtStart, f.paidInPeriod,   f.refundedInPeriod, f.contributionsAtEnd(),
            f.debtAtStart,      f.takenInPeriod,        f.repaidInPeriod, f.debtAtEnd()};
}

} // namespace

std::unique_ptr<report::Report> makeStatementZ2(TDM& dm, const Session& session, const StatementSelection& selection)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Zestawienie operacji"));
    report->setOrientation(report::Orientation::Landscape);
    auto state = std::make_shared<Z2State>(dm, session, selection);
    state->byName = selection.byName;

    report->onStart = [&dm, selection, state] {
        state->frame.refresh();
        state->lines.clear();
        // Totals and the year's entry fee are zeroed so that a rerun starts fresh.
        state->totals.fill(0);
        state->entryFeeYear = 0;
        const auto figures = memberLedgerFigures(dm, selection.periodStart, selection.periodEnd);
        int number = 0;
        for (const StatementMember& m : statementMembers(dm, selection)) {
            const MemberLedgerFigures f = figures.value(m.id);
            Z2Line line{++number, m, amountsOf(f)};
            for (int c = 0; c < Columns; ++c)
                state->totals[c] += line.amounts[c];
            // The year's entry fee is not a column; it is summed separately for the second summary
            // line.
            state->entryFeeYear += f.entryFeeYear;
            state->lines.append(line);
        }
    };

    state->frame.addTo(*report);
    const double w = report->contentWidth();
    const auto money = &MemberStatementFrame::money;
    constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;
    constexpr int Centre = Qt::AlignHCenter | Qt::AlignVCenter;
    // Nine money columns of equal width after the number column.
    std::array<double, Columns> x{};
    std::array<double, Columns> cw{};
    // With a content width of 274, step is 22, so the columns start at 76, 98 and so on up to 252.
    // Each is 21.2 wide, leaving a 0.8 gap.
    const double step = (w - 76) / double(Columns);
    for (int c = 0; c < Columns; ++c) {
        x[c] = 76 + c * step;
        cw[c] = step - 0.8;
    }

    report::Band& columns = report->columnHeader(11);
    columns.setFont({report::Font().family, 7.5, true});
    columns.addHLine(0.2, 0, w);
    columns.addLabel({0, 5, 9, 5}, QStringLiteral("Lp. "), Right);
    columns.addLabel({11, 5, 49, 5}, QStringLiteral("Nazwisko i imię pracownika"));
    columns.addLabel({60, 5, 14, 5}, QStringLiteral("Nr prac."), Right);
    columns.addLabel({x[EntryFee], 0.5, cw[EntryFee], 4.5}, QStringLiteral("Wpisowe"), Right);
    // The group heading spans from the first contribution column to the right edge of the last.
    columns.addLabel({x[ContribStart], 0.5, x[ContribEnd] + cw[ContribEnd] - x[ContribStart], 4.5}, QStringLiteral("Wkłady"),
                     Centre);
    columns.addLabel({x[DebtStart], 0.5, w - x[DebtStart], 4.5}, QStringLiteral("Zadłużenie"), Centre);
    // The rules under the group headings start 2 in from each group's left edge.
    columns.addLine({x[ContribStart] + 2, 5}, {x[ContribEnd] + cw[ContribEnd], 5});
    columns.addLine({x[DebtStart] + 2, 5}, {w, 5});
    const std::array<QString, Columns> subHeadings{
        QStringLiteral("wpłata w m-cu"),  QStringLiteral(" początek m-ca"),  QStringLiteral("wpłata w m-cu"),
        QStringLiteral("zwrot w m-cu"),   QStringLiteral("koniec m-ca"),     QStringLiteral(" początek m-ca"),
        QStringLiteral("pobrano w m-cu"), QStringLiteral("  spłata w m-cu"), QStringLiteral(" koniec m-ca")};
    for (int c = 0; c < Columns; ++c)
        columns.addLabel({x[c], 5.5, cw[c], 4.5}, subHeadings[c], Right).size(6.5);
    columns.addHLine(10.6, 0, w);

    report::Band& detail = report->detail(4.5);
    detail.setFont({report::Font().family, 8});
    const auto line = [state] { return state->line(); };
    detail.addField({0, 0, 9, 4.5}, [line] { return QString::number(line().number) + QLatin1Char('.'); }, Right);
    detail.addField({11, 0, 49, 4.5}, [line] { return line().member.fullName(); });
    detail.addField({60, 0, 14, 4.5}, [line] { return QString::number(line().member.number); }, Right);
    for (int c = 0; c < Columns; ++c)
        detail.addField({x[c], 0, cw[c], 4.5}, [line, money, c] { return money(line().amounts[c]); }, Right);
    // attach makes the detail walk empty when byName is false, leaving only the summary.
    StatementLines<Z2Line>::attach(*report, state);

    report::Band& summary = report->summary(13);
    summary.setFont({report::Font().family, 8, true});
    summary.addHLine(0.5, 0, w);
    summary.addLabel({11, 1.5, 49, 5}, QStringLiteral("R A Z E M :"));
    for (int c = 0; c < Columns; ++c)
        summary.addField({x[c] - 2, 1.5, cw[c] + 2, 5}, [state, money, c] { return money(state->totals[c]); }, Right);
    summary.addLabel({11, 7.5, 100, 5}, QStringLiteral("Razem wpisowe narastająco od początku roku :"));
    // Printed under the opening-contributions column, on the line below the totals.
    summary.addField({x[ContribStart], 7.5, cw[ContribStart], 5}, [state, money] { return money(state->entryFeeYear); }, Right);
    return report;
}

} // namespace kzp
