/*
 * Gives both funds and their members bank account numbers whose check digits are computed by
 * demoAccount. It then fills this month of fund 1 with payouts, all in one transaction recorded as
 * a write once after the commit. The payouts are three loans, a supplementary loan that takes over
 * the balance of the first loan with at least 100 still owed, and a contribution refund. Member
 * choice goes by position in identifier order, so the same ids pick the same members.
 */
#include "tools/DemoTransfers.h"

#include "common/MoneyRounding.h"
#include "data/Balances.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <cmath>

namespace kzp::demo {

QString demoAccount(const QString& sortCode, const QString& rest)
{
    // 98 - (BBAN, "PL" as 2521, "00") mod 97, the remainder carried digit by digit.
    const QString number = sortCode + rest + QStringLiteral("252100");
    // The remainder is carried one digit at a time to keep the int small: remainder 50 followed by
    // digit 7 gives 507 % 97 = 22.
    int remainder = 0;
    for (const QChar c : number)
        remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
    // 98 minus the remainder lies between 2 and 98 and is padded to two digits: remainder 95 gives
    // "03".
    return QStringLiteral("%1").arg(98 - remainder, 2, 10, QLatin1Char('0')) + sortCode + rest;
}

namespace {

// Members' sort codes are taken from this list in turn by position, k % 5.
const QString Banks[] = {QStringLiteral("10201026"), QStringLiteral("11602202"), QStringLiteral("10501445"),
                         QStringLiteral("12401037"), QStringLiteral("19401076")};

void exec(store::Database& db, const QString& sql, const QVariantList& values)
{
    store::Statement q = db.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
    q.exec();
}

// The rowid of the last insert on this connection, here the loan addLoan has just written.
qint64 lastId(store::Database& db)
{
    store::Statement q = db.prepare(QStringLiteral("SELECT last_insert_rowid()"));
    q.step();
    return q.int64(0);
}

} // namespace

void addDemoTransfers(store::Database& db, const QString& workDir, const QDate& today)
{
    const store::Tables tables(db);
    const QString kasy = tables.qualified({workDir, table::Kasy});
    const QString fund = fundFolderPath(workDir, 1);
    const QString members = tables.qualified({fund, table::Czlonkowie});
    const QString loans = tables.qualified({fund, table::Pozyczki});
    const QString repayments = tables.qualified({fund, table::Raty});
    const QString contributions = tables.qualified({fund, table::Wplaty});
    for (int id = 2; id <= 2; ++id)
        tables.qualified({fundFolderPath(workDir, id), table::Czlonkowie}); // attach before the transaction
    store::Transaction tx(db);

    exec(db, QStringLiteral("UPDATE %1 SET NrRachunku = ? WHERE Identyfikator = ?").arg(kasy),
         {demoAccount(QStringLiteral("10901014"), QStringLiteral("0000071219812874")), 1});
    exec(db, QStringLiteral("UPDATE %1 SET NrRachunku = ? WHERE Identyfikator = ?").arg(kasy),
         {demoAccount(QStringLiteral("10901014"), QStringLiteral("0000071219812875")), 2});
    // In each fund the members are numbered by position k in identifier order, and every fourth (k
    // = 3, 7, …) gets no account. The account part is fundId·100000 + id·37, zero-padded to 16
    // digits: fund 2, member 10 gives 0000000000200370.
    for (int fundId = 1; fundId <= 2; ++fundId) {
        const QString table = tables.qualified({fundFolderPath(workDir, fundId), table::Czlonkowie});
        QList<int> ids;
        store::Statement q = db.prepare(QStringLiteral("SELECT IdentyfikatorPracownika FROM %1 ORDER BY 1").arg(table));
        while (q.step())
            ids << int(q.int64(0));
        for (int k = 0; k < ids.size(); ++k) {
            if (k % 4 == 3)
                continue; // paid in cash
            exec(db, QStringLiteral("UPDATE %1 SET NrRachunku = ? WHERE IdentyfikatorPracownika = ?").arg(table),
                 {demoAccount(Banks[k % 5], QStringLiteral("%1").arg(fundId * 100000 + ids[k] * 37, 16, 10, QLatin1Char('0'))),
                  ids[k]});
        }
    }

    // This month's payouts of the payroll fund.
    QList<int> ids;
    {
        store::Statement q = db.prepare(QStringLiteral("SELECT IdentyfikatorPracownika FROM %1 ORDER BY 1").arg(members));
        while (q.step())
            ids << int(q.int64(0));
    }
    // The first day of this month; day d of the month is month.addDays(d − 1).
    const QDate month(today.year(), today.month(), 1);
    // Interest is 2% of loan plus carried balance, and the regular installment is a tenth of that,
    // rounded down. The first installment absorbs the rest and the last is 0. For 3000: interest
    // 60, total 3060, regular 300, first 3060 − 2700 = 360.
    const auto addLoan = [&](int member, int day, double amount, double taken, const QString& status, const QString& form) {
        const double interest = roundMoney(roundMoney(amount + taken) * 2.0 * 0.01);
        const double total = roundMoney(amount + taken + interest);
        const double regular = std::floor((amount + taken) / 10);
        exec(db,
             QStringLiteral("INSERT INTO %1 (IdentyfikatorPracownika, DataPozyczki, KwotaSaldaStarego, KwotaPozyczki, "
                            "ProcentOdsetek, IloscRat, RataPierwsza, KolejnaRata, OstatniaRata, Status, KtoZmienil, Forma) "
                            "VALUES (?, ?, ?, ?, 2, 10, ?, ?, 0, ?, 2, ?)")
                 .arg(loans),
             {member, month.addDays(day - 1), taken, amount, roundMoney(total - 9 * regular), regular, status,
              form.isEmpty() ? QVariant() : QVariant(form)});
        return lastId(db);
    };
    // Members at positions 1, 3 and 5; QList::value gives 0 past the end. Position 3 is one the
    // account loop skipped, so this loan goes to a member without an account.
    addLoan(ids.value(1), 3, 3000.00, 0, QString(), QString());
    addLoan(ids.value(3), 5, 1500.00, 0, QString(), QStringLiteral("R")); // a member without an account
    addLoan(ids.value(5), 8, 2500.00, 0, QString(), QStringLiteral("R"));

    // The supplementary loan: the first unpaid loan's balance is taken into a new one and the old
    // loan is closed by the repayment that takes it over.
    store::Statement unpaid = db.prepare(
        QStringLiteral("SELECT p.Identyfikator, p.IdentyfikatorPracownika, p.KwotaPozyczki, p.KwotaSaldaStarego, "
                       "p.ProcentOdsetek, (SELECT total(r.Kwota) FROM %1 r WHERE r.IdentyfikatorPozyczki = p.Identyfikator) "
                       "FROM %2 p ORDER BY p.Identyfikator")
            .arg(repayments, loans));
    // Loans are read in identifier order; the first whose loanFigures balance is at least 100 is
    // taken over.
    while (unpaid.step()) {
        const LoanFigures f = loanFigures(unpaid.real(2), unpaid.real(3), unpaid.real(4), unpaid.real(5));
        if (f.saldo < 100)
            continue;
        const qint64 old = unpaid.int64(0);
        const int member = int(unpaid.int64(1));
        const double balance = roundMoney(f.saldo);
        // The select is reset before the inserts write to the same tables.
        unpaid.reset();
        const QDate date = month.addDays(9);
        // The new loan and the take-over repayment share the 10th of the month, and the repayment
        // is the old loan's whole rounded balance.
        addLoan(member, 10, 2000.00, balance, QStringLiteral("U"), QStringLiteral("R"));
        exec(db,
             QStringLiteral("INSERT INTO %1 (IdentyfikatorPozyczki, DataOperacji, NrDokumentu, Kwota, Operacja, Status, "
                            "Forma, KtoZmienil) VALUES (?, ?, 'Włączono do Uzupełn.', ?, '30', 'U', '*', 2)")
                 .arg(repayments),
             {old, date, balance});
        break;
    }

    // A 600.00 refund by transfer ('R') to the member at position 6, on the 12th.
    exec(db,
         QStringLiteral("INSERT INTO %1 (IdentyfikatorPracownika, DataOperacji, Operacja, NrDokumentu, Kwota, Status, "
                        "KtoZmienil, Forma) VALUES (?, ?, '50', 'Zwrot wkładów', 600.00, '', 2, 'R')")
             .arg(contributions),
         {ids.value(6), month.addDays(11)});
    tx.commit();
    // Recorded as a write once the commit has gone through.
    db.noteWrite();
}

} // namespace kzp::demo
