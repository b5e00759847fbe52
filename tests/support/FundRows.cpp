/*
 * Writes and reads rows in one fund's tables with plain SQL, naming each table through
 * store::Tables, qualified by the fund folder. insert builds an INSERT from a column map. The add
 * helpers turn a row struct into such a map, putting their own columns over those in `more` and
 * making invalid dates null. select and count share whereClause for an optional condition. The
 * cursors over these tables are not told of the writes.
 */
#include "FundRows.h"

#include "data/TableNames.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp::test {

namespace {

QVariant dateOrEmpty(const QDate& date)
{
    // An invalid date becomes a null QVariant, so the column is stored empty.
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

qint64 FundRows::insert(const QString& table, const QVariantMap& values) const
{
    const store::Tables tables(m_db);
    QStringList names, marks;
    // Column names and bound values both walk the same map in key order, so each placeholder lines
    // up with its column.
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << store::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
    }
    store::Statement q = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(tables.qualified({m_folder, table}), names.join(','), marks.join(',')));
    // Statement parameters are counted from 1.
    int i = 1;
    for (const QVariant& v : values)
        q.bind(i++, v);
    q.exec();
    m_db.noteWrite();
    // The rowid of the row just inserted.
    return m_db.lastInsertRowId();
}

QString FundRows::whereClause(const QString& where) const
{
    // An empty condition adds no clause; "Status='P'" becomes "WHERE Status='P'".
    return where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}

QList<QVariantList> FundRows::select(const QString& table, const QStringList& columns, const QString& where) const
{
    const store::Tables tables(m_db);
    QStringList quoted;
    for (const QString& c : columns)
        quoted << store::quoteIdentifier(c);
    // The condition goes into the SQL as written, unquoted; ORDER BY rowid gives the storing
    // order.
    store::Statement q = m_db.prepare(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY rowid")
                                          .arg(quoted.join(','), tables.qualified({m_folder, table}), whereClause(where)));
    QList<QVariantList> result;
    while (q.step()) {
        QVariantList row;
        // The values come in the order of `columns`.
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

qint64 FundRows::count(const QString& table, const QString& where) const
{
    const store::Tables tables(m_db);
    store::Statement q = m_db.prepare(
        QStringLiteral("SELECT count(*) FROM %1 %2").arg(tables.qualified({m_folder, table}), whereClause(where)));
    // count(*) always yields exactly one row, so a single step is enough.
    q.step();
    return q.int64(0);
}

int FundRows::addMember(const MemberRow& m) const
{
    QVariantMap values = m.more;
    // Inserting the map replaces any key also present in `more`, so the struct's own fields win
    // over extra columns of the same name.
    values.insert({{"Nazwisko", m.surname},
                   {"Imie", m.name},
                   {"NrPracownika", m.number},
                   {"PracownikWlasny", m.own},
                   {"IdentyfikatorDzialu", m.department},
                   {"DataWpisuDoKasy", dateOrEmpty(m.joined)},
                   {"DataWypisuZKasy", dateOrEmpty(m.left)}});
    // The rowid is narrowed to int as the row's identifier.
    return int(insert(table::Czlonkowie, values));
}

int FundRows::addLoan(const LoanRow& l) const
{
    QVariantMap values = l.more;
    values.insert({{"IdentyfikatorPracownika", l.member},
                   {"DataPozyczki", dateOrEmpty(l.date)},
                   {"KwotaPozyczki", l.amount},
                   {"KwotaSaldaStarego", l.oldBalance},
                   {"ProcentOdsetek", l.percent},
                   {"IloscRat", l.installments}});
    return int(insert(table::Pozyczki, values));
}

namespace {

QVariantMap paymentValues(const PaymentRow& p, const char* owner, const QString& operation)
{
    // `owner` names the key column: the member for a contribution, the loan for a repayment.
    QVariantMap values{{owner, p.owner},
                       {"Operacja", operation},
                       {"Kwota", p.amount},
                       {"DataOperacji", dateOrEmpty(p.date)},
                       {"Status", p.status},
                       {"Forma", p.form}};
    // An invalid document leaves NrDokumentu out of the INSERT altogether rather than storing
    // null.
    if (p.document.isValid())
        values.insert("NrDokumentu", p.document);
    return values;
}

} // namespace

int FundRows::addContribution(const PaymentRow& p) const
{
    // The operation is passed as given, even when empty.
    return int(insert(table::Wplaty, paymentValues(p, "IdentyfikatorPracownika", p.operation)));
}

int FundRows::addRepayment(const PaymentRow& p) const
{
    // A repayment without an operation is stored as "30".
    return int(insert(table::Raty, paymentValues(p, "IdentyfikatorPozyczki",
                                                 p.operation.isEmpty() ? QStringLiteral("30") : p.operation)));
}

} // namespace kzp::test
