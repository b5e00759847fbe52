/*
 * Builds the Z3 report of the payments made in a period. qualifyingPayments reads the period's
 * contribution rows and loan repayment rows, one table pass each, and groups them by member id. At
 * every run the report's onStart walks the selected members in statement order, keeps those with
 * any payment and adds their amounts into per-kind totals. Each member prints as a detail line
 * with name and number, followed by a sub-detail that pairs his n-th contribution with his n-th
 * repayment on one row. The summary prints the five totals, and Z3State carries the frame, lines,
 * row cursor and totals between these callbacks.
 */
#include "reports/logic/StatementZ3.h"

#include "data/TDM.h"
#include "report/Report.h"
#include "reports/logic/MemberLedgerFigures.h"
#include "reports/logic/MemberStatementFrame.h"
#include "reports/logic/StatementLines.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <array>

namespace kzp {

namespace {

using Payments = StatementSelection::Payments;

// Totals by kind, in the order the summary prints them.
enum Kind { EntryFees, Contributions, Repayments, Refunds, Initial, Kinds, NoKind = Kinds };

// One payment as printed: the text cells are formatted when the row is read, while kind and value
// feed the totals. A row whose operation maps to no kind keeps NoKind and is listed but never
// totalled.
struct Z3Record {
    QString label;  // the kind of contribution; empty for repayments and monthly contributions
    QString when;   // date + "  " + document number
    QString amount; // amount + "  " + form + "  " + status
    int kind = NoKind;
    double value = 0;
};

// All qualifying payments of one member: contributions come from the contributions table,
// repayments from the installments table joined to their loan.
struct Z3Line {
    StatementMember member;
    QList<Z3Record> contributions;
    QList<Z3Record> repayments;
    // Number of sub-rows the member needs: the longer list sets it and the shorter one leaves
    // blank cells. With 3 contributions and 1 repayment, rows() is 3 and the repayment cells of
    // the second and third row stay empty.
    qsizetype rows() const { return std::max(contributions.size(), repayments.size()); }
};

// Shared through a shared_ptr by every callback of the report, so it outlives this function; the
// frame's title carries the period's stored start and end dates.
struct Z3State : StatementLines<Z3Line> {
    Z3State(TDM& dm, const Session& session, const StatementSelection& s, const QString& filterLine)
        : frame(dm, session,
                QStringLiteral("Wykaz wpłat w okresie : ") + storedDate(s.periodStart) + QStringLiteral(" - ")
                    + storedDate(s.periodEnd),
                QStringLiteral("( Z3 )"), filterLine)
    {
    }
    MemberStatementFrame frame;
    // Index into the current member's two lists while the sub-detail runs; -1 before its first
    // step so that the pre-increment yields row 0.
    qsizetype row = -1;
    // Indexed by Kind; NoKind equals Kinds, one past the end, which is why records of that kind
    // are skipped when summing.
    std::array<double, Kinds> totals{};
};

// SQL fragment spliced into both queries through the alias x; "1" keeps every row. The status is
// coalesced to '', so a row with a NULL status is matched by the ByHand filter.
QString filterCondition(Payments payments)
{
    switch (payments) {
    case Payments::All: return QStringLiteral("1");
    case Payments::Automatic: return QStringLiteral("coalesce(x.\"Status\", '') = 'Z'");
    case Payments::ByHand: return QStringLiteral("coalesce(x.\"Status\", '') = ''");
    case Payments::FormK: return QStringLiteral("x.\"Forma\" = 'K'");
    case Payments::FormR: return QStringLiteral("x.\"Forma\" = 'R'");
    case Payments::FormL: return QStringLiteral("x.\"Forma\" = 'L'");
    }
    // Reached only for a value outside the enumerators; it then filters nothing.
    return QStringLiteral("1");
}

QString amountText(double amount, const QString& form, const QString& status)
{
    // The amount with surrounding whitespace trimmed, then form and status, each after two spaces;
    // an empty status leaves trailing spaces.
    return MemberStatementFrame::money(amount).trimmed() + QStringLiteral("  ") + form + QStringLiteral("  ") + status;
}

// Left-column label by operation code; code 20 and any unknown code get no label, as do all
// repayments.
QString contributionLabel(const QString& operation)
{
    if (operation == QLatin1String("10"))
        return QStringLiteral("wpisowe");
    if (operation == QLatin1String("40"))
        return QStringLiteral("Wkład pocz.");
    if (operation == QLatin1String("50"))
        return QStringLiteral("zwrot wkładu");
    return QString();
}

// Every qualifying payment of the fund, by member, in table order.
// The period is often a whole year: the rows are read in one pass in the order they were stored,
// not through the date index, which would fetch a tenth of the table row by row and sort it.
QHash<int, Z3Line> qualifyingPayments(TDM& dm, const StatementSelection& s)
{
    QHash<int, Z3Line> lines;
    store::Database& db = dm.database();
    store::Tables tables(db);
    // Built once and applied to contributions and repayments alike, so one payment filter governs
    // both columns.
    const QString condition = filterCondition(s.payments);
    // Either table may be absent; that side then simply has no payments.
    if (tables.exists(dm.TWplatyRob.table())) {
        // Both date bounds are inclusive and compared with the text storedDate gives. NOT INDEXED
        // together with ORDER BY x.rowid gives the single scan in storage order described above.
        store::Statement q = db.prepare(
            QStringLiteral("SELECT x.\"IdentyfikatorPracownika\", x.\"Operacja\", x.\"DataOperacji\", "
                           " coalesce(x.\"NrDokumentu\", ''), coalesce(x.\"Kwota\", 0), coalesce(x.\"Forma\", ''), "
                           " coalesce(x.\"Status\", '') FROM %1 x NOT INDEXED "
                           "WHERE x.\"DataOperacji\" >= ?1 AND x.\"DataOperacji\" <= ?2 AND %2 ORDER BY x.rowid")
                .arg(tables.qualified(dm.TWplatyRob.table()), condition));
        q.bindText(1, storedDate(s.periodStart));
        q.bindText(2, storedDate(s.periodEnd));
        while (q.step()) {
            const QString operation = q.text(1);
            const double amount = q.real(4);
            // Codes 10, 20, 40 and 50 feed the entry fee, contribution, initial contribution and
            // refund totals; any other code is listed with NoKind.
            const int kind = operation == QLatin1String("10")   ? EntryFees
                             : operation == QLatin1String("20") ? Contributions
                             : operation == QLatin1String("40") ? Initial
                             : operation == QLatin1String("50") ? Refunds
                                                                : NoKind;
            // operator[] creates the member's entry on first use; members outside the selection
            // are dropped later in onStart, where only statementMembers decides who prints.
            lines[int(q.int64(0))].contributions.append({contributionLabel(operation),
                                                         q.text(2) + QStringLiteral("  ") + q.text(3),
                                                         amountText(amount, q.text(5), q.text(6)), kind, amount});
        }
    }
    // Repayments need both tables because the member id lives on the loan, reached through the
    // loan identifier.
    if (tables.exists(dm.TRatyRob.table()) && tables.exists(dm.TPozyczki.table())) {
        // Rows with status U are left out here only; the payment filter still applies on top of
        // that.
        store::Statement q = db.prepare(
            QStringLiteral("SELECT p.\"IdentyfikatorPracownika\", x.\"DataOperacji\", coalesce(x.\"NrDokumentu\", ''), "
                           " coalesce(x.\"Kwota\", 0), coalesce(x.\"Forma\", ''), coalesce(x.\"Status\", '') "
                           "FROM %1 x NOT INDEXED JOIN %2 p ON p.\"Identyfikator\" = x.\"IdentyfikatorPozyczki\" "
                           "WHERE x.\"DataOperacji\" >= ?1 AND x.\"DataOperacji\" <= ?2 "
                           " AND coalesce(x.\"Status\", '') <> 'U' AND %3 ORDER BY x.rowid")
                .arg(tables.qualified(dm.TRatyRob.table()), tables.qualified(dm.TPozyczki.table()), condition));
        q.bindText(1, storedDate(s.periodStart));
        q.bindText(2, storedDate(s.periodEnd));
        while (q.step()) {
            const double amount = q.real(3);
            lines[int(q.int64(0))].repayments.append({QString(), q.text(1) + QStringLiteral("  ") + q.text(2),
                                                       amountText(amount, q.text(4), q.text(5)), Repayments, amount});
        }
    }
    return lines;
}

} // namespace

// Text for the heading's filter part; the return after the switch gives an empty text for
// out-of-range values.
QString paymentFilterText(StatementSelection::Payments payments)
{
    switch (payments) {
    case Payments::All: return QStringLiteral("wszystkie");
    case Payments::Automatic: return QStringLiteral("(tylko generowane automatem(Z))");
    case Payments::ByHand: return QStringLiteral("(tylko wprowadzone ręcznie)");
    case Payments::FormK: return QStringLiteral("(tylko z formą płat.( K ))");
    case Payments::FormR: return QStringLiteral("(tylko z formą płat.( R ))");
    case Payments::FormL: return QStringLiteral("(tylko z formą płat.( L ))");
    }
    return QString();
}

std::unique_ptr<report::Report> makeStatementZ3(TDM& dm, const Session& session, const StatementSelection& selection)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Wykaz wpłat"));
    // Selection filter first, five spaces, then the payment filter, so the payment filter is
    // always named even when the selection adds nothing.
    QString filterLine = QStringLiteral("Wpłaty: ") + paymentFilterText(selection.payments);
    if (!selection.filterLine().isEmpty())
        filterLine = selection.filterLine() + QStringLiteral("     ") + filterLine;
    auto state = std::make_shared<Z3State>(dm, session, selection, filterLine);
    state->byName = selection.byName;

    // Runs at every start of the report, so each print or preview rereads the data; clearing lines
    // and totals first keeps a second run from doubling them. dm is captured by reference and must
    // outlive the report.
    report->onStart = [&dm, selection, state] {
        state->frame.refresh();
        state->lines.clear();
        state->totals.fill(0);
        QHash<int, Z3Line> payments = qualifyingPayments(dm, selection);
        // Members print in statementMembers' order, not in the hash's; a member with no qualifying
        // payment is skipped and gets no line.
        for (const StatementMember& m : statementMembers(dm, selection)) {
            auto found = payments.find(m.id);
            if (found == payments.end())
                continue;
            found->member = m;
            // The totals count the payments of the members listed only.
            for (const auto* list : {&found->contributions, &found->repayments})
                for (const Z3Record& r : *list)
                    if (r.kind != NoKind)
                        state->totals[r.kind] += r.value;
            state->lines.append(*found);
        }
    };

    state->frame.addTo(*report);
    const double w = report->contentWidth();
    const auto money = &MemberStatementFrame::money;
    constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;

    report::Band& columns = report->columnHeader(7);
    columns.setFont({report::Font().family, 8, true});
    columns.addHLine(0.2, 0, w);
    columns.addLabel({0, 1, 70, 5}, QStringLiteral("Nazwisko imię"));
    columns.addLabel({70, 1, 16, 5}, QStringLiteral("Nr prac."), Right);
    columns.addLabel({90, 1, 50, 5}, QStringLiteral("Wkłady"));
    columns.addLabel({145, 1, 45, 5}, QStringLiteral("Spłata"));
    columns.addHLine(6.6, 0, w);

    report::Band& detail = report->detail(5);
    const auto line = [state] { return state->line(); };
    detail.addField({0, 0, 70, 5}, [line] { return line().member.fullName(); }).bold();
    detail.addField({70, 0, 16, 5}, [line] { return QString::number(line().member.number); }, Right);
    StatementLines<Z3Line>::attach(*report, state);

    // Per member line: the first callback advances row and stops at rows(), the second puts row
    // back to -1 before the next member's sub-rows.
    report::SubDetail& records =
        report->addSubDetail([state] { return ++state->row < state->line().rows(); }, [state] { state->row = -1; });
    report::Band& sub = records.detail();
    sub.setHeight(4.2);
    sub.setFont({report::Font().family, 7.5});
    // Reads one QString member of the current row's record through a pointer to member, blank once
    // row passes this list's length.
    const auto contribution = [state](auto member) {
        const auto& list = state->line().contributions;
        return state->row < list.size() ? list[state->row].*member : QString();
    };
    const auto repayment = [state](auto member) {
        const auto& list = state->line().repayments;
        return state->row < list.size() ? list[state->row].*member : QString();
    };
    sub.addField({4, 0, 22, 4.2}, [contribution] { return contribution(&Z3Record::label); });
    sub.addField({27, 0, 37, 4.2}, [contribution] { return contribution(&Z3Record::when); });
    sub.addField({65, 0, 35, 4.2}, [contribution] { return contribution(&Z3Record::amount); });
    sub.addField({110, 0, 40, 4.2}, [repayment] { return repayment(&Z3Record::when); });
    sub.addField({151, 0, w - 151, 4.2}, [repayment] { return repayment(&Z3Record::amount); });

    report::Band& summary = report->summary(30);
    summary.setFont({report::Font().family, 8.5, true});
    summary.addHLine(0.5, 0, w);
    const std::array<QString, Kinds> labels{QStringLiteral("Razem wpisowe:"), QStringLiteral("Razem wkłady:"),
                                            QStringLiteral("Razem spłata:"), QStringLiteral("Razem  zwroty:"),
                                            QStringLiteral("Razem wkład początk.")};
    // Summary rows 5.5 apart in Kind order, so labels must follow the enum's order.
    for (int k = 0; k < Kinds; ++k) {
        summary.addLabel({20, 2 + 5.5 * k, 45, 5}, labels[k]);
        summary.addField({65, 2 + 5.5 * k, 30, 5}, [state, money, k] { return money(state->totals[k]); }, Right);
    }
    return report;
}

} // namespace kzp
