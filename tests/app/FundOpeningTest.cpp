// Opening the selected fund for the processing date.
#include "AppFixture.h"

#include "data/FundOpening.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>
#include <QFile>

namespace kzp::test {
namespace {

// Fixture for FundOpening: a clerk with active, browse and update rights is registered, and each
// test adds its funds, logs in for a chosen date and selects a fund by Identyfikator before
// opening it.
class FundOpeningTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        addUser(m_clerk);
    }
    // A fresh FundOpening on the shared context for each call; it answers whether the fund was
    // opened, and its messages go to m_dialogs.
    bool openFund() { return FundOpening(*m_ctx).open(); }
    // ASSERT in a void helper returns only from the helper, so a failed locate is reported but the
    // calling test goes on.
    void selectFund(int id) { ASSERT_TRUE(m_dm->TKasy.locate("Identyfikator", {id})); }

    UserSpec m_clerk = clerk("KASJER", {RightActive, RightBrowse, RightUpdate});
};

TEST_F(FundOpeningTest, PointsTheCursorsAtTheFundAndMakesTheYearAndMonthTables)
{
    struct Case {
        DateTriple date;
        QString dok, dokPoz, potr, potrBefore;
    };
    // Each case names the year tables Dok and DokPoz and the deduction tables for the month and
    // the month before. The month has no leading zero, so year 2001 month 3 gives POTR20013, and
    // year 2002 month 1 has month 12 of the year before, POTR200112.
    const Case cases[] = {
        {{2001, 11, 5}, "Dok2001", "DokPoz2001", "POTR200111", "POTR200110"},
        {{2002, 1, 31}, "Dok2002", "DokPoz2002", "POTR20021", "POTR200112"}, // January: December before
        {{2001, 3, 31}, "Dok2001", "DokPoz2001", "POTR20013", "POTR20012"},
    };
    addFund(12, "Kasa dwunasta", false);
    // The cases run in order on one fund, so the third case, year 2001 again, finds the tables the
    // first case made and asks no question.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.potr.toStdString());
        logInAs(m_clerk, c.date);
        selectFund(12);
        // The year question comes only when the year's Dok table is missing, so Yes is queued only
        // then and one or no dialog is expected.
        const bool newYear = !tableExists(fundPath(12), c.dok);
        if (newYear)
            m_dialogs.answer(Dialogs::Yes);
        ASSERT_TRUE(openFund());
        EXPECT_EQ(m_dialogs.shown().size(), newYear ? 1 : 0); // the month tables are made silently
        for (const QString& t : {c.dok, c.dokPoz, c.potr, c.potrBefore})
            EXPECT_TRUE(tableExists(fundPath(12), t)) << t.toStdString();
        EXPECT_EQ(m_dm->TDokumenty.table().name, c.dok);
        EXPECT_EQ(m_dm->TDokPoz.table().name, c.dokPoz);
        EXPECT_EQ(m_dm->TPotr.table().name, c.potr);
        EXPECT_EQ(m_dm->TPotrPoprzedniMc.table().name, c.potrBefore);
        // Every fund cursor must be open and point into the fund's folder.
        for (store::Cursor* cursor : {&m_dm->TCzlonkowie, &m_dm->TPozyczki, &m_dm->TWplaty, &m_dm->TRaty,
                                      &m_dm->TOperKonta, &m_dm->TNumeryDok, &m_dm->TDokumenty, &m_dm->TDokPoz,
                                      &m_dm->TPotr, &m_dm->TPotrPoprzedniMc}) {
            EXPECT_TRUE(cursor->isOpen()) << cursor->name().toStdString();
            EXPECT_EQ(QDir(cursor->table().folder), QDir(fundPath(12))) << cursor->name().toStdString();
        }
        EXPECT_FALSE(m_dm->reportFlag());
        // Opening must leave the process working directory at the test's temporary folder.
        EXPECT_EQ(QDir::current(), QDir(m_dir.path()));
    }
}

// A fund whose tables are all there opens without writing anything, so a fund on a full disk
// or a read-only medium can still be looked at.
TEST_F(FundOpeningTest, AFundWithAllItsTablesOpensWithoutWriting)
{
    addFund(3, "Kasa trzecia", false);
    logInAs(m_clerk, {2003, 5, 31});
    selectFund(3);
    // The first opening makes the year tables, so the second opening has nothing to create.
    m_dialogs.answer(Dialogs::Yes); // the year's documents, made once
    ASSERT_TRUE(openFund());
    m_dialogs.clear();

    m_db.exec("PRAGMA query_only = 1"); // any write fails from here on
    selectFund(3);
    const bool opened = openFund();
    // Writes are allowed again right after, so the rest of the test and the teardown can write.
    m_db.exec("PRAGMA query_only = 0");
    EXPECT_TRUE(opened) << m_dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(m_dm->TCzlonkowie.isOpen());
}

TEST_F(FundOpeningTest, TheYearQuestionNamesTheFileAndNoFailsSilently)
{
    addFund(3, "Kasa", false);
    logInAs(m_clerk, {2004, 6, 15});
    selectFund(3);
    // Answering No refuses the year tables: the opening fails, makes neither the year nor the
    // month table, and the report flag stays raised.
    m_dialogs.answer(Dialogs::No);
    EXPECT_FALSE(openFund());
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    const Dialogs::Message question = m_dialogs.last();
    // The question names the fund folder as Kas plus the fund id and the year file with a .DB
    // suffix: fund 3 and year 2004 give Kas3\Dok2004.DB.
    EXPECT_EQ(question.text,
              "Brak zbioru: Kas3\\Dok2004.DB\n\nCzy zakładasz zbior z Dokumentami księgowymi na Rok 2004");
    EXPECT_EQ(question.caption, "Kontrola");
    EXPECT_EQ(question.icon, Dialogs::Icon::Question);
    EXPECT_EQ(question.buttons, Dialogs::Yes | Dialogs::No);
    EXPECT_FALSE(tableExists(fundPath(3), "Dok2004"));
    EXPECT_FALSE(tableExists(fundPath(3), "POTR20046"));
    EXPECT_TRUE(m_dm->reportFlag()); // stays raised until the next successful opening
}

TEST_F(FundOpeningTest, AMissingFolderOrBaseTableFailsWithItsMessage)
{
    // Fund 5 is added with a fourth argument of false; the missing-folder message below is
    // expected for it.
    addFund(5, "Bez folderu", false, false);
    addFund(6, "Bez rat", false);
    // Both Raty and Wplaty are dropped, yet only WPLATY.DB is reported, so the base tables are
    // checked in a fixed order and the first missing one stops the opening.
    store::Tables(m_db).drop({fundPath(6), table::Raty});
    store::Tables(m_db).drop({fundPath(6), table::Wplaty});
    logInAs(m_clerk, {2003, 5, 31});

    selectFund(5);
    EXPECT_FALSE(openFund());
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, "Brak folderu danej kasy !!!");
    EXPECT_EQ(m_dialogs.last().caption, "Kontrola !!!");
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);

    // The year question comes first, then the first missing base table in the fixed order.
    m_dialogs.clear();
    selectFund(6);
    m_dialogs.answer(Dialogs::Yes);
    EXPECT_FALSE(openFund());
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_EQ(m_dialogs.shown()[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(m_dialogs.last().text, "Brak zbioru : WPLATY.DB !!!");
    EXPECT_EQ(m_dialogs.last().caption, "Kontrola");
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_TRUE(tableExists(fundPath(6), "Dok2003")); // what was done before the failing step stays done
    EXPECT_FALSE(m_dm->TCzlonkowie.isOpen());
    EXPECT_FALSE(m_dm->TWplaty.isOpen());
}

TEST_F(FundOpeningTest, AUserWithoutTheRightsIsRefusedNamingTheFund)
{
    addFund(7, "Kasa Huty", false);
    // Both messages end with the same note; each case names the user and the fund.
    const QString footnote = " !!!\n Uprawnienia nadaje użytkownik z uprawnieniami administratora.";
    struct Case {
        UserSpec user;
        QString message;
    };
    const Case cases[] = {
        {clerk("BYLY", {RightBrowse}),
         "Użytkownikowi: Pani BYLY cofnięto uprawnienia do pracy w\n kasie: Kasa Huty" + footnote},
        {clerk("SLEPY", {RightActive, RightUpdate}),
         "Użytkownik: Pani SLEPY nie ma uprawnienień do przeglądania danych w \nkasie: Kasa Huty" + footnote},
    };
    // All users are added before any login, so the cases differ only in their rights.
    for (const Case& c : cases)
        addUser(c.user);
    for (const Case& c : cases) {
        // BYLY lacks RightActive and gets the withdrawn-rights message; SLEPY lacks RightBrowse
        // and gets the browse message. Neither reaches the year question, so Dok2003 is never
        // made.
        logInAs(c.user, {2003, 5, 31});
        selectFund(7);
        EXPECT_FALSE(openFund());
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.last().text, c.message);
        EXPECT_EQ(m_dialogs.last().caption, "Kontrola użytkowników.");
        EXPECT_FALSE(tableExists(fundPath(7), "Dok2003"));
    }
}

TEST_F(FundOpeningTest, MissingPiecesThatAreOnlyCountersOrEntriesAreMadeSilently)
{
    addFund(8, "Kasa", false);
    // The year tables are made directly and then DokPoz2003 and the NumeryDok table are dropped;
    // Dok2003 stays, so no year question is asked.
    FundTables(m_db).ensureYearTables(fundPath(8), 2003);
    store::Tables(m_db).drop({fundPath(8), "DokPoz2003"});
    store::Tables(m_db).drop({fundPath(8), table::NumeryDok});
    logInAs(m_clerk, {2003, 5, 31});
    selectFund(8);
    EXPECT_TRUE(openFund());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_TRUE(m_dm->TDokPoz.isOpen());
    EXPECT_TRUE(m_dm->TNumeryDok.isOpen());
}

TEST_F(FundOpeningTest, AFundMadeBeforeTheDateIndexesGetsThemWhenOpened)
{
    addFund(8, "Kasa", false);
    // The fund's tables live in their own schema, so the index query and DROP INDEX must be
    // qualified with it.
    const QString schema = m_db.schemaFor(fundPath(8));
    const auto indexes = [&] {
        store::Statement q = m_db.prepare("SELECT name FROM " + schema
                                          + ".sqlite_master WHERE type = 'index' AND sql LIKE '%DataOperacji%'");
        QStringList names;
        while (q.step())
            names << q.text(0);
        names.sort();
        return names;
    };
    const QStringList made = indexes();
    // A new fund already has both date indexes; dropping them leaves the fund as it would be
    // without them.
    ASSERT_EQ(made, (QStringList{"raty__ix2", "wplaty__ix2"}));
    for (const QString& name : made)
        m_db.exec("DROP INDEX " + schema + ".\"" + name + "\"");
    logInAs(m_clerk, {2003, 5, 31});
    selectFund(8);
    m_dialogs.answer(Dialogs::Yes); // the year's documents
    ASSERT_TRUE(openFund());
    // Opening recreates the same two indexes under the same names.
    EXPECT_EQ(indexes(), made);
}

TEST_F(FundOpeningTest, TheHrRegisterIsLookedUpForPayrollFunds)
{
    QDir(m_dir.path()).mkpath("kadry");
    addFund(1, "Z płacami, rejestr obok", true);
    addFund(2, "Z płacami, rejestr w kadry", true, true, "kadry");
    addFund(3, "Z płacami, brak rejestru", true, true, "brak");
    addFund(4, "Bez płac", false, true, "brak");
    // Creates an empty file; the lookup depends only on its presence.
    const auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(QDir(m_dir.path()).filePath("KADRY.DB"));
    touch(QDir(m_dir.path()).filePath("kadry/KADRY.DB"));
    logInAs(m_clerk, {2003, 5, 31});

    struct Case {
        int fund;
        QString expectedPath; // relative to the working directory
        QString caption;      // of the message about a missing register; empty: no message
    };
    const Case cases[] = {
        {1, "KADRY.DB", ""},
        {2, "kadry/KADRY.DB", ""},
        {3, "kadry/KADRY.DB", "brak"}, // the path found before stays
        {4, "kadry/KADRY.DB", ""},     // a fund without payroll does not look
    };
    // The cases run in order and share m_session, so a fund whose lookup finds nothing keeps the
    // path set for the fund before it: fund 3 keeps kadry/KADRY.DB from fund 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fund);
        m_dialogs.clear();
        selectFund(c.fund);
        // Every fund is new for year 2003, so each opening asks the year question first.
        m_dialogs.answer(Dialogs::Yes);
        EXPECT_TRUE(openFund());
        EXPECT_EQ(m_session.hrRegisterPath, QDir(m_dir.path()).filePath(c.expectedPath));
        // The missing-register message carries the fund's HR folder name as its caption, so an
        // empty expected caption means no message.
        const int messages = c.caption.isEmpty() ? 0 : 1;
        ASSERT_EQ(m_dialogs.shown().size(), 1 + messages); // the year question, then the register
        if (messages) {
            EXPECT_EQ(m_dialogs.last().text, "Ustaw scieżkę do zbioru KADRY.DB  i ponownie uruchom program !");
            EXPECT_EQ(m_dialogs.last().caption, c.caption);
        }
    }
}

TEST_F(FundOpeningTest, AMissingRegisterIsReportedUnderTheFundsHrFolderInAnyFund)
{
    addFund(4, "Bez płac", false, true, "brak");
    logInAs(m_clerk, {2003, 5, 31});
    selectFund(4);
    // Looked up (as the HR window does) in the working directory, where there is none.
    EXPECT_TRUE(FundOpening(*m_ctx).locateHrRegister().isEmpty());
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, "Ustaw scieżkę do zbioru KADRY.DB  i ponownie uruchom program !");
    EXPECT_EQ(m_dialogs.last().caption, "brak");
}

} // namespace
} // namespace kzp::test
