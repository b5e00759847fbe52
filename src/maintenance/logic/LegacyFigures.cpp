/*
 * Gathers a fund's control figures from the old rows as they are carried over, apart from the
 * program's own computations, and turns them into a named FigureSet. The feeding calls only add to
 * running totals and to per-loan and per-account sums. figures() is called at the end to total the
 * loans and to split each account's year into turnover and closing balance. A document has to be
 * given to document() before its entries, because entry() looks up the document's date and drops
 * any entry whose document it does not know.
 */
#include "maintenance/logic/LegacyFigures.h"

#include "common/MoneyRounding.h"

namespace kzp {

// The first position of a name is kept. Adding the same name again replaces its value but leaves
// order unchanged, so order never holds a name twice.
void FigureSet::add(const QString& name, double value, bool amount)
{
    if (!values.contains(name))
        order.append(name);
    values.insert(name, {value, amount});
}

namespace figure {
QString activeMembers() { return QStringLiteral("Członkowie (aktywni)"); }
QString leftMembers() { return QStringLiteral("Członkowie (wypisani)"); }
QString wklad() { return QStringLiteral("Suma wkładów (Wklad)"); }
QString wpisowe() { return QStringLiteral("Suma wpisowego (Wpisowe)"); }
QString loans() { return QStringLiteral("Liczba pożyczek"); }
QString loanBalances() { return QStringLiteral("Suma sald pożyczek"); }
QString repayments() { return QStringLiteral("Suma spłat"); }
QString turnover(int year, const QString& account, int side)
{
    return QStringLiteral("Rok %1, konto %2: obroty %3").arg(year).arg(account, side == 0 ? "Wn" : "Ma");
}
QString balance(int year, const QString& account, int side)
{
    return QStringLiteral("Rok %1, konto %2: saldo %3").arg(year).arg(account, side == 0 ? "Wn" : "Ma");
}
} // namespace figure

// A symbol of only spaces counts as unknown, the same as an account missing from symbols, so
// account 7 then shows as "Id 7".
QString accountName(qint64 account, const QHash<qint64, QString>& symbols)
{
    const QString symbol = symbols.value(account).trimmed();
    return symbol.isEmpty() ? QStringLiteral("Id %1").arg(account) : symbol;
}

void LegacyFigures::member(bool left)
{
    ++(left ? m_left : m_active);
}

void LegacyFigures::contribution(const QString& operacja, double kwota)
{
    if (operacja == QLatin1String("20") || operacja == QLatin1String("40"))
        m_wklad += kwota;
    else if (operacja == QLatin1String("50"))
        m_wklad -= kwota;
    else if (operacja == QLatin1String("10"))
        m_wpisowe += kwota;
}

// A second call for the same id overwrites principal and interest but keeps the repayments already
// summed. Example: amount 1000, old balance 200 and 5 percent give principal 1200 and interest
// 60.00.
void LegacyFigures::loan(qint64 id, double kwota, double saldoStare, double procent)
{
    Loan& l = m_loans[id];
    l.principal = kwota + saldoStare;
    l.interest = roundMoney(l.principal * procent / 100.0, 2);
}

void LegacyFigures::repayment(qint64 loanId, double kwota)
{
    m_repaid += kwota;
    m_loans[loanId].repaid += kwota;
}

void LegacyFigures::document(int year, qint64 id, const QDate& date, bool openingBalance)
{
    m_documents[year].insert(id, {date, openingBalance});
}

// An entry whose document is unknown for that year gets an invalid default date and is skipped, as
// is one dated after 31 December. Entries dated before 1 January, or in an opening-balance
// document dated exactly 1 January, go to the earlier sums; the rest are the year's turnover.
void LegacyFigures::entry(int year, qint64 documentId, qint64 account, double wn, double ma)
{
    const Document doc = m_documents.value(year).value(documentId);
    const QDate first(year, 1, 1), last(year, 12, 31);
    if (!doc.date.isValid() || doc.date > last)
        return;
    Sums& s = m_accounts[year][account];
    if (doc.date < first || (doc.openingBalance && doc.date == first)) {
        s.earlierWn += wn;
        s.earlierMa += ma;
    } else {
        s.turnoverWn += wn;
        s.turnoverMa += ma;
    }
}

FigureSet LegacyFigures::figures(const QHash<qint64, QString>& symbols) const
{
    FigureSet set;
    set.add(figure::activeMembers(), double(m_active), false);
    set.add(figure::leftMembers(), double(m_left), false);
    set.add(figure::wklad(), m_wklad, true);
    set.add(figure::wpisowe(), m_wpisowe, true);
    double balances = 0;
    for (const Loan& l : m_loans)
        balances += l.principal + l.interest - l.repaid;
    set.add(figure::loans(), double(m_loans.size()), false);
    set.add(figure::loanBalances(), balances, true);
    set.add(figure::repayments(), m_repaid, true);
    for (auto year = m_accounts.begin(); year != m_accounts.end(); ++year)
        for (auto a = year->begin(); a != year->end(); ++a) {
            const QString name = accountName(a.key(), symbols);
            // The year's opening: the larger side of what came before keeps the difference.
            const double opening = a->earlierWn - a->earlierMa;
            // Example: earlier Wn 500 and Ma 200, turnover Wn 100 and Ma 600 give opening 300 and
            // closing -200, shown as Wn 0 and Ma 200. A closing that rounds to zero at the grosz
            // shows as 0 on both sides.
            const double closing = opening + a->turnoverWn - a->turnoverMa;
            const bool nothing = roundMoney(closing, 2) == 0;
            set.add(figure::turnover(year.key(), name, 0), a->turnoverWn, true);
            set.add(figure::turnover(year.key(), name, 1), a->turnoverMa, true);
            set.add(figure::balance(year.key(), name, 0), nothing || closing < 0 ? 0.0 : closing, true);
            set.add(figure::balance(year.key(), name, 1), nothing || closing > 0 ? 0.0 : -closing, true);
        }
    return set;
}

} // namespace kzp
