/*
 * Builds the Z7 balance-confirmation report. onStart reads the confirmation texts and the
 * company's place once, then fills the shared Z7State with one Z7Line for each selected member
 * whose confirmation is due. The bands hold only lambdas over that state, so each field reads
 * state->line() at print time, and StatementLines<Z7Line>::attach hands the state to the report.
 * sixPerPage picks the layout: a 45 mm band with one confirmation, or a 138 mm band plus a 138 mm
 * child band that hold the same member twice.
 */
#include "reports/logic/ConfirmationZ7.h"

#include "common/DateTexts.h"
#include "data/TDM.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "reports/logic/MemberLedgerFigures.h"
#include "reports/logic/StatementLines.h"

#include <cmath>

namespace kzp {

namespace {

// One member's printed figures: contributions at the period's end and the loan balance at its end.
struct Z7Line {
    StatementMember member;
    double contributions = 0;
    double debt = 0;
};

// The texts are set once in onStart and are the same on every confirmation; only the current line
// changes from row to row.
struct Z7State : StatementLines<Z7Line> {
    QString mem1, mem2, signature, placeLine, dateLine;
};

// Thousands are grouped, there are always two decimals and the zł suffix is added, for both the
// contributions and the debt field.
QString amount(double value)
{
    return report::formatNumber(value, QStringLiteral("## ### ##0.00 zł"));
}

// One confirmation on the band, laid out within the band's height.
void addConfirmation(report::Band& band, const std::shared_ptr<Z7State>& state, double width, bool sixPerPage)
{
    // The lambda holds the shared_ptr, so every field that copies it keeps the state alive and
    // reads the current line when it prints, not when it is laid out.
    const auto line = [state] { return state->line(); };
    // Row height and font shrink together for six per page: 4.2 mm rows in 8 pt against 6 mm rows
    // in 10 pt.
    const double small = sixPerPage ? 4.2 : 6;
    const double fontSize = sixPerPage ? 8 : 10;
    band.setFont({report::Font().family, fontSize});
    double y = sixPerPage ? 1.5 : 6;
    band.addField({0, y, width * 0.6, small}, [line] { return line().member.fullName(); }).bold();
    band.addField({width * 0.6, y, width * 0.4, small}, [line] {
        return line().member.departmentSymbol + QLatin1Char('/') + QString::number(line().member.number);
    }, Qt::AlignRight | Qt::AlignVCenter);
    // In six per page, y runs 1.5, 6.2 (mem1), 10.9 (date), 15.1 (contributions), 19.3 (debt),
    // 24.0 (mem2) and 28.7 (place), so the last row ends at 32.9 mm, inside the 45 mm band; one
    // per page ends at 69 mm of 138.
    y += small + (sixPerPage ? 0.5 : 4);
    band.addMemo({0, y, width, small}, [state] { return state->mem1; });
    y += small + (sixPerPage ? 0.5 : 3);
    band.addLabel({0, y, 30, small}, QStringLiteral("na dzień :"));
    band.addField({30, y, 40, small}, [state] { return state->dateLine; }).bold();
    band.addLabel({75, y, 50, small}, QStringLiteral("wykazuje stan :"));
    y += small + (sixPerPage ? 0 : 2);
    band.addLabel({10, y, 75, small}, QStringLiteral("- wkładów członkowskich :"));
    band.addField({85, y, 40, small}, [line] { return amount(line().contributions); }, Qt::AlignRight | Qt::AlignVCenter)
        .bold();
    y += small;
    band.addLabel({10, y, 75, small}, sixPerPage ? QStringLiteral("- zadłużenia z tytułu pożyczki :")
                                                 : QStringLiteral("- zadłużenia z tytułu pożyczki"));
    band.addField({85, y, 40, small}, [line] { return amount(line().debt); }, Qt::AlignRight | Qt::AlignVCenter).bold();
    // The leaving date goes on the right of the debt row in six per page only, and stays blank
    // when the member has no valid leaving date.
    if (sixPerPage)
        band.addField({width - 60, y, 60, small}, [line] {
            const QDate left = line().member.left;
            return left.isValid()
                       ? QStringLiteral("Wypisano z kasy: ") + dateText(DateTriple::fromDate(left), DateOrder::YearFirst)
                       : QString();
        }, Qt::AlignRight | Qt::AlignVCenter);
    y += small + (sixPerPage ? 0.5 : 4);
    band.addMemo({0, y, width, small}, [state] { return state->mem2; });
    y += small + (sixPerPage ? 0.5 : 8);
    band.addField({0, y, width * 0.55, small}, [state] { return state->placeLine; });
    band.addField({width * 0.55, y, width * 0.45, small}, [state] { return state->signature; },
                  Qt::AlignHCenter | Qt::AlignVCenter);
    band.addHLine(band.height() - 0.5, 0, width, 0.2, report::LineStyle::Dash);
}

} // namespace

// Worked cases: balances of 0.004 and 0 count as none. If left is invalid, six per page prints
// nothing and one per page prints. If he left on periodStart or later, both layouts print. If he
// left before it, neither does.
bool confirmationDue(bool sixPerPage, const QDate& left, const DateTriple& periodStart, double contributions,
                     double debt)
{
    // Less than half a grosz prints as zero.
    const auto nonZero = [](double v) { return std::fabs(v) >= 0.005; };
    if (nonZero(contributions) || nonZero(debt))
        return true;
    // The comparison is >=, so a member who left on the first day of the period counts as having
    // left lately.
    const bool leftLately = left.isValid() && DateTriple::fromDate(left) >= periodStart;
    const bool leftEarlier = left.isValid() && !leftLately;
    return sixPerPage ? leftLately : !leftEarlier;
}

std::unique_ptr<report::Report> makeConfirmationZ7(TDM& dm, const Session&, const StatementSelection& selection)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral(" Potwierdzenie salda na koniec miesiąca :  "));
    auto state = std::make_shared<Z7State>();
    const bool six = selection.sixPerPage;

    // selection is captured by value. Lines are cleared before refilling, so running onStart again
    // rebuilds the list rather than appending to it.
    report->onStart = [&dm, selection, state, six] {
        store::Cursor& texts = dm.TOpisy;
        if (!texts.isOpen())
            texts.open();
        // Only the first row of TOpisy is read. An empty table leaves all three texts empty and
        // the notification date invalid.
        texts.first();
        const bool any = !texts.isEmpty();
        state->mem1 = any ? texts.field("Mem1").asString() : QString();
        state->mem2 = any ? texts.field("Mem2").asString() : QString();
        state->signature = any ? texts.field("Podpis").asString() : QString();
        const QDate notified = any ? texts.field("DataPowiadomienia").asDate() : QDate();
        store::Cursor& company = dm.TParametry;
        if (!company.isOpen())
            company.open();
        const QString place = company.isEmpty() ? QString() : company.field("Miejscowosc").asString();
        // The result is place, ", dnia ", two spaces, then the notification date as dd-MM-yyyy, or
        // nothing after the spaces when that date is invalid.
        state->placeLine = place + QStringLiteral(", dnia ") + QStringLiteral("  ")
                           + (notified.isValid() ? notified.toString(QStringLiteral("dd-MM-yyyy")) : QString());
        state->dateLine = dateText(selection.periodEnd, DateOrder::DayFirst);
        state->lines.clear();
        const auto figures = memberLedgerFigures(dm, selection.periodStart, selection.periodEnd);
        // Earlier leavers are kept here and filtered by confirmationDue. figures.value gives a
        // default-constructed MemberLedgerFigures for a member missing from the hash.
        for (const StatementMember& m : statementMembers(dm, selection, EarlierLeavers::Kept)) {
            const MemberLedgerFigures f = figures.value(m.id);
            const Z7Line line{m, f.contributionsAtEnd(), f.loanBalanceAtEnd};
            if (!confirmationDue(six, m.left, selection.periodStart, line.contributions, line.debt))
                continue;
            state->lines.append(line);
        }
    };

    const double w = report->contentWidth();
    // A4 leaves 277 mm between the margins: two copies or six confirmations fill it.
    report::Band& detail = report->detail(six ? 45 : 138);
    addConfirmation(detail, state, w, six);
    // Only in the one-per-page layout: a 138 mm child band carries a second identical confirmation
    // for the same line.
    if (!six)
        addConfirmation(detail.addChild(138), state, w, false);
    // Connects the shared state's lines to the report once the bands that read them exist.
    StatementLines<Z7Line>::attach(*report, state);
    return report;
}

} // namespace kzp
