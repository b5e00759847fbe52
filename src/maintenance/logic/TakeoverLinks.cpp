/*
 * Checks each row's references against the keys of rows already carried over, so a row is refused
 * when it points at a member, loan, document or account that is not there. check is meant to be
 * called for a row before it is written and accepted after it is. startFund is called before each
 * fund's tables: it clears members, loans and documents but keeps accounts, which stay valid for
 * every fund. The order of tables matters, since keys are known only once their table has gone
 * through accepted.
 */
#include "maintenance/logic/TakeoverLinks.h"

namespace kzp {

// The field's position comes from the table's structure. A field missing from the structure, or a
// row shorter than it, gives an invalid QVariant, which the callers' toLongLong turns into 0.
QVariant valueOf(const TakeoverTable& table, const QVariantList& values, const QString& field)
{
    const int i = table.structure.indexOf(field);
    return i < 0 || i >= values.size() ? QVariant() : values[i];
}

void TakeoverLinks::startFund()
{
    m_members.clear();
    m_loans.clear();
    m_documents.clear();
}

QString TakeoverLinks::check(const TakeoverTable& table, const QVariantList& values) const
{
    // Every identifier is read as a 64-bit number, so a blank or non-numeric value is checked as
    // key 0.
    const auto id = [&](const QString& field) { return valueOf(table, values, field).toLongLong(); };
    const auto member = [&](const QString& field, const QString& what) {
        const qint64 m = id(field);
        return m_members.contains(m) ? QString()
                                     : QStringLiteral("%1 członka, którego nie ma w CZLONKOWIE.DB (%2 = %3)")
                                           .arg(what, field)
                                           .arg(m);
    };
    switch (table.kind) {
    case TakeoverKind::Loans: {
        if (QString r = member(QStringLiteral("IdentyfikatorPracownika"), QStringLiteral("pożyczka")); !r.isEmpty())
            return r;
        // A guarantor of 0 means none and passes; any other value must be a member of the fund.
        for (const QString& guarantor : {QStringLiteral("IdZyrant1"), QStringLiteral("IdZyrant2")})
            if (id(guarantor) != 0 && !m_members.contains(id(guarantor)))
                return QStringLiteral("żyrant, którego nie ma w CZLONKOWIE.DB (%1 = %2)").arg(guarantor).arg(id(guarantor));
        return QString();
    }
    case TakeoverKind::Contributions:
        return member(QStringLiteral("IdentyfikatorPracownika"), QStringLiteral("wpłata"));
    case TakeoverKind::Deductions:
        return member(QStringLiteral("IdentyfikatorPracownika"), QStringLiteral("potrącenie"));
    case TakeoverKind::Repayments:
        return m_loans.contains(id(QStringLiteral("IdentyfikatorPozyczki")))
                   ? QString()
                   : QStringLiteral("spłata pożyczki, której nie ma w POZYCZKI.DB (IdentyfikatorPozyczki = %1)")
                         .arg(id(QStringLiteral("IdentyfikatorPozyczki")));
    case TakeoverKind::Entries:
        // Documents are looked up only among those of the entry's own year, so an entry in
        // DokPoz2003 pointing at a document of Dok2004 is refused. value() gives an empty set for
        // a year with no accepted documents.
        if (!m_documents.value(table.year).contains(id(QStringLiteral("IdDokumentu"))))
            return QStringLiteral("pozycja dokumentu, którego nie ma w Dok%1.DB (IdDokumentu = %2)")
                .arg(table.year)
                .arg(id(QStringLiteral("IdDokumentu")));
        if (!m_accounts.contains(id(QStringLiteral("IdKonta"))))
            return QStringLiteral("konto, którego nie ma w Konta.DB (IdKonta = %1)").arg(id(QStringLiteral("IdKonta")));
        return QString();
    case TakeoverKind::AccountMap:
        return m_accounts.contains(id(QStringLiteral("Id_Konta")))
                   ? QString()
                   : QStringLiteral("konto, którego nie ma w Konta.DB (Id_Konta = %1)").arg(id(QStringLiteral("Id_Konta")));
    default:
        return QString();
    }
}

void TakeoverLinks::accepted(const TakeoverTable& table, const QVariantList& values)
{
    switch (table.kind) {
    case TakeoverKind::Accounts:
        m_accounts.insert(valueOf(table, values, QStringLiteral("Id")).toLongLong());
        break;
    case TakeoverKind::Members:
        m_members.insert(valueOf(table, values, QStringLiteral("IdentyfikatorPracownika")).toLongLong());
        break;
    case TakeoverKind::Loans:
        m_loans.insert(valueOf(table, values, QStringLiteral("Identyfikator")).toLongLong());
        break;
    case TakeoverKind::Documents:
        m_documents[table.year].insert(valueOf(table, values, QStringLiteral("ID")).toLongLong());
        break;
    default:
        break;
    }
}

} // namespace kzp
