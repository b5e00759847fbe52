/*
 * Builds two single-subject reports. makeStatementZ5 loads one loan in onStart through readLoan:
 * the loan and member fields, every repayment line in storage order, and loanFigures fed with the
 * sum of those repayments, which supplies interest, total and balance. Its title band shows the
 * loan, the detail prints one line per repayment and the summary shows the sum of the printed
 * lines and the balance. makeStatementZ55 lists one member's contribution rows in a date range,
 * puts each amount in a refund or a contribution column and totals both. Each keeps its data in a
 * state object shared by the report's callbacks.
 */
#include "reports/logic/StatementZ5.h"

#include "data/Balances.h"
#include "data/TDM.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "reports/logic/MemberLedgerFigures.h"
#include "reports/logic/MemberStatementFrame.h"
#include "reports/logic/StatementLines.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp {

namespace {

// One repayment line; the document number is printed as text.
struct Z5Repayment {
    QString date;
    QString document;
    double amount = 0;
};

// Z5 state: lines are the loan's repayments, the other fields are loaded by readLoan and read by
// the title band and the summary.
struct Z5State : StatementLines<Z5Repayment> {
    Z5State(TDM& dm, const Session& session)
        : frame(dm, session, QStringLiteral("Spłata pożyczki"), QStringLiteral("( Z5 )"), QString())
    {
        frame.setFundPrefix(QStringLiteral(" "));
    }
    MemberStatementFrame frame;
    QString name, number, date;
    double amount = 0, oldBalance = 0;
    int installments = 0;
    LoanFigures figures;
    // Sum of the amounts of the lines as they print, kept apart from the sum readLoan passes to
    // loanFigures.
    double repaid = 0;
};

QString zl(double v)
{
    return MemberStatementFrame::moneyZl(v);
}

// Fills s for the given loan; when no loan has this id it returns at once and loads no repayments.
void readLoan(TDM& dm, int loanId, Z5State& s)
{
    store::Tables tables(dm.database());
    // LEFT JOIN keeps the loan even without a matching member row.
    store::Statement q = dm.database().prepare(
        QStringLiteral("SELECT m.\"Nazwisko\", m.\"Imie\", m.\"NrPracownika\", p.\"DataPozyczki\", "
                       " coalesce(p.\"KwotaPozyczki\", 0), coalesce(p.\"KwotaSaldaStarego\", 0), "
                       " coalesce(p.\"ProcentOdsetek\", 0), coalesce(p.\"IloscRat\", 0) "
                       "FROM %1 p LEFT JOIN %2 m ON m.\"IdentyfikatorPracownika\" = p.\"IdentyfikatorPracownika\" "
                       "WHERE p.\"Identyfikator\" = ?1")
            .arg(tables.qualified(dm.TPozyczki.table()), tables.qualified(dm.TCzlonkowie.table())));
    q.bindInt(1, loanId);
    if (!q.step())
        return;
    s.name = q.text(0) + QLatin1Char(' ') + q.text(1);
    s.number = QString::number(q.int64(2));
    s.date = q.text(3);
    s.amount = q.real(4);
    s.oldBalance = q.real(5);
    const double percent = q.real(6);
    s.installments = int(q.int64(7));
    double every = 0;
    // Every repayment row of the loan, with no date or status filter, in storage order.
    store::Statement r = dm.database().prepare(
        QStringLiteral("SELECT coalesce(\"DataOperacji\", ''), coalesce(\"NrDokumentu\", ''), coalesce(\"Kwota\", 0) "
                       "FROM %1 WHERE \"IdentyfikatorPozyczki\" = ?1 ORDER BY rowid")
            .arg(tables.qualified(dm.TRatyRob.table())));
    r.bindInt(1, loanId);
    while (r.step()) {
        s.lines.append({r.text(0), r.text(1), r.real(2)});
        // every totals exactly the amounts appended as lines, so the balance from loanFigures
        // reflects all repayments listed.
        every += r.real(2);
    }
    // The fourth argument is the repaid sum; Z4 passes 0 there because it uses only interest and
    // total.
    s.figures = loanFigures(s.amount, s.oldBalance, percent, every);
}

} // namespace

std::unique_ptr<report::Report> makeStatementZ5(TDM& dm, const Session& session, int loanId)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Spłata pożyczki"));
    auto state = std::make_shared<Z5State>(dm, session);
    // Each run resets lines and repaid before reloading, so printing twice does not double them.
    report->onStart = [&dm, loanId, state] {
        state->frame.refresh();
        state->lines.clear();
        state->repaid = 0;
        readLoan(dm, loanId, *state);
    };
    state->frame.addTo(*report);
    const double w = report->contentWidth();
    constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;

    report::Band& loan = report->titleBand(33);
    loan.addField({0, 1, 100, 6}, [state] { return state->name; }).bold().size(11);
    loan.addField({110, 1, 60, 6}, [state] { return QStringLiteral("Nr prac. ") + state->number; });
    loan.addLabel({0, 8, 35, 5}, QStringLiteral("Data pożyczki:"));
    loan.addField({36, 8, 30, 5}, [state] { return state->date; });
    loan.addLabel({0, 13, 35, 5}, QStringLiteral("Kwota pozyczki:"));
    loan.addField({30, 13, 40, 5}, [state] { return zl(state->amount); }, Right);
    loan.addLabel({80, 13, 20, 5}, QStringLiteral("Odsetki:"));
    // Interest printed with two decimals, without the currency the neighbouring amounts carry.
    loan.addField({100, 13, 25, 5}, [state] { return report::formatNumber(state->figures.odsetki, "0.00"); });
    loan.addLabel({0, 18, 35, 5}, QStringLiteral("Razem do spłaty:"));
    loan.addField({30, 18, 40, 5}, [state] { return zl(state->figures.razemKwota); }, Right);
    loan.addLabel({80, 18, 20, 5}, QStringLiteral("Ilość rat:"));
    loan.addField({100, 18, 25, 5}, [state] { return QString::number(state->installments); });
    // Label and value of the old balance appear only when it is positive; otherwise both cells
    // stay empty.
    loan.addField({0, 23, 35, 5}, [state] {
        return state->oldBalance > 0 ? QStringLiteral("Saldo poprzedniej") : QString();
    });
    loan.addField({30, 23, 40, 5}, [state] {
        return state->oldBalance > 0 ? report::formatNumber(state->oldBalance, " ### ### ###.## zł") : QString();
    }, Right);
    loan.addHLine(32.5, 0, w);

    report::Band& detail = report->detail(5);
    const auto line = [state] { return state->line(); };
    detail.addField({10, 0, 30, 5}, [line] { return line().date; });
    detail.addField({45, 0, 50, 5}, [line] { return line().document; }).asText();
    detail.addField({100, 0, 30, 5}, [line] { return MemberStatementFrame::money(line().amount); }, Right);
    // Accepts every line and adds its amount to repaid as it prints, which the summary's Spłacono
    // shows.
    detail.beforePrint = [state] {
        state->repaid += state->line().amount;
        return true;
    };
    StatementLines<Z5Repayment>::attach(*report, state);

    report::Band& summary = report->summary(14);
    summary.addHLine(0.5, 0, w);
    summary.addLabel({60, 2, 30, 5}, QStringLiteral("Spłacono:")).bold();
    summary.addField({85, 2, 45, 5}, [state] { return zl(state->repaid); }, Right).bold();
    summary.addLabel({60, 7.5, 30, 5}, QStringLiteral("Saldo:")).bold();
    summary.addField({85, 7.5, 45, 5}, [state] { return MemberStatementFrame::money(state->figures.saldo); }, Right)
        .bold();
    return report;
}

namespace {

// One row of Z55; refund decides which money column holds the amount.
struct Z55Row {
    QString operation, date, status, form, document;
    double amount = 0;
    bool refund = false;
};

struct Z55State : StatementLines<Z55Row> {
    Z55State(TDM& dm, const Session& session, const QString& title)
        : frame(dm, session, title, QStringLiteral("( Z55)"), QString())
    {
        frame.setFundPrefix(QStringLiteral(" "));
    }
    MemberStatementFrame frame;
    QString name;
    // Column totals, reset by onStart.
    double refunds = 0, contributions = 0;
};

} // namespace

std::unique_ptr<report::Report> makeStatementZ55(TDM& dm, const Session& session, int memberId, const DateTriple& from,
                                                 const DateTriple& to)
{
    auto report = std::make_unique<report::Report>();
    report->setTitle(QStringLiteral("Wykaz wkładów"));
    auto state = std::make_shared<Z55State>(
        dm, session, QStringLiteral(" Wykaz wpłat w okresie: ") + storedDate(from) + QStringLiteral(" - ") + storedDate(to));
    // Runs at each start: rereads the member's name, empty when no member has this id, and all
    // rows, after resetting the totals.
    report->onStart = [&dm, memberId, from, to, state] {
        state->frame.refresh();
        state->lines.clear();
        state->refunds = state->contributions = 0;
        store::Tables tables(dm.database());
        store::Statement m = dm.database().prepare(
            QStringLiteral("SELECT \"Nazwisko\", \"Imie\" FROM %1 WHERE \"IdentyfikatorPracownika\" = ?1")
                .arg(tables.qualified(dm.TCzlonkowie.table())));
        m.bindInt(1, memberId);
        state->name = m.step() ? m.text(0) + QLatin1Char(' ') + m.text(1) : QString();
        // Operation 10 is excluded after coalescing to '', so rows with no operation stay listed;
        // rows with a NULL date fail both comparisons and drop out. Descriptions come by LEFT
        // JOIN, empty for a code without one.
        store::Statement q = dm.database().prepare(
            QStringLiteral("SELECT coalesce(o.\"OpisOperacji\", ''), w.\"DataOperacji\", coalesce(w.\"Status\", ''), "
                           " coalesce(w.\"Forma\", ''), coalesce(w.\"NrDokumentu\", ''), coalesce(w.\"Kwota\", 0), "
                           " w.\"Operacja\" "
                           "FROM %1 w LEFT JOIN %2 o ON o.\"Operacja\" = w.\"Operacja\" "
                           "WHERE w.\"IdentyfikatorPracownika\" = ?1 AND coalesce(w.\"Operacja\", '') <> '10' "
                           " AND w.\"DataOperacji\" >= ?2 AND w.\"DataOperacji\" <= ?3 ORDER BY w.rowid")
                .arg(tables.qualified(dm.TWplatyRob.table()), tables.qualified(dm.TOperacje.table())));
        q.bindInt(1, memberId);
        q.bindText(2, storedDate(from));
        q.bindText(3, storedDate(to));
        while (q.step()) {
            // Operation 50 is a refund; every other listed row counts as a contribution.
            Z55Row row{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.real(5), q.text(6) == "50"};
            (row.refund ? state->refunds : state->contributions) += row.amount;
            state->lines.append(row);
        }
    };
    state->frame.addTo(*report);
    const double w = report->contentWidth();
    constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;

    report::Band& columns = report->columnHeader(8);
    columns.addField({0, 1, 90, 6}, [state] { return state->name; }).bold().size(10);
    columns.addLabel({95, 1.5, 30, 5}, QStringLiteral("Nr dokumentu")).bold();
    columns.addLabel({125, 1.5, 32, 5}, QStringLiteral("Zwrot wkładów"), Right).bold();
    columns.addLabel({158, 1.5, 32, 5}, QStringLiteral("Wkłady"), Right).bold();
    columns.addHLine(7.6, 0, w);

    report::Band& detail = report->detail(5);
    const auto line = [state] { return state->line(); };
    detail.addField({0, 0, 28, 5}, [line] { return line().operation; });
    detail.addField({30, 0, 24, 5}, [line] { return line().date; });
    detail.addField({56, 0, 8, 5}, [line] { return line().status; });
    detail.addField({66, 0, 8, 5}, [line] { return line().form; });
    detail.addField({95, 0, 30, 5}, [line] { return line().document; }).asText();
    detail.addField({125, 0, 32, 5}, [line] { return line().refund ? MemberStatementFrame::money(line().amount) : QString(); },
                    Right);
    detail.addField({158, 0, 32, 5}, [line] { return line().refund ? QString() : MemberStatementFrame::money(line().amount); },
                    Right);
    StatementLines<Z55Row>::attach(*report, state);

    report::Band& summary = report->summary(8);
    summary.addHLine(0.5, 0, w);
    summary.addLabel({95, 2, 30, 5}, QStringLiteral("Razem:")).bold();
    // The totals span 120 to 157 and 156 to 190, matching the right edges of the two money columns
    // (125 + 32 and 158 + 32).
    summary.addField({120, 2, 37, 5}, [state] { return MemberStatementFrame::moneyZl(state->refunds); }, Right).bold();
    summary.addField({156, 2, 34, 5}, [state] { return MemberStatementFrame::moneyZl(state->contributions); }, Right)
        .bold();
    return report;
}

} // namespace kzp
