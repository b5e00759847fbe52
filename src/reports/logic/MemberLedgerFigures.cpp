/*
 * Reads the figures behind the member statements with SQL on the database rather than by moving
 * the cursors: the member list with each member's department symbol, and each member's period
 * figures summed in grouped queries over the contributions, loans and repayments tables. Dates are
 * compared as "yyyy-mm-dd" text, so text order is date order, and a missing date, read as the
 * empty text, falls before any period. Each reader first checks that its table exists. When it
 * does not, it answers an empty result or skips that part.
 */
#include "reports/logic/MemberLedgerFigures.h"

#include "data/Balances.h"
#include "data/MemberLeaving.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp {

namespace {

// A loan counts as repaid beyond its total only below this, so a rounding residue such as
// -0.00000001 on a loan that is exactly repaid does not set negativeLoan.
constexpr double NegativeLimit = -0.0001;

QString qualified(TDM& dm, const store::Cursor& cursor)
{
    return store::Tables(dm.database()).qualified(cursor.table());
}

bool exists(TDM& dm, const store::Cursor& cursor)
{
    return store::Tables(dm.database()).exists(cursor.table());
}

} // namespace

QString storedDate(const DateTriple& date)
{
    return date.toDate().toString(Qt::ISODate);
}

QList<StatementMember> statementMembers(TDM& dm, const StatementSelection& selection, EarlierLeavers leavers)
{
    QList<StatementMember> members;
    // Without the members table the answer is the empty list, and no query is run.
    if (!exists(dm, dm.TCzlonkowie))
        return members;
    // With ?3 bound to 1 every member passes. With 0 only members that leaving::memberOnSql
    // accepts for the period start ?1 remain. The LEFT JOIN keeps members whose department has no
    // matching row.
    QString sql = QStringLiteral(
        "SELECT m.\"IdentyfikatorPracownika\", m.\"Nazwisko\", m.\"Imie\", m.\"NrPracownika\", "
        "m.\"IdentyfikatorDzialu\", d.\"Symbol\", m.\"DataWypisuZKasy\" "
        "FROM %1 m LEFT JOIN %2 d ON d.\"Identyfikator\" = m.\"IdentyfikatorDzialu\" "
        "WHERE (?3 OR %3)")
                      .arg(qualified(dm, dm.TCzlonkowie), qualified(dm, dm.TDzialy),
                           leaving::memberOnSql(QStringLiteral("?1"), QStringLiteral("m.\"DataWypisuZKasy\"")));
    if (selection.people == StatementSelection::People::Member)
        sql += QStringLiteral(" AND m.\"IdentyfikatorPracownika\" = ?2");
    else if (selection.people == StatementSelection::People::Department)
        sql += QStringLiteral(" AND m.\"IdentyfikatorDzialu\" = ?2");
    // Equal surnames fall back to rowid, so their order is the same from one run to the next.
    sql += QStringLiteral(" ORDER BY m.\"Nazwisko\" COLLATE PL, m.rowid");
    store::Statement q = dm.database().prepare(sql);
    q.bindText(1, storedDate(selection.periodStart));
    // ?2 is bound only when the selection has added a member or department condition; for the
    // whole fund the SQL has no ?2.
    q.bindInt(3, leavers == EarlierLeavers::Kept ? 1 : 0);
    if (selection.people == StatementSelection::People::Member)
        q.bindInt(2, selection.memberId);
    else if (selection.people == StatementSelection::People::Department)
        q.bindInt(2, selection.departmentId);
    while (q.step()) {
        StatementMember m;
        m.id = int(q.int64(0));
        m.surname = q.text(1);
        m.name = q.text(2);
        m.number = int(q.int64(3));
        m.departmentId = int(q.int64(4));
        m.departmentSymbol = q.text(5);
        // A missing or unreadable leaving date gives a null QDate.
        m.left = QDate::fromString(q.text(6), Qt::ISODate);
        members.append(m);
    }
    return members;
}

QHash<int, MemberLedgerFigures> memberLedgerFigures(TDM& dm, const DateTriple& start, const DateTriple& end)
{
    QHash<int, MemberLedgerFigures> figures;
    const QString from = storedDate(start);
    const QString to = storedDate(end);
    // Padded to four digits so that it matches the first four characters of a stored date: the
    // year 987 becomes "0987".
    const QString year = QString::number(end.year).rightJustified(4, QLatin1Char('0'));
    store::Database& db = dm.database();

    // Example with the period 2024-03-01 to 2024-03-31: a code 20 row of 100 dated 2024-02-10 and
    // a code 50 row of 30 dated 2024-03-05 give contributionsAtStart 100, paidInPeriod 0 and
    // refundedInPeriod 30, so contributionsAtEnd is 70. total() answers 0.0 when no row matches.
    if (exists(dm, dm.TWplatyRob)) {
        // d is the date with "no date" as the empty text, which sorts before every date.
        store::Statement q = db.prepare(
            QStringLiteral(
                "SELECT \"IdentyfikatorPracownika\", "
                " total(CASE WHEN \"Operacja\" = '10' AND d <= ?2 AND substr(d, 1, 4) = ?3 THEN \"Kwota\" END), "
                " total(CASE WHEN \"Operacja\" = '10' AND d >= ?1 AND d <= ?2 THEN \"Kwota\" END), "
                " total(CASE WHEN d < ?1 AND \"Operacja\" IN ('20', '40') THEN \"Kwota\" "
                "            WHEN d < ?1 AND \"Operacja\" = '50' THEN -\"Kwota\" END), "
                " total(CASE WHEN \"Operacja\" IN ('20', '40') AND d >= ?1 AND d <= ?2 THEN \"Kwota\" END), "
                " total(CASE WHEN \"Operacja\" = '50' AND d >= ?1 AND d <= ?2 THEN \"Kwota\" END) "
                "FROM (SELECT \"IdentyfikatorPracownika\", \"Operacja\", \"Kwota\", "
                "      coalesce(\"DataOperacji\", '') AS d FROM %1) "
                "GROUP BY \"IdentyfikatorPracownika\"")
                .arg(qualified(dm, dm.TWplatyRob)));
        q.bindText(1, from);
        q.bindText(2, to);
        q.bindText(3, year);
        while (q.step()) {
            // operator[] creates a zeroed entry the first time a member is seen. The loans pass
            // below adds to the same entries.
            MemberLedgerFigures& f = figures[int(q.int64(0))];
            f.entryFeeYear = q.real(1);
            f.entryFeeInPeriod = q.real(2);
            f.contributionsAtStart = q.real(3);
            f.paidInPeriod = q.real(4);
            f.refundedInPeriod = q.real(5);
        }
    }

    // Without the loans table only the contribution figures are filled. Repayments are then not
    // read, because they are joined by loan.
    if (!exists(dm, dm.TPozyczkiRob))
        return figures;
    const bool withRepayments = exists(dm, dm.TRatyRob);
    // Without the repayments table, one row with id 0 and zero sums is joined instead. Every loan
    // then reads zero repayments through the coalesce, as a loan with no repayment rows does.
    // "every" sums a loan's rows whatever their code and date.
    const QString repayments =
        withRepayments
            ? QStringLiteral(
                  "(SELECT \"IdentyfikatorPozyczki\" AS id, "
                  " total(CASE WHEN \"Operacja\" = '30' AND d < ?1 THEN \"Kwota\" END) AS before, "
                  " total(CASE WHEN \"Operacja\" = '30' AND d >= ?1 AND d <= ?2 THEN \"Kwota\" END) AS inside, "
                  " total(CASE WHEN \"Operacja\" = '30' AND d >= ?1 AND d <= ?2 AND s <> 'U' THEN \"Kwota\" END) "
                  "   AS insideNotU, "
                  " total(\"Kwota\") AS every "
                  " FROM (SELECT \"IdentyfikatorPozyczki\", \"Operacja\", \"Kwota\", coalesce(\"Status\", '') AS s, "
                  "       coalesce(\"DataOperacji\", '') AS d FROM %1) "
                  " GROUP BY \"IdentyfikatorPozyczki\")")
                  .arg(qualified(dm, dm.TRatyRob))
            : QStringLiteral("(SELECT 0 AS id, 0.0 AS before, 0.0 AS inside, 0.0 AS insideNotU, 0.0 AS every)");
    store::Statement q = db.prepare(
        QStringLiteral("SELECT p.\"IdentyfikatorPracownika\", coalesce(p.\"DataPozyczki\", ''), "
                       " coalesce(p.\"KwotaPozyczki\", 0), coalesce(p.\"KwotaSaldaStarego\", 0), "
                       " coalesce(p.\"ProcentOdsetek\", 0), coalesce(r.before, 0), coalesce(r.inside, 0), "
                       " coalesce(r.insideNotU, 0), coalesce(r.every, 0) "
                       "FROM %1 p LEFT JOIN %2 r ON r.id = p.\"Identyfikator\"")
            .arg(qualified(dm, dm.TPozyczki), repayments));
    // ?1 and ?2 appear only in the repayments subquery, so they are bound only when that subquery
    // is part of the SQL.
    if (withRepayments) {
        q.bindText(1, from);
        q.bindText(2, to);
    }
    while (q.step()) {
        MemberLedgerFigures& f = figures[int(q.int64(0))];
        const QString date = q.text(1);
        const double amount = q.real(2);
        const double old = q.real(3);
        const LoanFigures loan = loanFigures(amount, old, q.real(4), q.real(8));
        const double before = q.real(5);
        const double inside = q.real(6);
        // Repayments count against the member whatever loan they were made on.
        f.debtAtStart -= before;
        f.repaidInPeriod += q.real(7);
        // before plus inside covers repayments dated up to the period end; those dated after it
        // are left out.
        f.loanBalanceAtEnd -= before + inside;
        // Where a loan's total goes depends on its date: before the start, its razemKwota goes
        // into the opening debt; inside the period, its amount and odsetki go into takenInPeriod;
        // after the end, neither. An undated loan reads as "" and so counts before the start.
        if (date < from)
            f.debtAtStart += loan.razemKwota;
        else if (date <= to)
            f.takenInPeriod += amount + loan.odsetki;
        // Example: a loan dated 2024-03-10 with a razemKwota of 1100, repaid 100 on 2024-03-20,
        // gives a loanBalanceAtEnd of 1100 - 100 = 1000 for a period ending 2024-03-31.
        if (date <= to)
            f.loanBalanceAtEnd += loan.razemKwota;
        if (loan.saldo < NegativeLimit)
            f.negativeLoan = true;
    }
    return figures;
}

} // namespace kzp
