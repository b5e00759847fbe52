// The demo's housing fund shows last month registered as the program registers a month: a clerk
// who registers it again is asked first and ends with one set of the month's rows.
#include "DemoClerk.h"

#include "cycle/logic/LedgerRegistration.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kzp;

namespace {

// The housing fund's ledger rows of November 2026 with status "Z": table, document, count, sum.
QList<QVariantList> registeredNovember(store::Database& db, const QString& folder)
{
    QList<QVariantList> result;
    const store::Tables tables(db);
    for (const QString& table : {QString(table::Wplaty), QString(table::Raty)}) {
        store::Statement q = db.prepare(QStringLiteral("SELECT \"NrDokumentu\", count(*), round(total(\"Kwota\"), 2) FROM %1 "
                                                       "WHERE \"Status\" = 'Z' AND \"DataOperacji\" BETWEEN '2026-11-01' "
                                                       "AND '2026-11-30' GROUP BY 1")
                                            .arg(tables.qualified({folder, table})));
        while (q.step())
            result.append({table, q.text(0), q.int64(1), q.real(2)});
    }
    return result;
}

} // namespace

TEST(DemoRegistration, LastMonthIsRegisteredAndARepeatAsksAndKeepsOneSet)
{
    test::DemoClerk clerk(DateTriple::fromValues(2026, 11, 30));
    QTemporaryDir& dir = clerk.dir;
    store::Database db;
    db.open(dir.path());
    TDM dm(db);
    dm.openSharedCursors();
    ASSERT_TRUE(dm.TKasy.locate("CzyPlace", {false}));
    EXPECT_EQ(dm.TKasy.field("RokImportu").asInt(), 2026);
    EXPECT_EQ(dm.TKasy.field("McImportu").asInt(), 11);
    const QString folder = fundFolderPath(dir.path(), dm.TKasy.field("Identyfikator").asInt());
    const QList<QVariantList> registered = registeredNovember(db, folder);
    ASSERT_EQ(registered.size(), 2);
    for (const QVariantList& r : registered)
        EXPECT_EQ(r[1].toString(), QStringLiteral("Generowane")) << r[0].toString().toStdString();
    // Every deduction of November is registered, none twice.
    const store::Tables tables(db);
    store::Statement potr = db.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE \"Status\" = 'Z'")
                                           .arg(tables.qualified({folder, potrTableName(2026, 11)})));
    ASSERT_TRUE(potr.step());
    EXPECT_EQ(registered[0][2].toLongLong() + registered[1][2].toLongLong(), potr.int64(0));

    test::ScriptedDialogs dialogs;
    RuleContext ctx{dm, clerk.session, dialogs, {}};
    dm.pointAtFund(folder, 2026, 11);
    dm.openFundCursors();
    dialogs.answer(Dialogs::Yes); // register again?
    dialogs.answer(Dialogs::Yes); // register?
    ASSERT_TRUE(LedgerRegistration(ctx).run().done);
    EXPECT_EQ(dialogs.shown().first().text, LedgerRegistration::RepeatQuestion);
    EXPECT_EQ(registeredNovember(db, folder), registered);
}
