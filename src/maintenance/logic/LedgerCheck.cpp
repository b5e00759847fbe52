/*
 * Checks a fund's loans and references. Each loan's balance is recomputed through loanFigures,
 * using what Balances reports repaid, and is compared with the loan's total less the repayments
 * summed straight from the rows. Repayments, loans and contributions that point at missing loans
 * or members are reported. checkAmount formats every amount as złoty with a decimal comma.
 */
#include "maintenance/logic/LedgerCheck.h"

#include "data/Balances.h"
#include "data/Session.h"
#include "data/TableNames.h"
#include "maintenance/logic/CheckedFund.h"
#include "store/Statement.h"
#include "store/Database.h"

#include <QHash>
#include <cmath>

namespace kzp {

namespace {

using Rule = CheckFinding::Rule;

// Half a grosz: two figures of the same loan that differ by less are the same amount.
constexpr double Tolerance = 0.005;

// Repaid per loan, summed from the rows themselves (the table read past its indexes).
QHash<qint64, double> repaidPerLoan(const CheckedFund& fund)
{
    // NOT INDEXED forces a scan of the table, so the sums come from the rows rather than from any
    // index.
    QHash<qint64, double> repaid;
    store::Statement q = fund.db.prepare(QStringLiteral("SELECT \"IdentyfikatorPozyczki\", \"Kwota\" FROM %1 NOT INDEXED")
                                             .arg(fund.qualified(table::Raty)));
    while (q.step())
        repaid[q.int64(0)] += q.real(1);
    return repaid;
}

void checkLoanBalances(const CheckedFund& fund)
{
    const QHash<qint64, double> repaid = repaidPerLoan(fund);
    const Session noUser;
    Balances balances(fund.dm, noUser);
    store::Statement loans = fund.db.prepare(
        QStringLiteral("SELECT \"Identyfikator\", coalesce(\"KwotaPozyczki\", 0), coalesce(\"KwotaSaldaStarego\", 0), "
                       "coalesce(\"ProcentOdsetek\", 0) FROM %1 ORDER BY \"Identyfikator\"")
            .arg(fund.qualified(table::Pozyczki)));
    while (loans.step()) {
        const qint64 id = loans.int64(0);
        const double lent = loans.real(1), old = loans.real(2), percent = loans.real(3);
        // The program's figures use the repaid amount from Balances, while the expected balance
        // uses the rows. For example, a total of 1000 with rows summing to 300 expects 700: a
        // balance of 700.004 passes, and 699.99 is reported as "should be 700,00".
        const LoanFigures program = loanFigures(lent, old, percent, balances.repaidOnLoan(int(id)));
        const double total = program.razemKwota;
        // A loan with no repayment rows reads as 0 repaid.
        const double paid = repaid.value(id);
        if (std::fabs(program.saldo - (total - paid)) >= Tolerance)
            fund.add(Rule::LoanBalance, table::Pozyczki, id,
                     QStringLiteral("Saldo pożyczki %1 zł nie równa się kwocie razem %2 zł pomniejszonej o spłaty %3 zł "
                                    "(powinno być %4 zł).")
                         .arg(checkAmount(program.saldo), checkAmount(total), checkAmount(paid),
                              checkAmount(total - paid)));
    }
}

// Rows of `table` whose `key` names no row of `master`.
void checkReferences(const CheckedFund& fund, const QString& table, const QString& idField, const QString& key,
                     const QString& master, const QString& masterKey, Rule rule, const QString& text)
{
    // A row is reported when the LEFT JOIN finds no master row for it. A null key finds none
    // either, so it is reported and shown as "(brak)".
    store::Statement q = fund.db.prepare(
        QStringLiteral("SELECT t.\"%1\", t.\"%2\" FROM %3 t LEFT JOIN %4 m ON m.\"%5\" = t.\"%2\" "
                       "WHERE m.\"%5\" IS NULL ORDER BY t.\"%1\"")
            .arg(idField, key, fund.qualified(table), fund.qualified(master), masterKey));
    while (q.step())
        fund.add(rule, table, q.int64(0), text.arg(q.isNull(1) ? QStringLiteral("(brak)") : QString::number(q.int64(1))));
}

} // namespace

QString checkAmount(double amount)
{
    // Adding 0.0 turns a negative zero into positive zero. The decimal point becomes a comma, so
    // 1234.5 gives "1234,50".
    return QString::number(amount + 0.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

void checkLedger(const CheckedFund& fund)
{
    // Findings are added in this order: loan balances, repayments without a loan, loans without a
    // member, contributions without a member.
    checkLoanBalances(fund);
    checkReferences(fund, table::Raty, QStringLiteral("Identyfikator"), QStringLiteral("IdentyfikatorPozyczki"),
                    table::Pozyczki, QStringLiteral("Identyfikator"), Rule::RepaymentWithoutLoan,
                    QStringLiteral("Spłata należy do pożyczki %1, której nie ma w kasie."));
    checkReferences(fund, table::Pozyczki, QStringLiteral("Identyfikator"), QStringLiteral("IdentyfikatorPracownika"),
                    table::Czlonkowie, QStringLiteral("IdentyfikatorPracownika"), Rule::WithoutMember,
                    QStringLiteral("Pożyczka należy do członka %1, którego nie ma w kasie."));
    checkReferences(fund, table::Wplaty, QStringLiteral("Identyfikator"), QStringLiteral("IdentyfikatorPracownika"),
                    table::Czlonkowie, QStringLiteral("IdentyfikatorPracownika"), Rule::WithoutMember,
                    QStringLiteral("Wpłata należy do członka %1, którego nie ma w kasie."));
}

} // namespace kzp
