// Importing what the payroll withheld: booking by component code, the rows that cannot be booked,
// the loan an installment goes to, repeating and refusing an import.
#include "ImportFixture.h"

#include "data/UpdateRight.h"

#include "data/TableNames.h"
#include "store/Tables.h"

namespace kzp::test {
namespace {

using Source = PayrollImport::Source;

// One import source together with the document number its booked rows must carry.
struct SourceCase {
    Source source;
    QString document; // NrDokumentu of a booked row
};

class ImportBySource : public PayrollImportTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(ImportBySource, BooksEachComponentCodeInItsTableWithStatusP)
{
    const int kowalski = addMember("Kowalski", 501);
    const int nowak = addMember("Nowak", 502);
    const int loan = addLoan(kowalski);
    addContribution(nowak, "20", 30, QDate(2003, 6, 30), "Z"); // registered by hand: stays
    refresh();
    exportInstallment(501, 100);
    exportInstallment(502, 1); // the payroll knows 502 from the export alone
    payroll::StandInMonth m = june();
    m.entryFees.insert(501, 50);
    // An installment cut to 0 books no repayment for 502, and no dialog reports his missing loan:
    // only the summary is shown.
    m.installmentCuts.insert(502, 0);
    closeMonth(m);

    const PayrollImport::Result r = runImport(GetParam().source);

    ASSERT_TRUE(r.done) << texts().toStdString();
    const QString doc = GetParam().document;
    // Code 611 is booked as operation 20 and 610 as 10 in Wplaty, and 613 as operation 30 in Raty.
    EXPECT_EQ(contributionsOfJune(),
              (QList<QVariantList>{{kowalski, "20", 30.0, "P", doc}, {kowalski, "10", 50.0, "P", doc},
                                   {nowak, "20", 30.0, "P", doc}}));
    EXPECT_EQ(repaymentsOfJune(), (QList<QVariantList>{{loan, "30", 100.0, "P", doc}}));
    EXPECT_EQ(contributionsOfJune("Z").size(), 1);
    // A successful import moves the import month from May to June.
    EXPECT_EQ(dm().TKasy.field("RokImportu").asInt(), 2003);
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 6);
    EXPECT_EQ(dialogs().last().caption, PayrollImport::SummaryCaption);
    // Summary totals: entry fees 50, contributions 30 + 30 = 60 from both members, installments
    // 100 from Kowalski alone; the hand-entered 'Z' row is not counted.
    EXPECT_EQ(dialogs().last().text, QStringLiteral("\nWpisowe :50\nSkładki : 60\nRaty    :100\n"
                                                    "-----------------------------------------------------------------"));
    EXPECT_EQ(dialogs().shown().size(), 1) << texts().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, ImportBySource,
                         ::testing::Values(SourceCase{Source::Lis, QStringLiteral("Lista 61 Dat.2003.06")},
                                           SourceCase{Source::Kart, QStringLiteral("Lista 61 z kartoteki")}));

TEST_F(PayrollImportTest, RowsThatCannotBeBookedAreReportedAndTheRestIsBooked)
{
    const int withLoan = addMember("Kowalski", 501);
    addMember("Bezpożyczkowy", 502);
    const int loan = addLoan(withLoan);
    refresh();
    exportInstallment(501, 100);
    exportInstallment(502, 80);
    payroll::StandInMonth m = june();
    // A zero contribution keeps Wplaty empty, so only the installments and the two row errors are
    // left to check.
    m.contribution = 0;
    m.strangers << 9001;
    closeMonth(m);

    const PayrollImport::Result r = runImport(Source::Lis);

    ASSERT_TRUE(r.done);
    EXPECT_EQ(repaymentsOfJune(), (QList<QVariantList>{{loan, "30", 100.0, "P", "Lista 61 Dat.2003.06"}}));
    EXPECT_EQ(contributionsOfJune().size(), 0);
    const QStringList shown = dialogs().texts();
    EXPECT_TRUE(shown.contains(PayrollImport::noLoanText("502"))) << texts().toStdString();
    EXPECT_TRUE(shown.contains(PayrollImport::unknownEmployeeText("9001"))) << texts().toStdString();
    // The first dialog shown is a row error, so row errors come before the summary.
    EXPECT_EQ(dialogs().shown().at(0).caption, PayrollImport::RowCaption);
    EXPECT_EQ(dialogs().shown().at(0).icon, Dialogs::Icon::Error);
    // Only the booked 100 counts; 502's 80, which found no loan, does not.
    EXPECT_EQ(r.installments, 100.0);
}

TEST_F(PayrollImportTest, MemberHiddenByTheMembersFilterCountsAsUnknown)
{
    MemberSetup left{QStringLiteral("Wypisany"), QStringLiteral("Jan"), 503};
    // Leaving in April puts him outside the filtered members table during June.
    left.left = QDate(2003, 4, 30);
    addMember(left);
    refresh();
    exportInstallment(503, 1); // makes 503 an employee of the payroll
    payroll::StandInMonth m = june();
    m.installmentCuts.insert(503, 0);
    closeMonth(m);
    // Checks the premise: the members table really is filtered when the import runs.
    ASSERT_TRUE(dm().TCzlonkowie.isFiltered());

    runImport(Source::Lis);

    EXPECT_TRUE(dialogs().texts().contains(PayrollImport::unknownEmployeeText("503"))) << texts().toStdString();
    EXPECT_EQ(contributionsOfJune().size(), 0);
}

struct LoanCase {
    const char* name;
    double olderRepaid;
    double newerRepaid;
    bool toNewer;
};

class InstallmentLoan : public PayrollImportTest, public ::testing::WithParamInterface<LoanCase> {};

TEST_P(InstallmentLoan, GoesToTheFirstLoanWithABalanceElseTheOldest)
{
    const int member = addMember("Kowalski", 501);
    LoanSetup older;
    older.amount = 500;
    older.date = QDate(2002, 1, 10);
    LoanSetup newer;
    newer.amount = 800;
    newer.date = QDate(2003, 2, 10);
    const int olderLoan = addLoan(member, older);
    const int newerLoan = addLoan(member, newer);
    // A zero repayment is skipped, so that loan keeps its full balance.
    if (GetParam().olderRepaid > 0)
        addRepayment(olderLoan, GetParam().olderRepaid);
    if (GetParam().newerRepaid > 0)
        addRepayment(newerLoan, GetParam().newerRepaid);
    refresh();
    exportInstallment(501, 100);
    closeMonth(june());

    runImport(Source::Kart);

    const auto booked = repaymentsOfJune();
    ASSERT_EQ(booked.size(), 1) << texts().toStdString();
    EXPECT_EQ(booked[0][0].toInt(), GetParam().toNewer ? newerLoan : olderLoan);
}

INSTANTIATE_TEST_SUITE_P(Loans, InstallmentLoan,
                         ::testing::Values(LoanCase{"OlderOpen", 0, 0, false}, LoanCase{"OlderRepaid", 500, 0, true},
                                           LoanCase{"BothRepaid", 500, 800, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayrollImportTest, RepeatedImportAsksAndReplacesOnlyTheMonthsImportedRows)
{
    const int member = addMember("Kowalski", 501);
    const int loan = addLoan(member);
    addContribution(member, "20", 30, QDate(2003, 6, 30), "Z");
    addContribution(member, "20", 30, QDate(2003, 6, 30), "A");
    addContribution(member, "20", 30, QDate(2003, 6, 30), "");
    addContribution(member, "20", 30, QDate(2003, 5, 31), "P"); // May's import
    refresh();
    exportInstallment(501, 100);
    closeMonth(june());
    ASSERT_TRUE(runImport(Source::Lis).done);
    dialogs().clear();

    // The answer is queued before the call, so it meets the repeat question.
    dialogs().answer(Dialogs::Yes);
    ASSERT_TRUE(runImport(Source::Kart).done);
    EXPECT_EQ(dialogs().shown().at(0).text, PayrollImport::RepeatQuestion);
    EXPECT_EQ(dialogs().shown().at(0).caption, PayrollImport::RepeatCaption);
    // Only June's status-P rows are replaced; the Kart document number shows they come from the
    // second import.
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 61 z kartoteki"}}));
    EXPECT_EQ(repaymentsOfJune(), (QList<QVariantList>{{loan, "30", 100.0, "P", "Lista 61 z kartoteki"}}));
    // Five rows: Z, A, empty and May's P, plus the one new June P contribution.
    EXPECT_EQ(rows(table::Wplaty, {"Status"}).size(), 5) << "Z, A, empty and May's P stay";

    dialogs().clear();
    dialogs().answer(Dialogs::No);
    // Declining the repeat leaves the Kart rows in place, as the document number checked below
    // shows.
    EXPECT_FALSE(runImport(Source::Lis).done);
    EXPECT_EQ(dialogs().last().text, PayrollImport::Declined);
    EXPECT_EQ(contributionsOfJune()[0][4].toString(), QStringLiteral("Lista 61 z kartoteki"));
}

TEST_F(PayrollImportTest, ClosedMonthRefusesAndChangesNothing)
{
    const int member = addMember("Kowalski", 501);
    addContribution(member, "20", 30, QDate(2003, 6, 30), "P");
    refresh();
    exportInstallment(501, 1);
    closeMonth(june());
    // A closing date on June's last day closes June. The import must stop before touching Wplaty
    // or McImportu.
    setFund("DataZamkniecia", QDate(2003, 6, 30));

    EXPECT_FALSE(runImport(Source::Lis).done);

    EXPECT_EQ(dialogs().texts(), QStringList{PayrollImport::ClosedMonth});
    EXPECT_EQ(contributionsOfJune().size(), 1);
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 5);
}

TEST_F(PayrollImportTest, AUserWithoutTheRightToUpdateIsRefusedAndNothingChanges)
{
    const int member = addMember("Kowalski", 501);
    addContribution(member, "20", 30, QDate(2003, 6, 30), "P");
    refresh();
    exportInstallment(501, 1);
    closeMonth(june());
    // Revoking RightUpdate is enough for the import to be refused.
    ctx().session.currentUser.rights[RightUpdate] = false;

    EXPECT_FALSE(runImport(Source::Lis).done);

    EXPECT_EQ(dialogs().texts(), QStringList{updateRight::Refusal});
    EXPECT_EQ(contributionsOfJune().size(), 1);
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 5);
}

TEST_F(PayrollImportTest, MissingKartFileKeepsThePreviousImport)
{
    const int member = addMember("Kowalski", 501);
    refresh();
    exportInstallment(501, 1);
    closeMonth(june());
    ASSERT_TRUE(runImport(Source::Lis).done);
    // Resetting McImportu to May lets the final check show that the failed import did not advance
    // it.
    setFund("McImportu", 5);
    ASSERT_TRUE(QFile::remove(payrollFile("KART0306.DBF")));
    dialogs().clear();

    EXPECT_FALSE(runImport(Source::Kart).done);

    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().last().text, PayrollImport::NoKart);
    // The caption carries the missing file's path with native separators.
    EXPECT_EQ(dialogs().last().caption, QDir::toNativeSeparators(payrollFile("KART0306.DBF")));
    EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 61 Dat.2003.06"}}));
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 5);
}

TEST_F(PayrollImportTest, NoFileOfThePeriodRefusesAndChangesNothing)
{
    const int member = addMember("Kowalski", 501);
    addContribution(member, "20", 30, QDate(2003, 6, 30), "P"); // an earlier import of June
    refresh();
    exportInstallment(501, 1);
    payroll::StandInMonth may = june();
    may.month = 5; // LIS05A.DBF: not June's pattern
    closeMonth(may);

    const PayrollImport::Result r = runImport(Source::Lis);

    EXPECT_FALSE(r.done);
    ASSERT_EQ(dialogs().shown().size(), 1) << texts().toStdString();
    EXPECT_EQ(dialogs().last().text, PayrollImport::noFilesText(payrollFolder(), 2003, 6));
    EXPECT_TRUE(dialogs().last().text.contains(QDir::toNativeSeparators(payrollFolder()))) << texts().toStdString();
    // The message names the month as "czerwiec 2003".
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("czerwiec 2003"))) << texts().toStdString();
    EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(contributionsOfJune().size(), 1) << "the earlier import stays";
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 5) << "the next import still offers June";
}

// A member who leaves the fund keeps what the payroll withheld from him in the months he was a
// member: re-importing such a month after he left books his rows again.
TEST_F(PayrollImportTest, MembersWhoLeftDuringOrAfterTheMonthAreFoundAgainOnReimport)
{
    struct Case {
        QDate left;
        bool found;
    };
    // Leaving on 31 May ends membership before June, so he is not found. Leaving on 1 June or
    // later keeps him a member for part of June, so he is found.
    const Case cases[] = {{QDate(2003, 5, 31), false},
                          {QDate(2003, 6, 1), true},
                          {QDate(2003, 6, 15), true},
                          {QDate(2003, 7, 10), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.toString(Qt::ISODate).toStdString());
        // Each case gets a fresh fund, so no case sees an earlier case's bookings.
        SetUp(); // a fresh working directory and fund
        const int member = addMember("Kowalski", 501);
        refresh();
        exportInstallment(501, 1);
        payroll::StandInMonth m = june();
        // With the installment cut to 0, the month books only his contribution of 30.
        m.installmentCuts.insert(501, 0);
        closeMonth(m);
        ASSERT_TRUE(runImport(Source::Lis).done);
        ASSERT_EQ(contributionsOfJune().size(), 1);
        // Sets the leave date for every member in the table, which here is only Kowalski; refresh
        // reloads it.
        m_world->db.exec(QStringLiteral("UPDATE %1 SET \"DataWypisuZKasy\" = '%2'")
                             .arg(store::Tables(m_world->db).qualified({fundFolder(), table::Czlonkowie}),
                                  c.left.toString(Qt::ISODate)));
        refresh();
        dialogs().clear();
        // Yes answers the repeat question of the second import.
        dialogs().answer(Dialogs::Yes);

        ASSERT_TRUE(runImport(Source::Lis).done);

        if (c.found) {
            EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 61 Dat.2003.06"}}));
            EXPECT_FALSE(texts().contains(QStringLiteral("Brak w Kasie"))) << texts().toStdString();
        } else {
            EXPECT_TRUE(contributionsOfJune().isEmpty());
            EXPECT_TRUE(dialogs().texts().contains(PayrollImport::unknownEmployeeText("501"))) << texts().toStdString();
        }
    }
}

TEST_F(PayrollImportTest, RowMessagesAreGatheredIntoOneList)
{
    addMember("Bezpożyczkowy", 502);
    refresh();
    exportInstallment(502, 80);
    payroll::StandInMonth m = june();
    m.contribution = 0;
    // Three strangers plus 502's missing loan make four row messages.
    m.strangers << 9001 << 9002 << 9003;
    closeMonth(m);

    ASSERT_TRUE(runImport(Source::Lis).done);

    ASSERT_EQ(dialogs().lists().size(), 1) << texts().toStdString();
    QStringList listed;
    for (const Dialogs::Message& message : dialogs().lists().first()) {
        listed << message.text;
        EXPECT_EQ(message.caption, PayrollImport::RowCaption);
        EXPECT_EQ(message.icon, Dialogs::Icon::Error);
    }
    // Sorting makes the comparison independent of the order of the listed messages.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{PayrollImport::noLoanText("502"), PayrollImport::unknownEmployeeText("9001"),
                                   PayrollImport::unknownEmployeeText("9002"), PayrollImport::unknownEmployeeText("9003")}));
    // Apart from the list only the summary is shown.
    EXPECT_EQ(dialogs().shown().size(), 5);
    // Five shown: the four listed row messages plus the summary, which comes last.
    EXPECT_EQ(dialogs().last().caption, PayrollImport::SummaryCaption);
}

// Every amount is booked rounded to the grosz (halves away from zero) and every row is dated with
// the last day of the imported month.
TEST_F(PayrollImportTest, BookedAmountsAreRoundedToTheGroszAndDatedOnTheMonthsLastDay)
{
    struct Case {
        int year, month;
        QString period, file, day;
    };
    // 2004 is a leap year, so February ends on the 29th; December checks the end of the year.
    const Case cases[] = {{2003, 6, "0306", "LIS06A.DBF", "2003-06-30"},
                          {2004, 2, "0402", "LIS02A.DBF", "2004-02-29"},
                          {2003, 12, "0312", "LIS12A.DBF", "2003-12-31"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toStdString());
        SetUp(); // a fresh working directory and fund
        const int member = addMember("Kowalski", 501);
        const int loan = addLoan(member);
        refresh();
        // Rounding to the grosz: 10.125 → 10.13, 99.999 → 100.00, 12.3449 → 12.34, 2.675 → 2.68.
        // Contributions total 10.13 + 2.68 = 12.81.
        writeList(payrollFile(c.file), {{c.period, "A", "611", "501", "10.125"},
                                        {c.period, "A", "610", "501", "99.999"},
                                        {c.period, "A", "613", "501", "12.3449"},
                                        {c.period, "A", "611", "501", "2.675"}});

        const PayrollImport::Result r = runImport(Source::Lis, c.year, c.month);

        ASSERT_TRUE(r.done) << texts().toStdString();
        // "7" is ListRow's default list number, which writeList puts in LP_NRL.
        const QString doc = payrollFiles::lisDocument("7", c.period);
        EXPECT_EQ(rows(table::Wplaty, {"IdentyfikatorPracownika", "Operacja", "Kwota", "DataOperacji"},
                       "\"Status\" = 'P'"),
                  (QList<QVariantList>{{member, "20", 10.13, c.day}, {member, "10", 100.0, c.day},
                                       {member, "20", 2.68, c.day}}));
        EXPECT_EQ(rows(table::Raty, {"IdentyfikatorPozyczki", "Kwota", "DataOperacji", "NrDokumentu"}, "\"Status\" = 'P'"),
                  (QList<QVariantList>{{loan, 12.34, c.day, doc}}));
        EXPECT_NEAR(r.contributions, 12.81, 1e-9);
        EXPECT_NEAR(r.entryFees, 100.0, 1e-9);
        EXPECT_NEAR(r.installments, 12.34, 1e-9);
    }
}

TEST_F(PayrollImportTest, ARowTheDatabaseRefusesIsReportedInPolishAndTheRestIsBooked)
{
    const int member = addMember("Kowalski", 501);
    const int loan = addLoan(member);
    refresh();
    writeList(payrollFile("LIS06A.DBF"), {{"0306", "A", "611", "501", "30"}, {"0306", "A", "613", "501", "100"}});
    // The database refuses the contribution (a trigger stands for a damaged page or a full disk).
    const QString wplaty = store::Tables(m_world->db).qualified({fundFolder(), table::Wplaty});
    // Splitting the qualified name at its first dot gives the schema for the trigger's name and
    // the table name for its target.
    m_world->db.exec(QStringLiteral("CREATE TRIGGER %1.refuse BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(wplaty.section(QLatin1Char('.'), 0, 0), wplaty.section(QLatin1Char('.'), 1)));

    const PayrollImport::Result r = runImport(Source::Lis);

    ASSERT_TRUE(r.done);
    // The installment is still booked: a row the database refuses does not stop the other rows.
    EXPECT_EQ(repaymentsOfJune(), (QList<QVariantList>{{loan, "30", 100.0, "P", "Lista 7 Dat. 2003.06"}}));
    // Two dialogs: the refusal first, then the summary.
    ASSERT_EQ(dialogs().shown().size(), 2) << texts().toStdString();
    const Dialogs::Message refusal = dialogs().shown().first();
    EXPECT_EQ(refusal.caption, PayrollImport::ContributionErrorCaption);
    // The Polish message keeps the database's own error text, here the trigger's 'refused'.
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("Dane naruszają ograniczenie tabeli"))) << refusal.text.toStdString();
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("refused"))) << refusal.text.toStdString();
}

} // namespace
} // namespace kzp::test
