/*
 * Reads the payouts for the transfers window with two SQL queries: loans from Pozyczki and refunds
 * from Wplaty. Each query joins the member table and, through a correlated subquery, the name of
 * the highest-numbered file in state W that holds the payout. readPayout turns each row into a
 * Payout. The rows are filtered on sent state in C++, merged, and then stable-sorted by date and
 * by Polish-collated surname and name.
 */
#include "transfers/logic/PayoutList.h"

#include "common/MoneyRounding.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/PolishCollation.h"
#include "store/ReadTransaction.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <algorithm>

namespace kzp {

namespace {

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The member's columns every payout carries, after the payout's own four (id, member, date, amount),
// and the file the payout was last sent in.
const QString MemberColumns = QStringLiteral(
    "c.Nazwisko, c.Imie, c.NrRachunku, c.KodPocztowy, c.Miejscowosc, c.Ulica, c.NrDomu, c.NrLok, "
    "(SELECT f.NazwaPliku FROM %1 t JOIN %2 f ON f.Identyfikator = t.IdPliku "
    " WHERE t.Rodzaj = '%3' AND t.IdPozycji = x.Identyfikator AND f.Stan = 'W' "
    " ORDER BY f.Identyfikator DESC LIMIT 1)");

// Column positions follow the SELECTs below: 0 to 3 are the payout's own, 4 to 11 the member's,
// and 12 is the file name from the subquery.
Payout readPayout(store::Statement& q, Payout::Kind kind)
{
    Payout p;
    p.kind = kind;
    p.id = q.int64(0);
    p.member = int(q.int64(1));
    p.date = QDate::fromString(q.text(2), QStringLiteral("yyyy-MM-dd"));
    // The amount is rounded to grosze once, here, so totals and the file work from the same value.
    p.amount = roundMoney(q.real(3));
    p.surname = q.text(4).trimmed();
    p.name = q.text(5).trimmed();
    p.account = q.text(6).trimmed();
    p.postalCode = q.text(7).trimmed();
    p.town = q.text(8).trimmed();
    p.street = q.text(9).trimmed();
    p.house = q.text(10).trimmed();
    p.flat = q.text(11).trimmed();
    p.sentIn = q.text(12);
    // The title is derived from the kind: loan 12 gives "Pożyczka nr 12 z dnia <yyyy-MM-dd>", and
    // a refund gets only its date.
    p.title = kind == Payout::Kind::Loan ? PayoutList::loanTitle(p.id, p.date) : PayoutList::refundTitle(p.date);
    return p;
}

} // namespace

QString PayoutList::loanTitle(qint64 id, const QDate& date)
{
    return QStringLiteral("Pożyczka nr %1 z dnia %2").arg(id).arg(dateText(date));
}

QString PayoutList::refundTitle(const QDate& date)
{
    return QStringLiteral("Zwrot wkładów z dnia %1").arg(dateText(date));
}

QList<Payout> PayoutList::between(const QDate& from, const QDate& to, bool withSent) const
{
    // Every table name is qualified with the fund's folder. One read transaction covers both
    // queries, so they see the same state.
    const store::Tables tables(m_db);
    const QString members = tables.qualified({m_folder, table::Czlonkowie});
    const QString sent = tables.qualified({m_folder, table::Przelewy});
    const QString files = tables.qualified({m_folder, table::PrzelewyPliki});
    store::ReadTransaction read(m_db);
    QList<Payout> out;

    // A loan qualifies with an empty or NULL form, or with form R, and with an amount above
    // 0.0001, which leaves out zero loans. The inner arg writes "P" into the subquery, so only
    // loan rows of the transfer table match. The outer multi-argument arg substitutes in one pass,
    // so markers inside the inserted text are not read again.
    const QString loans = QStringLiteral(
        "SELECT x.Identyfikator, x.IdentyfikatorPracownika, x.DataPozyczki, x.KwotaPozyczki, %1 "
        "FROM %2 x JOIN %3 c ON c.IdentyfikatorPracownika = x.IdentyfikatorPracownika "
        "WHERE x.DataPozyczki BETWEEN ? AND ? AND coalesce(x.Forma, '') IN ('', 'R') AND x.KwotaPozyczki > 0.0001")
        .arg(MemberColumns.arg(sent, files, QStringLiteral("P")), tables.qualified({m_folder, table::Pozyczki}), members);
    // A refund needs form exactly R and operation 50. Unlike a loan, a refund with no form is left
    // out.
    const QString refunds = QStringLiteral(
        "SELECT x.Identyfikator, x.IdentyfikatorPracownika, x.DataOperacji, x.Kwota, %1 "
        "FROM %2 x JOIN %3 c ON c.IdentyfikatorPracownika = x.IdentyfikatorPracownika "
        "WHERE x.DataOperacji BETWEEN ? AND ? AND x.Operacja = '50' AND x.Forma = 'R' AND x.Kwota > 0.0001")
        .arg(MemberColumns.arg(sent, files, QStringLiteral("W")), tables.qualified({m_folder, table::Wplaty}), members);

    for (const auto& [sql, kind] : {std::pair{loans, Payout::Kind::Loan}, std::pair{refunds, Payout::Kind::Refund}}) {
        store::Statement q = m_db.prepare(sql);
        // BETWEEN includes both ends of the range.
        q.bind(1, from);
        q.bind(2, to);
        while (q.step()) {
            Payout p = readPayout(q, kind);
            // Sent payouts are read from the database in every case and dropped here unless
            // withSent is set.
            if (withSent || !p.wasSent())
                out << p;
        }
    }
    // Because loans are appended first and the sort is stable, a loan comes before a refund when
    // date, surname and name are all equal.
    std::stable_sort(out.begin(), out.end(), [](const Payout& a, const Payout& b) {
        if (a.date != b.date)
            return a.date < b.date;
        const int bySurname = store::comparePolish(a.surname, b.surname);
        if (bySurname != 0)
            return bySurname < 0;
        return store::comparePolish(a.name, b.name) < 0;
    });
    return out;
}

} // namespace kzp
