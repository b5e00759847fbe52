// The data module on an open fund: details following their masters, the fields it computes or
// looks up itself, and the store's refusal of a second member with the same employee number.
#include "DataFixture.h"

#include "data/FundTables.h"
#include "data/TDM.h"
#include "data/WorkingDirectory.h"
#include "store/StoreError.h"
#include "store/Tables.h"

#include <QDate>

namespace kzp::test {
namespace {

// Tests the TDM data module on an open fund. TDMFund sets up a working directory, fund Kas1 with
// its 2003 and May 2003 tables, and a TDM whose shared cursors are opened before pointAtFund and
// whose fund cursors are opened after it. Its helpers post members and contributions through the
// module's cursors without setting master keys, so each detail row takes its link from whichever
// master row is current. The tests check that details follow their masters, that members are
// listed in surname order without those who left, and that a second member with the same employee
// number is refused. They also check the fields the module computes or looks up, and that path
// fields refuse text longer than the field.
class TDMFund : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // The second argument is the initial administrator password, as
        // StartingAgainChangesNothing shows with a hash that verifies against it.
        WorkingDirectory::initialise(m_db, "x");
        FundTables fund(m_db);
        fund.createFundTables("Kas1");
        fund.ensureYearTables("Kas1", 2003);
        fund.ensureMonthTables("Kas1", 2003, 5);
        // The order matters: pointAtFund gives the fund, year and month before the fund cursors
        // open, so they open on Kas1's 2003 and May tables.
        dm = std::make_unique<TDM>(m_db);
        dm->openSharedCursors();
        dm->pointAtFund("Kas1", 2003, 5);
        dm->openFundCursors();
        dm->setReportFlag(false);
    }

    int addMember(const QString& surname, const QString& name, int employeeNumber)
    {
        store::Cursor& m = dm->TCzlonkowie;
        m.insert();
        m.setValue("Nazwisko", surname);
        m.setValue("Imie", name);
        m.setValue("NrPracownika", employeeNumber);
        // Department 1 is the one the working directory is set up with, so the member's department
        // lookup has a row to find.
        m.setValue("IdentyfikatorDzialu", 1);
        m.post();
        // Read after post, because the identifier is an auto-increment the store assigns only when
        // the row is stored.
        return m.field("IdentyfikatorPracownika").asInt();
    }

    void addContribution(const QString& operation, double amount)
    {
        // No member identifier is set: the row takes it from the member current in TCzlonkowie.
        store::Cursor& w = dm->TWplaty;
        w.insert();
        w.setValue("Operacja", operation);
        w.setValue("Kwota", amount);
        w.setValue("DataOperacji", QDate(2003, 5, 31));
        w.post();
    }

    // Walks the cursor from its first row to eof, so the cursor is left past its last row.
    QList<double> amounts(store::Cursor& c)
    {
        QList<double> result;
        for (c.first(); !c.eof(); c.next())
            result << c.field("Kwota").asFloat();
        return result;
    }

    std::unique_ptr<TDM> dm;
};

TEST(TDMCreated, ReportFlagIsRaisedUntilAFundIsOpened)
{
    QTemporaryDir dir;
    store::Database db;
    db.open(dir.path());
    TDM dm(db);
    EXPECT_TRUE(dm.reportFlag());
    dm.setReportFlag(false);
    EXPECT_FALSE(dm.reportFlag());
}

TEST_F(TDMFund, ContributionsAndLoansFollowTheMember)
{
    const int nowak = addMember("Nowak", "Jan", 11);
    addContribution("10", 50.0);
    addContribution("20", 30.0);
    const int adamski = addMember("Adamski", "Piotr", 12);
    addContribution("20", 35.0);

    // Each new row belongs to the member that was current.
    dm->TWplatyRob.refresh();
    EXPECT_EQ(dm->TWplatyRob.recordCount(), 3);

    // Moving the member cursor changes TWplaty to that member's rows: Nowak's two contributions,
    // then Adamski's one.
    ASSERT_TRUE(dm->TCzlonkowie.locate("IdentyfikatorPracownika", {nowak}));
    EXPECT_EQ(amounts(dm->TWplaty), (QList<double>{50.0, 30.0}));
    ASSERT_TRUE(dm->TCzlonkowie.locate("IdentyfikatorPracownika", {adamski}));
    EXPECT_EQ(amounts(dm->TWplaty), (QList<double>{35.0}));
    dm->TWplaty.first();
    EXPECT_EQ(dm->TWplaty.field("IdentyfikatorPracownika").asInt(), adamski);
    // Looked up from Operacje by the operation code: "20" reads "Składka".
    EXPECT_EQ(dm->TWplaty.field("OpisOperacji1").asString(), "Składka");

    // Loans of the member, and repayments of the current loan.
    dm->TPozyczki.insert();
    dm->TPozyczki.setValue("KwotaPozyczki", 1000.0);
    dm->TPozyczki.setValue("DataPozyczki", QDate(2003, 2, 1));
    dm->TPozyczki.post();
    const int loan = dm->TPozyczki.field("Identyfikator").asInt();
    for (double amount : {384.0, 333.0}) {
        dm->TRaty.insert();
        dm->TRaty.setValue("Kwota", amount);
        dm->TRaty.post();
    }
    EXPECT_EQ(amounts(dm->TRaty), (QList<double>{384.0, 333.0}));
    ASSERT_TRUE(dm->TCzlonkowie.locate("IdentyfikatorPracownika", {nowak}));
    // Nowak has no loans, so both the loans and, through them, the repayments are empty.
    EXPECT_TRUE(dm->TPozyczki.isEmpty());
    EXPECT_TRUE(dm->TRaty.isEmpty());
    ASSERT_TRUE(dm->TCzlonkowie.locate("IdentyfikatorPracownika", {adamski}));
    EXPECT_EQ(dm->TPozyczki.field("Identyfikator").asInt(), loan);
    EXPECT_EQ(dm->TRaty.recordCount(), 2);
}

TEST_F(TDMFund, MembersInSurnameOrderWithoutThoseWhoLeft)
{
    addMember("Żak", "Ewa", 1);
    addMember("Łukasik", "Jan", 2);
    addMember("Lis", "Anna", 3);
    // After post the cursor stays on the row just added, so the leaving date goes to Lis, who then
    // drops out of the list.
    dm->TCzlonkowie.edit();
    dm->TCzlonkowie.setValue("DataWypisuZKasy", QDate(2003, 4, 30));
    dm->TCzlonkowie.post();

    QStringList shown;
    for (dm->TCzlonkowie.first(); !dm->TCzlonkowie.eof(); dm->TCzlonkowie.next())
        shown << dm->TCzlonkowie.field("Nazwisko").asString();
    EXPECT_EQ(shown, (QStringList{"Łukasik", "Żak"}));
    // After the loop the cursor stands on the last member shown. "OG" is looked up from department
    // 1.
    EXPECT_EQ(dm->TCzlonkowie.field("Dzial_Opis").asString(), "OG");

    // The guarantor list still holds Lis: leaving the fund hides a member only from TCzlonkowie.
    // Each name is built as surname, space, first name.
    dm->TZyranci.refresh();
    QStringList guarantors;
    for (dm->TZyranci.first(); !dm->TZyranci.eof(); dm->TZyranci.next())
        guarantors << dm->TZyranci.field("NazwiskoImie_calc").asString();
    EXPECT_EQ(guarantors, (QStringList{"Lis Anna", "Łukasik Jan", "Żak Ewa"}));

    // A leaving date that some other tool left as an empty text or as no date at all reads as an
    // empty field: such a member is still in the fund.
    const int kowal = addMember("Kowal", "Piotr", 4);
    const int mazur = addMember("Mazur", "Ola", 5);
    // Raw SQL goes past the cursor's rules, so the leaving dates can be set to an empty text and
    // to 'x'. A refresh is then needed to see them.
    const QString members = store::Tables(m_db).qualified(dm->TCzlonkowie.table());
    for (const auto& [member, text] : {std::pair{kowal, "''"}, std::pair{mazur, "'x'"}})
        m_db.exec(QStringLiteral("UPDATE %1 SET DataWypisuZKasy = %2 WHERE IdentyfikatorPracownika = %3")
                      .arg(members, text)
                      .arg(member));
    dm->TCzlonkowie.refresh();
    shown.clear();
    for (dm->TCzlonkowie.first(); !dm->TCzlonkowie.eof(); dm->TCzlonkowie.next())
        shown << dm->TCzlonkowie.field("Nazwisko").asString();
    // Both Kowal and Mazur are listed again, in surname order, and Lis still is not.
    EXPECT_EQ(shown, (QStringList{"Kowal", "Łukasik", "Mazur", "Żak"}));
}

TEST_F(TDMFund, SecondMemberWithTheSameEmployeeNumberIsRefused)
{
    addMember("Nowak", "Jan", 15);
    // Two members with number 0 are both stored, so the uniqueness check does not apply to 0.
    addMember("Kowal", "Ewa", 0);
    addMember("Wrona", "Jan", 0); // members without a number are not bound by the key

    store::Cursor& m = dm->TCzlonkowie;
    m.insert();
    m.setValue("Nazwisko", "Nowak");
    m.setValue("NrPracownika", 15);
    try {
        m.post();
        ADD_FAILURE() << "a second member with employee number 15 was stored";
    } catch (const store::StoreError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.code();
    }
    EXPECT_EQ(m.state(), store::Cursor::State::Insert); // the typed values are kept for correction
    // With the number changed, the same pending insert posts, making four members.
    m.setValue("NrPracownika", 16);
    m.post();
    m.refresh();
    EXPECT_EQ(m.recordCount(), 4);
}

TEST_F(TDMFund, FieldsTheDataModuleComputesItself)
{
    // Fund register: the month of the last import, and who changed the row.
    dm->userFullName = [](int id) { return id == 3 ? QString("Anna Kowal") : QString(); };
    dm->TKasy.insert();
    dm->TKasy.setValue("NazwaKasy", "KZP");
    dm->TKasy.setValue("KtoZmienil", 3);
    EXPECT_EQ(dm->TKasy.field("CalcImportRokMc").asString(), "");
    dm->TKasy.setValue("RokImportu", 0);
    dm->TKasy.setValue("McImportu", 0);
    // Year and month 0 count as never imported. Year 2003 with month 5 reads "2003.5", with no
    // leading zero.
    EXPECT_EQ(dm->TKasy.field("CalcImportRokMc").asString(), "") << "a fund never imported shows no month";
    dm->TKasy.setValue("RokImportu", 2003);
    dm->TKasy.setValue("McImportu", 5);
    dm->TKasy.post();
    EXPECT_EQ(dm->TKasy.field("CalcImportRokMc").asString(), "2003.5");
    EXPECT_EQ(dm->TKasy.field("KtoZmienilNazwisko").asString(), "Anna Kowal");

    // Documents: the lock mark and the code symbol; entries follow their document.
    store::Cursor& d = dm->TDokumenty;
    // The locked document (lock 2) is dated 30 May and the unlocked one 31 May. Each gets one
    // entry, linked to the document just posted, with KwotaWN 10 plus the lock.
    for (int lock : {0, 2}) {
        d.insert();
        d.setValue("IdKoduDokumentu", 1);
        d.setValue("DataDokumentu", QDate(2003, 5, lock ? 30 : 31));
        d.setValue("Blokada", lock);
        d.post();
        dm->TDokPoz.insert();
        dm->TDokPoz.setValue("KwotaWN", 10.0 + lock);
        dm->TDokPoz.post();
    }
    // The first document is the 30 May one, so documents are listed by date. Any non-zero lock
    // shows "*", and zero shows a space.
    d.first();
    EXPECT_EQ(d.field("Blokada_calc").asString(), "*");
    // Looked up from the document code table for code 1.
    EXPECT_EQ(d.field("DOKUMENT_kod").asString(), "PK");
    // Only the current document's entry is visible: 12 for the locked one, 10 after moving to the
    // next.
    EXPECT_EQ(dm->TDokPoz.recordCount(), 1);
    EXPECT_EQ(dm->TDokPoz.field("KwotaWN").asFloat(), 12.0);
    d.next();
    EXPECT_EQ(d.field("Blokada_calc").asString(), " ");
    EXPECT_EQ(dm->TDokPoz.field("KwotaWN").asFloat(), 10.0);
}

} // namespace
} // namespace kzp::test

namespace kzp::test {
namespace {

// A path longer than its field is refused rather than cut: a cut path names another folder.
TEST_F(TDMFund, PathFieldsRefuseTextLongerThanTheirField)
{
    store::Cursor& kasy = dm->TKasy;
    kasy.insert();
    // Gives the fund register a row, so that SciezkaPlac and SciezkaKadr have a record to edit.
    // Parametry already has its row from the working directory.
    kasy.setValue("Identyfikator", 1);
    kasy.post();
    struct Case {
        store::Cursor* cursor;
        const char* field;
    };
    for (const Case& c : {Case{&dm->TParametry, "KatalogArchiwum"}, Case{&kasy, "SciezkaPlac"},
                          Case{&kasy, "SciezkaKadr"}}) {
        SCOPED_TRACE(c.field);
        store::Cursor& cursor = *c.cursor;
        // The field's width, e.g. 30 for an S30 path field, is used both to build the test text
        // and in the expected message.
        const int width = cursor.field(c.field).size();
        ASSERT_GT(width, 0);
        cursor.first();
        cursor.edit();
        // "/a" plus width − 2 letters is exactly as long as the field, so it must be taken. One
        // more character must be refused.
        const QString fits = QStringLiteral("/a") + QString(width - 2, QChar('b'));
        cursor.setValue(c.field, fits);
        try {
            cursor.setValue(c.field, fits + QStringLiteral("c"));
            ADD_FAILURE() << "a path too long was taken";
        } catch (const store::RuleError& e) {
            // setValue itself throws a RuleError, and its message gives the field's limit.
            EXPECT_EQ(e.message(), QStringLiteral("Ścieżka jest za długa (najwyżej %1 znaków).").arg(width));
        }
        // The refused value does not replace the one before, so the row can still be posted.
        EXPECT_EQ(cursor.field(c.field).asString(), fits) << "the value before stays";
        cursor.post();
    }
}

} // namespace
} // namespace kzp::test
