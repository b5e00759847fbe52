/*
 * Adds two cases to fund 1's last month, in one transaction, for the member statements. First it
 * looks for the oldest loan whose member has taken none since the start of last month and which
 * still has a balance. That loan is closed by a transfer repayment, and a supplementary loan is
 * taken that carries the balance over. Then the newest member without loans who has not left gets
 * his net contributions refunded and leaves on the 15th.
 */
#include "tools/DemoStatements.h"

#include "common/MoneyRounding.h"
#include "data/MemberLeaving.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QVariantList>

namespace kzp::demo {

namespace {

// Binds the values to placeholders 1, 2, … in list order, runs the statement and records the
// write.
void exec(store::Database& db, const QString& sql, const QVariantList& values)
{
    store::Statement q = db.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
    q.exec();
    db.noteWrite();
}

} // namespace

void addStatementExamples(store::Database& db, const QString& workDir, const QDate& today)
{
    const QString folder = fundFolderPath(db.workDir(), 1);
    const store::Tables tables(db);
    const QString loans = tables.qualified({folder, table::Pozyczki});
    const QString repayments = tables.qualified({folder, table::Raty});
    const QString contributions = tables.qualified({folder, table::Wplaty});
    const QString members = tables.qualified({folder, table::Czlonkowie});
    // The first day of last month; adding 14 days gives its 15th.
    const QDate monthStart = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate middle = monthStart.addDays(14);
    store::Transaction tx(db);

    // The first loan still being repaid, of a member who took no loan last month.
    store::Statement open = db.prepare(
        QString("SELECT p.\"Identyfikator\", p.\"IdentyfikatorPracownika\", "
                " p.\"KwotaPozyczki\" + coalesce(p.\"KwotaSaldaStarego\", 0), coalesce(p.\"ProcentOdsetek\", 0), "
                " (SELECT total(r.\"Kwota\") FROM %2 r WHERE r.\"IdentyfikatorPozyczki\" = p.\"Identyfikator\") "
                "FROM %1 p WHERE p.\"DataPozyczki\" < ?1 AND NOT EXISTS (SELECT 1 FROM %1 q "
                " WHERE q.\"IdentyfikatorPracownika\" = p.\"IdentyfikatorPracownika\" AND q.\"DataPozyczki\" >= ?1) "
                "ORDER BY p.rowid")
            .arg(loans, repayments));
    open.bind(1, monthStart);
    while (open.step()) {
        const double principal = open.real(2);
        // The balance is principal plus interest, rounded to grosze, less everything repaid.
        // Principal 2000 at 5% with 1500 repaid leaves 2000 + 100 − 1500 = 600.
        const double remaining = roundMoney(principal + roundMoney(principal * open.real(3) * 0.01, 2) - open.real(4), 2);
        // Loans already repaid (under one grosz left) are passed over.
        if (remaining < 0.01)
            continue;
        const int loan = int(open.int64(0));
        const int member = int(open.int64(1));
        // The select is reset before the same tables are written.
        open.reset();
        // A transfer repayment of operation '30' for the whole balance on the 15th, with document
        // UZUP/ followed by the month number.
        exec(db,
             QString("INSERT INTO %1 (\"IdentyfikatorPozyczki\", \"Operacja\", \"Kwota\", \"DataOperacji\", "
                     "\"Status\", \"Forma\", \"NrDokumentu\", \"KtoZmienil\") VALUES (?, '30', ?, ?, 'U', '-', ?, 1)")
                 .arg(repayments),
             {loan, remaining, middle, QStringLiteral("UZUP/%1").arg(middle.month())});
        const double amount = 3000;
        // 3000 plus the balance, plus 5% interest, over 20 installments. With 600 carried: 3600 +
        // 180 = 3780, installment 189, last 3780 − 19·189 = 189.
        const double total = amount + remaining + roundMoney((amount + remaining) * 0.05, 2);
        const double installment = roundMoney(total / 20, 2);
        exec(db,
             QString("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"DataPozyczki\", \"KwotaPozyczki\", "
                     "\"KwotaSaldaStarego\", \"ProcentOdsetek\", \"IloscRat\", \"RataPierwsza\", \"KolejnaRata\", "
                     "\"OstatniaRata\", \"Status\", \"Forma\", \"KtoZmienil\") VALUES (?, ?, ?, ?, 5, 20, ?, ?, ?, 'U', 'L', 1)")
                 .arg(loans),
             {member, middle, amount, remaining, installment, installment, roundMoney(total - 19 * installment, 2)});
        // Only the first loan that qualifies is taken over.
        break;
    }

    // A member without loans takes his contributions back and leaves in the middle of the month.
    store::Statement leaver = db.prepare(
        QString("SELECT m.\"IdentyfikatorPracownika\", (SELECT total(CASE WHEN w.\"Operacja\" IN ('20', '40') "
                " THEN w.\"Kwota\" WHEN w.\"Operacja\" = '50' THEN -w.\"Kwota\" END) FROM %2 w "
                " WHERE w.\"IdentyfikatorPracownika\" = m.\"IdentyfikatorPracownika\") "
                "FROM %1 m WHERE %4 AND NOT EXISTS (SELECT 1 FROM %3 p "
                " WHERE p.\"IdentyfikatorPracownika\" = m.\"IdentyfikatorPracownika\") ORDER BY m.rowid DESC LIMIT 1")
            .arg(members, contributions, loans, leaving::notLeftSql(QStringLiteral("m.\"DataWypisuZKasy\""))));
    // The balance adds operations '20' and '40' and subtracts '50'. total() yields 0 for a member
    // with no rows.
    if (leaver.step()) {
        const int member = int(leaver.int64(0));
        const double balance = roundMoney(leaver.real(1), 2);
        leaver.reset();
        // The refund is written only for a positive balance; the member is marked as leaving
        // either way.
        if (balance > 0.005)
            exec(db,
                 QString("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"Operacja\", \"Kwota\", \"DataOperacji\", "
                         "\"Status\", \"Forma\", \"NrDokumentu\", \"KtoZmienil\") VALUES (?, '50', ?, ?, '', 'K', ?, 1)")
                     .arg(contributions),
                 {member, balance, middle, QStringLiteral("KW/%1").arg(middle.month())});
        // The leaving date is the same 15th as the refund.
        exec(db, QString("UPDATE %1 SET \"DataWypisuZKasy\" = ? WHERE \"IdentyfikatorPracownika\" = ?").arg(members),
             {middle, member});
    }
    tx.commit();
}

} // namespace kzp::demo
