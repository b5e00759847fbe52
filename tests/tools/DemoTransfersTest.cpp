// The demo's accounts and the month's payouts by transfer, as a newcomer sees them in "Przelewy".
#include "tools/DemoData.h"

#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "transfers/logic/PayoutList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kzp;

namespace {

// The check digits worked out apart from the program: the 30-digit number in 128 bits.
bool valid(const QString& digits)
{
    // Only a 26-digit number can pass; any other length is refused before the check sum is built.
    if (digits.size() != 26)
        return false;
    // Thirty decimal digits can be as large as 10^30, which does not fit in 64 bits (about
    // 1.8·10^19). An unsigned 128-bit integer holds up to about 3.4·10^38, so the whole number
    // fits.
    unsigned __int128 n = 0;
    // The first two digits are the check digits and move to the end, after the 24 remaining digits
    // and 2521 for the country letters. For 61109010140000071219812874 this reads
    // 109010140000071219812874, then 2521, then 61.
    for (const QChar c : digits.mid(2) + QStringLiteral("2521") + digits.left(2))
        n = n * 10 + unsigned(c.unicode() - '0');
    // A correct number leaves remainder 1 when divided by 97, as the IBAN check requires.
    return n % 97 == 1;
}

} // namespace

TEST(DemoTransfers, AccountsAreValidAndTheMonthHasPayoutsToSend)
{
    QTemporaryDir dir;
    demo::makeDemoWorkingDirectory(dir.path(), QDate(2026, 12, 11));
    store::Database db;
    db.open(dir.path());
    const store::Tables tables(db);

    // Counts accounts across the shared table and the member tables of both funds. Only NULL
    // counts as having no account. An empty text would go to valid() and fail there.
    int withAccount = 0, without = 0;
    for (const QString& table : {tables.qualified({dir.path(), table::Kasy}),
                                 tables.qualified({fundFolderPath(dir.path(), 1), table::Czlonkowie}),
                                 tables.qualified({fundFolderPath(dir.path(), 2), table::Czlonkowie})}) {
        store::Statement q = db.prepare(QStringLiteral("SELECT NrRachunku FROM %1").arg(table));
        while (q.step()) {
            // A row with no account has nothing to check and counts toward `without`.
            if (q.isNull(0)) {
                ++without;
                continue;
            }
            ++withAccount;
            EXPECT_TRUE(valid(q.text(0))) << q.text(0).toStdString();
        }
    }
    // The demo must hold both kinds: more than 20 accounts, and more than 3 rows without one.
    EXPECT_GT(withAccount, 20);
    EXPECT_GT(without, 3);

    const QList<Payout> month =
        PayoutList(db, fundFolderPath(dir.path(), 1)).between(QDate(2026, 12, 1), QDate(2026, 12, 31), false);
    int loans = 0, refunds = 0, noAccount = 0;
    for (const Payout& p : month) {
        (p.kind == Payout::Kind::Loan ? loans : refunds) += 1;
        noAccount += p.hasAccount() ? 0 : 1;
    }
    EXPECT_EQ(loans, 4);
    EXPECT_EQ(refunds, 1);
    EXPECT_EQ(noAccount, 1);
    // The supplementary loan pays the 2000.00 lent, not the balance it took over.
    store::Statement u = db.prepare(QStringLiteral("SELECT Identyfikator, KwotaSaldaStarego FROM %1 WHERE Status = 'U' AND DataPozyczki >= '2026-12-01'")
                                        .arg(tables.qualified({fundFolderPath(dir.path(), 1), table::Pozyczki})));
    ASSERT_TRUE(u.step());
    // The balance taken over is above 100, so an amount of 2000.00 shows the payout is the sum
    // lent and not that balance.
    EXPECT_GT(u.real(1), 100);
    bool found = false;
    for (const Payout& p : month) {
        if (p.id == u.int64(0) && p.kind == Payout::Kind::Loan) {
            EXPECT_DOUBLE_EQ(p.amount, 2000.00);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}
