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

// The rows of a source dated from `first` to `last`, each with its month (year * 100 + month) first.
// A period of many months reads the table straight through, most of its rows being wanted; a short
// one goes by the date index.
store::Statement periodRows(TDM& dm, const QString& columns, const store::TableRef& table, const QString& dateField,
                            const QString& condition, const QDate& first, const QDate& last)
{
    const bool longPeriod = first.daysTo(last) > 62;
    const QString month = QStringLiteral("(CAST(substr(\"%1\", 1, 4) AS INTEGER) * 100 + "
                                         "CAST(substr(\"%1\", 6, 2) AS INTEGER))")
                              .arg(dateField);
    store::Statement q = dm.database().prepare(
        QStringLiteral("SELECT %1, %2 FROM %3%4 WHERE \"%5\" BETWEEN ?1 AND ?2%6")
            .arg(month, columns, store::Tables(dm.database()).qualified(table),
                 longPeriod ? QStringLiteral(" NOT INDEXED") : QString(), dateField,
                 condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition));
    q.bindText(1, first.toString(Qt::ISODate));
    q.bindText(2, last.toString(Qt::ISODate));
    return q;
}

// The sums of the period, by month when asked, otherwise all under 0.
QHash<int, PostingSums> readRows(TDM& dm, const QDate& first, const QDate& last, bool byMonth)
{
    QHash<int, PostingSums> sums;
    const auto key = [byMonth](const store::Statement& q) { return byMonth ? int(q.int64(0)) : 0; };

    store::Statement loans = periodRows(dm, QStringLiteral("\"KwotaPozyczki\""), dm.TPozyczkiRob.table(),
                                        QStringLiteral("DataPozyczki"), QString(), first, last);
    while (loans.step())
        sums[key(loans)].loans += loans.real(1);

    store::Statement contributions =
        periodRows(dm, QStringLiteral("\"Operacja\", \"Forma\", \"Kwota\""), dm.TWplatyRob.table(),
                   QStringLiteral("DataOperacji"), QStringLiteral("\"Operacja\" IN ('10', '20', '50')"), first, last);
    while (contributions.step()) {
        PostingSums& month = sums[key(contributions)];
        auto* kind = const_cast<PostingSums::Kind*>(month.kindOf(contributions.text(1)));
        if (kind)
            kind->add(contributions.text(2), contributions.real(3));
    }

    // The repayment of form "*" closes a loan taken into a supplementary loan: its balance moves into
    // the new loan and no money changes hands, so it is no installment repaid. The new loan is
    // posted at its own amount, what the member receives.
    store::Statement installments = periodRows(
        dm, QStringLiteral("\"Forma\", \"Kwota\""), dm.TRatyRob.table(), QStringLiteral("DataOperacji"),
        QStringLiteral("\"Operacja\" = '30' AND coalesce(\"Forma\", '') <> '*'"), first, last);
    while (installments.step())
        sums[key(installments)].installments.add(installments.text(1), installments.real(2));
    return sums;
}

} // namespace

PostingSums PostingSums::read(TDM& dm, const QDate& first, const QDate& last)
{
    return readRows(dm, first, last, false).value(0);
}

QHash<int, PostingSums> PostingSums::readByMonth(TDM& dm, const QDate& first, const QDate& last)
{
    return readRows(dm, first, last, true);
}

} // namespace kzp
