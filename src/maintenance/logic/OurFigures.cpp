/*
 * Recomputes a fund's control figures from the new database through the program's own code, so
 * that they can be compared name by name with those gathered from the old rows. Account symbols
 * are read first so that account names come out the same as on the other side. Members and loans
 * are then summed through Balances, repayments through one SQL total, and each year's accounts
 * through AccountTurnover after the data module is pointed at that year.
 */
#include "maintenance/logic/OurFigures.h"

#include "accounting/logic/AccountTurnover.h"
#include "data/Balances.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Tables.h"

namespace kzp {

FigureSet ourFigures(store::Database& db, const QString& fundFolder, const QList<int>& years, Dialogs& dialogs)
{
    const store::Tables tables(db);
    QHash<qint64, QString> symbols;
    for (store::Statement q = db.prepare(QStringLiteral("SELECT Id, SymbolKonta FROM %1")
                                             .arg(tables.qualified({db.workDir(), table::Konta})));
         q.step();)
        symbols.insert(q.int64(0), q.text(1));

    TDM dm(db);
    Session session;
    // The data module is pointed at the fund before Balances is built on it; with no years given,
    // year 2000 and month 12 are used.
    dm.pointAtFund(fundFolder, years.isEmpty() ? 2000 : years.first(), 12);
    Balances balances(dm, session);

    FigureSet set;
    qint64 active = 0, left = 0;
    double wklad = 0, wpisowe = 0;
    for (store::Statement q = db.prepare(QStringLiteral("SELECT IdentyfikatorPracownika, DataWypisuZKasy FROM %1")
                                             .arg(tables.qualified({fundFolder, table::Czlonkowie})));
         q.step();) {
        // A member with no leaving date counts as active, any other as left.
        ++(q.isNull(1) ? active : left);
        const MemberSums sums = balances.memberSums(int(q.int64(0)));
        wklad += sums.wklad;
        wpisowe += sums.wpisowe;
    }
    set.add(figure::activeMembers(), double(active), false);
    set.add(figure::leftMembers(), double(left), false);
    set.add(figure::wklad(), wklad, true);
    set.add(figure::wpisowe(), wpisowe, true);

    qint64 loans = 0;
    double saldo = 0;
    for (store::Statement q = db.prepare(
             QStringLiteral("SELECT Identyfikator, KwotaPozyczki, KwotaSaldaStarego, ProcentOdsetek FROM %1")
                 .arg(tables.qualified({fundFolder, table::Pozyczki})));
         q.step();) {
        ++loans;
        // Only each loan's saldo is kept, with the repayments taken from Balances by the loan's
        // id.
        saldo += loanFigures(q.real(1), q.real(2), q.real(3), balances.repaidOnLoan(int(q.int64(0)))).saldo;
    }
    set.add(figure::loans(), double(loans), false);
    set.add(figure::loanBalances(), saldo, true);
    store::Statement repaid =
        db.prepare(QStringLiteral("SELECT total(Kwota) FROM %1").arg(tables.qualified({fundFolder, table::Raty})));
    // SQLite's total() gives 0.0 rather than NULL over no rows, so a fund without repayments still
    // yields one row reading 0.
    repaid.step();
    set.add(figure::repayments(), repaid.real(0), true);

    for (int year : years) {
        dm.pointAtFund(fundFolder, year, 12);
        AccountTurnover turnover(dm, dialogs);
        const auto all = turnover.computeAll(QDate(year, 1, 1), QDate(year, 12, 31));
        QList<qint64> accounts;
        for (const auto& [account, figures] : all)
            accounts.append(account);
        // Account ids are sorted so that each year's accounts are added in ascending order, as the
        // legacy side's ordered map adds them.
        std::sort(accounts.begin(), accounts.end());
        for (qint64 account : accounts) {
            const TurnoverFigures& f = all.at(int(account));
            const QString name = accountName(account, symbols);
            set.add(figure::turnover(year, name, 0), f.turnover.wn, true);
            set.add(figure::turnover(year, name, 1), f.turnover.ma, true);
            set.add(figure::balance(year, name, 0), f.closing.wn, true);
            set.add(figure::balance(year, name, 1), f.closing.ma, true);
        }
    }
    return set;
}

} // namespace kzp
