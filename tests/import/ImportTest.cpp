// Importing what the payroll withheld: booking by component code, the rows that cannot be booked,
// the loan an installment goes to, repeating and refusing an import.
#include "ImportFixture.h"

#include "data/TableNames.h"

namespace kzp::test {
namespace {

using Source = PayrollImport::Source;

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
    m.installmentCuts.insert(502, 0);
    closeMonth(m);

    const PayrollImport::Result r = runImport(GetParam().source);

    ASSERT_TRUE(r.done) << texts().toStdString();
    const QString doc = GetParam().document;
    EXPECT_EQ(contributionsOfJune(),
              (QList<QVariantList>{{kowalski, "20", 30.0, "P", doc}, {kowalski, "10", 50.0, "P", doc},
                                   {nowak, "20", 30.0, "P", doc}}));
    EXPECT_EQ(repaymentsOfJune(), (QList<QVariantList>{{loan, "30", 100.0, "P", doc}}));
    EXPECT_EQ(contributionsOfJune("Z").size(), 1);
    EXPECT_EQ(dm().TKasy.field("RokImportu").asInt(), 2003);
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 6);
    EXPECT_EQ(dialogs().last().caption, PayrollImport::SummaryCaption);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("\nWpisowe :50\nSkładki : 60\nRaty    :100\n"
                                                    "-----------------------------------------------------------------"));
    EXPECT_EQ(dialogs().shown().size(), 1) << texts().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, ImportBySource,
                         ::testing::Values(SourceCase{Source::Lis, QStringLiteral("Lista 6 Dat. 2003.06")},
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
    m.contribution = 0;
    m.strangers << 9001;
    closeMonth(m);

    const PayrollImport::Result r = runImport(Source::Lis);

    ASSERT_TRUE(r.done);
    EXPECT_EQ(repaymentsOfJune(), (QList<QVariantList>{{loan, "30", 100.0, "P", "Lista 6 Dat. 2003.06"}}));
    EXPECT_EQ(contributionsOfJune().size(), 0);
    const QStringList shown = dialogs().texts();
    EXPECT_TRUE(shown.contains(PayrollImport::noLoanText("502"))) << texts().toStdString();
    EXPECT_TRUE(shown.contains(PayrollImport::unknownEmployeeText("9001"))) << texts().toStdString();
    EXPECT_EQ(dialogs().shown().at(0).caption, PayrollImport::RowCaption);
    EXPECT_EQ(dialogs().shown().at(0).icon, Dialogs::Icon::Error);
    EXPECT_EQ(r.installments, 100.0);
}

TEST_F(PayrollImportTest, MemberHiddenByTheMembersFilterCountsAsUnknown)
{
    MemberSetup left{QStringLiteral("Wypisany"), QStringLiteral("Jan"), 503};
    left.left = QDate(2003, 4, 30);
    addMember(left);
    refresh();
    exportInstallment(503, 1); // makes 503 an employee of the payroll
    payroll::StandInMonth m = june();
    m.installmentCuts.insert(503, 0);
    closeMonth(m);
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

    dialogs().answer(Dialogs::Yes);
    ASSERT_TRUE(runImport(Source::Kart).done);
    EXPECT_EQ(dialogs().shown().at(0).text, PayrollImport::RepeatQuestion);
    EXPECT_EQ(dialogs().shown().at(0).caption, PayrollImport::RepeatCaption);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 61 z kartoteki"}}));
    EXPECT_EQ(repaymentsOfJune(), (QList<QVariantList>{{loan, "30", 100.0, "P", "Lista 61 z kartoteki"}}));
    EXPECT_EQ(rows(table::Wplaty, {"Status"}).size(), 5) << "Z, A, empty and May's P stay";

    dialogs().clear();
    dialogs().answer(Dialogs::No);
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
    setFund("DataZamkniecia", QDate(2003, 6, 30));

    EXPECT_FALSE(runImport(Source::Lis).done);

    EXPECT_EQ(dialogs().texts(), QStringList{PayrollImport::ClosedMonth});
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
    setFund("McImportu", 5);
    ASSERT_TRUE(QFile::remove(payrollFile("KART0306.DBF")));
    dialogs().clear();

    EXPECT_FALSE(runImport(Source::Kart).done);

    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().last().text, PayrollImport::NoKart);
    EXPECT_EQ(dialogs().last().caption, QDir::toNativeSeparators(payrollFile("KART0306.DBF")));
    EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 6 Dat. 2003.06"}}));
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 5);
}

TEST_F(PayrollImportTest, NoFileOfThePeriodBooksNothingAndRecordsTheMonth)
{
    addMember("Kowalski", 501);
    refresh();
    exportInstallment(501, 1);
    payroll::StandInMonth may = june();
    may.month = 5; // LIS05A.DBF: not June's pattern
    closeMonth(may);

    const PayrollImport::Result r = runImport(Source::Lis);

    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.files, 0);
    EXPECT_EQ(contributionsOfJune().size(), 0);
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 6);
}

} // namespace
} // namespace kzp::test
