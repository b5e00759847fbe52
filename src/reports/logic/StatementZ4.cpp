/*
 * Builds the Z4 report of the loans granted in a period. loansInPeriod reads every loan dated in
 * the period, works out its interest and total through loanFigures and groups the loans by member
 * id. onStart then walks the selected members in statement order, numbers those with loans from 1
 * and sums the amounts and totals. Each member prints as a detail line followed by a sub-detail
 * with one row per loan. Whether the special-installment column holds the first or the last
 * installment is fixed once, when the report is built, from the fund record.
 */
#include "reports/logic/StatementZ4.h"

#include "data/Balances.h"
#include "data/TDM.h"
#include "report/Report.h"
#include "reports/logic/MemberLedgerFigures.h"
#include "reports/logic/MemberStatementFrame.h"
#include "reports/logic/StatementLines.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp {

namespace {

// One loan as listed; special holds the first or the last installment, depending on the column the
// query chose.
struct Z4Loan {
    QString date;
    double amount = 0;
    double interest = 0;
    double total = 0;
    int installments = 0;
    double special = 0;
    double next = 0;
    bool supplementary = false;
};

struct Z4Line {
    // Ordinal among the listed members only, not among all selected ones.
    int number = 0;
    StatementMember member;
    QList<Z4Loan> loans;
};

struct Z4State : StatementLines<Z4Line> {
    Z4State(TDM& dm, const Session& session, const StatementSelection& s)
        : frame(dm, session, MemberStatementFrame::monthTitle(QStringLiteral("Wykaz pożyczek pobranych w m-cu :  "), s),
                QStringLiteral("( Z4 )"), s.filterLine())
    {
    }
    MemberStatementFrame frame;
    // Chooses both the queried column and the column title; set before the report runs and left
    // alone by onStart.
    bool lastInstallment = false;
    // Sub-detail cursor; currentLoan is valid only while 0 <= loan < the current line's loan
    // count, between the sub-detail's advance and reset.
    qsizetype loan = -1;
    // Sums over the listed members' loans only, reset by each run so repeated prints do not add
    // up.
    double amounts = 0;
    double totals = 0;
    const Z4Loan& currentLoan() const { return line().loans[loan]; }
};

// The loans dated inside the period, by member, in date order.
QHash<int, QList<Z4Loan>> loansInPeriod(TDM& dm, const StatementSelection& s, bool lastInstallment)
{
    QHash<int, QList<Z4Loan>> loans;
    store::Tables tables(dm.database());
    if (!tables.exists(dm.TPozyczki.table()))
        return loans;
    // %2 picks the installment column by name and both date bounds are inclusive. ORDER BY keeps
    // each member's list in date order, ties in storage order, since appending preserves the
    // query's order.
    store::Statement q = dm.database().prepare(
        QStringLiteral("SELECT \"IdentyfikatorPracownika\", \"DataPozyczki\", coalesce(\"KwotaPozyczki\", 0), "
                       " coalesce(\"KwotaSaldaStarego\", 0), coalesce(\"ProcentOdsetek\", 0), "
                       " coalesce(\"IloscRat\", 0), coalesce(\"%2\", 0), coalesce(\"KolejnaRata\", 0), "
                       " coalesce(\"Status\", '') "
                       "FROM %1 WHERE \"DataPozyczki\" >= ?1 AND \"DataPozyczki\" <= ?2 "
                       "ORDER BY \"IdentyfikatorPracownika\", \"DataPozyczki\", rowid")
            .arg(tables.qualified(dm.TPozyczki.table()),
                 lastInstallment ? QStringLiteral("OstatniaRata") : QStringLiteral("RataPierwsza")));
    q.bindText(1, storedDate(s.periodStart));
    q.bindText(2, storedDate(s.periodEnd));
    while (q.step()) {
        Z4Loan loan;
        loan.date = q.text(1);
        loan.amount = q.real(2);
        // Zero is passed as the repaid sum because only interest and total are taken from the
        // result.
        const LoanFigures f = loanFigures(loan.amount, q.real(3), q.real(4), 0);
        loan.interest = f.odsetki;
        loan.total = f.razemKwota;
        loan.installments = int(q.int64(5));
        loan.special = q.real(6);
        loan.next = q.real(7);
        // Only status U is told apart; it marks the loan for the supplementary note.
        loan.supplementary = q.text(8) == QLatin1String("U");
        loans[int(q.int64(0))].append(loan);
    }
    return loans;
}

} // namespace

std::unique_ptr<report::Report> makeStatementZ4(TDM& dm, const Session& session, const StatementSelection& selection)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Wykaz pożyczek"));
    report->setOrientation(report::Orientation::Landscape);
    auto state = std::make_shared<Z4State>(dm, session, selection);
    store::Cursor& fund = dm.TKasy;
    // False when the fund cursor is closed or empty, so the first installment is then shown.
    state->lastInstallment = fund.isOpen() && !fund.isEmpty() && fund.field("KiedyInnaRata").asInt() != 0;

    report->onStart = [&dm, selection, state] {
        state->frame.refresh();
        state->lines.clear();
        state->amounts = state->totals = 0;
        const auto loans = loansInPeriod(dm, selection, state->lastInstallment);
        int number = 0;
        for (const StatementMember& m : statementMembers(dm, selection)) {
            const auto found = loans.constFind(m.id);
            if (found == loans.constEnd())
                continue;
            for (const Z4Loan& loan : *found) {
                state->amounts += loan.amount;
                state->totals += loan.total;
            }
            // number is pre-incremented only for members with loans, so the numbering has no gaps.
            state->lines.append({++number, m, *found});
        }
    };

    state->frame.addTo(*report);
    const double w = report->contentWidth();
    const auto money = &MemberStatementFrame::money;
    constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;

    report::Band& columns = report->columnHeader(7);
    columns.setFont({report::Font().family, 7.5, true});
    columns.addHLine(0.2, 0, w);
    columns.addLabel({0, 1, 10, 5}, QStringLiteral("Lp."), Right);
    columns.addLabel({11, 1, 14, 5}, QStringLiteral("Nr prac."), Right);
    columns.addLabel({27, 1, 12, 5}, QStringLiteral("Dział"));
    columns.addLabel({40, 1, 50, 5}, QStringLiteral("Nazwisko"));
    columns.addLabel({92, 1, 20, 5}, QStringLiteral("Data pożyczki"));
    columns.addLabel({113, 1, 20, 5}, QStringLiteral("Kwota"), Right);
    columns.addLabel({133, 1, 15, 5}, QStringLiteral("Odsetki"), Right);
    columns.addLabel({148, 1, 22, 5}, QStringLiteral("Razem kwota"), Right);
    columns.addLabel({172, 1, 15, 5}, QStringLiteral("Ilość rat"), Right);
    columns.addLabel({187, 1, 22, 5},
                     state->lastInstallment ? QStringLiteral("Ostatnia rata") : QStringLiteral("Pierwsza rata"), Right);
    columns.addLabel({211, 1, 21, 5}, QStringLiteral("Kolejna rata"), Right);
    columns.addHLine(6.6, 0, w);

    report::Band& detail = report->detail(5);
    const auto line = [state] { return state->line(); };
    detail.addField({0, 0, 10, 5}, [line] { return QString::number(line().number) + QLatin1Char('.'); }, Right);
    detail.addField({11, 0, 14, 5}, [line] { return QString::number(line().member.number); }, Right);
    detail.addField({27, 0, 12, 5}, [line] { return line().member.departmentSymbol; }).asText();
    detail.addField({40, 0, 50, 5}, [line] { return line().member.fullName(); }).bold();
    StatementLines<Z4Line>::attach(*report, state);

    // Per member line: the first callback advances loan until the loan count, the second puts it
    // back to -1.
    report::SubDetail& loans = report->addSubDetail(
        [state] { return ++state->loan < state->line().loans.size(); }, [state] { state->loan = -1; });
    report::Band& sub = loans.detail();
    sub.setHeight(4.5);
    sub.setFont({report::Font().family, 8});
    const auto loan = [state] { return state->currentLoan(); };
    sub.addField({92, 0, 20, 4.5}, [loan] { return loan().date; });
    sub.addField({113, 0, 20, 4.5}, [loan, money] { return money(loan().amount); }, Right);
    sub.addField({133, 0, 15, 4.5}, [loan, money] { return money(loan().interest); }, Right);
    sub.addField({148, 0, 22, 4.5}, [loan, money] { return money(loan().total); }, Right);
    sub.addField({172, 0, 15, 4.5}, [loan] { return QString::number(loan().installments); }, Right);
    sub.addField({187, 0, 22, 4.5}, [loan, money] { return money(loan().special); }, Right);
    sub.addField({211, 0, 21, 4.5}, [loan, money] { return money(loan().next); }, Right);
    // Extra cell past the last column, filled only for supplementary loans.
    sub.addField({235, 0, w - 235, 4.5}, [loan] {
        return loan().supplementary ? QStringLiteral("U Z U P E Ł N I A J Ą C A ") : QString();
    }).size(7);

    report::Band& summary = report->summary(8);
    summary.setFont({report::Font().family, 8, true});
    summary.addHLine(0.5, 0, w);
    summary.addLabel({40, 1.5, 50, 5}, QStringLiteral("Razem :"));
    // This field ends at 105 + 28 = 133, the right edge of the Kwota column (113 + 20); the next
    // ends at 144 + 26 = 170, like Razem kwota (148 + 22).
    summary.addField({105, 1.5, 28, 5}, [state, money] { return money(state->amounts); }, Right);
    summary.addField({144, 1.5, 26, 5}, [state, money] { return money(state->totals); }, Right);
    return report;
}

} // namespace kzp
