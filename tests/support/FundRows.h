#pragma once

#include "store/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kzp::test {

// A member (Czlonkowie); an invalid date leaves its column empty.
struct MemberRow {
    QString surname{};
    QString name = QStringLiteral("Jan");
    int number = 0;    // NrPracownika
    QDate left{};      // DataWypisuZKasy
    int department = 1;
    QDate joined = QDate(2002, 1, 1);
    bool own = true;   // PracownikWlasny
    QVariantMap more{}; // any other columns
};

// A loan (Pozyczki).
struct LoanRow {
    int member = 0;
    QDate date = QDate(2003, 1, 15);
    double amount = 1000;
    double oldBalance = 0; // KwotaSaldaStarego
    double percent = 0;
    int installments = 10;
    QVariantMap more{}; // any other columns: the installments' amounts, guarantors, status
};

// A contribution (Wplaty) or a repayment (Raty, operation "30" unless given); an invalid date
// leaves DataOperacji empty, an invalid document leaves NrDokumentu out.
struct PaymentRow {
    int owner = 0; // the member, or the loan of a repayment
    QString operation{};
    double amount = 0;
    QDate date{};
    QString status = QStringLiteral("P");
    QString form = QStringLiteral("L");
    QVariant document{};
};

// Rows written straight into one fund's tables, past every rule, and read back with SQL. The cursors
// over them are not told: read them again afterwards.
class FundRows {
public:
    FundRows(store::Database& db, QString folder) : m_db(db), m_folder(std::move(folder)) {}

    // Answers the new row's rowid.
    qint64 insert(const QString& table, const QVariantMap& values) const;
    // The columns of the table's rows matching the SQL condition, in storing order.
    QList<QVariantList> select(const QString& table, const QStringList& columns, const QString& where = QString()) const;
    qint64 count(const QString& table, const QString& where = QString()) const;

    int addMember(const MemberRow& member) const;
    int addLoan(const LoanRow& loan) const;
    int addContribution(const PaymentRow& payment) const;
    int addRepayment(const PaymentRow& payment) const;

private:
    QString whereClause(const QString& where) const;

    store::Database& m_db;
    QString m_folder;
};

} // namespace kzp::test
