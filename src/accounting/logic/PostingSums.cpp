#include "accounting/logic/PostingSums.h"

#include "data/TDM.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp {

int PostingSums::formSlot(const QString& form)
{
    if (form == QStringLiteral("K"))
        return 1;
    if (form == QStringLiteral("R"))
        return 2;
    if (form == QStringLiteral("L"))
        return 3;
    if (form == QStringLiteral("P"))
        return 4;
    return 0;
}

const PostingSums::Kind* PostingSums::kindOf(const QString& operation) const
{
    if (operation == QStringLiteral("10"))
        return &entryFees;
    if (operation == QStringLiteral("20"))
        return &contributions;
    if (operation == QStringLiteral("50"))
        return &refunds;
    if (operation == QStringLiteral("30"))
        return &installments;
    return nullptr;
}

namespace {

store::Statement periodQuery(TDM& dm, const QString& sql, const store::TableRef& table, const QDate& first,
                             const QDate& last)
{
    store::Statement q = dm.database().prepare(sql.arg(store::Tables(dm.database()).qualified(table)));
    q.bindText(1, first.toString(Qt::ISODate));
    q.bindText(2, last.toString(Qt::ISODate));
    return q;
}

} // namespace

PostingSums PostingSums::read(TDM& dm, const QDate& first, const QDate& last)
{
    PostingSums sums;
    store::Statement loans = periodQuery(
        dm, QStringLiteral("SELECT total(\"KwotaPozyczki\") FROM %1 WHERE \"DataPozyczki\" BETWEEN ?1 AND ?2"),
        dm.TPozyczkiRob.table(), first, last);
    if (loans.step())
        sums.loans = loans.real(0);

    store::Statement contributions = periodQuery(
        dm,
        QStringLiteral("SELECT \"Operacja\", \"Forma\", total(\"Kwota\") FROM %1 "
                       "WHERE \"DataOperacji\" BETWEEN ?1 AND ?2 AND \"Operacja\" IN ('10', '20', '50') "
                       "GROUP BY \"Operacja\", \"Forma\""),
        dm.TWplatyRob.table(), first, last);
    while (contributions.step()) {
        Kind* kind = const_cast<Kind*>(sums.kindOf(contributions.text(0)));
        if (kind)
            kind->add(contributions.text(1), contributions.real(2));
    }

    // The repayment of form "*" closes a loan taken into a supplementary loan: its balance moves into
    // the new loan and no money changes hands, so it is no installment repaid. The new loan is
    // posted at its own amount, what the member receives.
    store::Statement installments = periodQuery(
        dm,
        QStringLiteral("SELECT \"Forma\", total(\"Kwota\") FROM %1 "
                       "WHERE \"DataOperacji\" BETWEEN ?1 AND ?2 AND \"Operacja\" = '30' "
                       "AND coalesce(\"Forma\", '') <> '*' GROUP BY \"Forma\""),
        dm.TRatyRob.table(), first, last);
    while (installments.step())
        sums.installments.add(installments.text(0), installments.real(1));
    return sums;
}

} // namespace kzp
