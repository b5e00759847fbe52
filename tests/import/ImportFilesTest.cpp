// The payroll's files as the import finds and reads them: names in any letter case, lists of
// other periods, damaged files that must change nothing, and amounts that are not numbers.
#include "ImportFixture.h"

#include "xbase/Table.h"

namespace kzp::test {
namespace {

using Source = PayrollImport::Source;

struct ListRow {
    QString period;
    QString wsk;
    QString code;
    QString employee;
    QString amount;
    QString list = QStringLiteral("7");
};

// A LIS file written field by field as text, so that any value can be put in any column.
void writeList(const QString& path, const QList<ListRow>& rows, char amountType = 'C')
{
    xbase::Table::create(path, {{"LP_DAT", 'C', 4},
                                {"LP_WSK", 'C', 1},
                                {"LP_NRS", 'C', 5},
                                {"LP_NRP", 'C', 8},
                                {"LP_WAR", amountType, amountType == 'D' ? 8 : 12},
                                {"LP_NRL", 'C', 6}});
    xbase::Table t(path, {true, true});
    for (const ListRow& r : rows) {
        const qint64 row = t.appendRow();
        t.setText(row, "LP_DAT", r.period);
        t.setText(row, "LP_WSK", r.wsk);
        t.setText(row, "LP_NRS", r.code);
        t.setText(row, "LP_NRP", r.employee);
        if (amountType == 'C')
            t.setText(row, "LP_WAR", r.amount);
        t.setText(row, "LP_NRL", r.list);
    }
    t.close();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct DamageCase {
    const char* name;
    Source source;
    QString file;
    std::function<void(const QString& path)> damage;
};

class DamagedFile : public PayrollImportTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, BooksNothingKeepsThePreviousImportAndNamesTheFile)
{
    const int member = addMember("Kowalski", 501);
    addLoan(member);
    refresh();
    exportInstallment(501, 100);
    closeMonth(june());
    ASSERT_TRUE(runImport(Source::Lis).done);
    setFund("McImportu", 5);
    const auto before = contributionsOfJune();
    const auto repaymentsBefore = repaymentsOfJune();
    ASSERT_EQ(before.size(), 1);
    const QString path = payrollFile(GetParam().file);
    GetParam().damage(path);
    dialogs().clear();

    EXPECT_FALSE(runImport(GetParam().source).done);

    ASSERT_EQ(dialogs().shown().size(), 1) << texts().toStdString();
    EXPECT_EQ(dialogs().last().caption, PayrollImport::DamagedCaption);
    EXPECT_TRUE(dialogs().last().text.contains(path)) << texts().toStdString();
    EXPECT_EQ(contributionsOfJune(), before);
    EXPECT_EQ(repaymentsOfJune(), repaymentsBefore);
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 5);
}

void truncateBy(const QString& path, int bytes)
{
    const QByteArray all = readAll(path);
    writeAll(path, all.left(all.size() - bytes));
}

void lieAboutRecordCount(const QString& path)
{
    QByteArray all = readAll(path);
    all[4] = char(quint8(all[4]) + 3);
    writeAll(path, all);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFile,
    ::testing::Values(
        DamageCase{"TruncatedList", Source::Lis, "LIS06A.DBF", [](const QString& p) { truncateBy(p, 9); }},
        DamageCase{"TruncatedCard", Source::Kart, "KART0306.DBF", [](const QString& p) { truncateBy(p, 40); }},
        DamageCase{"HeaderClaimsMoreRows", Source::Lis, "LIS06A.DBF", lieAboutRecordCount},
        DamageCase{"CardHeaderClaimsMoreRows", Source::Kart, "KART0306.DBF", lieAboutRecordCount},
        DamageCase{"AmountIsADateField", Source::Lis, "LIS06B.DBF",
                   [](const QString& p) {
                       writeList(p, {{"0306", "A", "611", "501", ""}}, 'D');
                   }},
        DamageCase{"NotADbfAtAll", Source::Lis, "LIS06C.DBF",
                   [](const QString& p) { writeAll(p, QByteArray("Lista płac\r\n", 12)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayrollImportTest, AmountThatIsNotANumberIsReportedAndNotBookedAsZero)
{
    const int member = addMember("Kowalski", 501);
    addMember("Nowak", 502);
    addMember("Wiśniewski", 503);
    addMember("Zieliński", 504);
    refresh();
    const QString path = payrollFile("LIS06K.DBF");
    writeList(path, {{"0306", "A", "611", "501", "12.50"},
                     {"0306", "A", "611", "502", ""},
                     {"0306", "A", "611", "503", "abc"},
                     {"0306", "A", "611", "504", "1,234.5"}});

    const PayrollImport::Result r = runImport(Source::Lis);

    ASSERT_TRUE(r.done);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 12.5, "P", "Lista 7 Dat. 2003.06"}}));
    const QStringList shown = dialogs().texts();
    ASSERT_EQ(shown.size(), 4) << texts().toStdString();
    for (const auto& [record, employee] : {std::pair{2, "502"}, std::pair{3, "503"}, std::pair{4, "504"}}) {
        const QString text = shown.at(record - 2);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("rekord %1").arg(record))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(employee))) << text.toStdString();
    }
    EXPECT_EQ(r.contributions, 12.5);
}

TEST_F(PayrollImportTest, ListOfAnotherPeriodIsSkippedWholeAndOnlyMarkedRowsCount)
{
    const int member = addMember("Kowalski", 501);
    refresh();
    writeList(payrollFile("LIS06A.DBF"), {{"0206", "A", "611", "501", "99"}, {"0306", "A", "611", "501", "98"}});
    writeList(payrollFile("LIS06B.DBF"), {{"0306", "A", "611", "501", "30"},
                                          {"0306", "S", "611", "501", "97"},
                                          {"0306", "", "611", "501", "96"},
                                          {"0306", "A", "999", "501", "95"}});

    const PayrollImport::Result r = runImport(Source::Lis);

    EXPECT_EQ(r.files, 1);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 7 Dat. 2003.06"}}));
    EXPECT_EQ(dialogs().shown().size(), 1) << texts().toStdString();
}

TEST_F(PayrollImportTest, NamesInLowerCaseAreFound)
{
    const int member = addMember("Kowalski", 501);
    refresh();
    exportInstallment(501, 1);
    payroll::StandInMonth m = june();
    m.lowerCaseNames = true;
    m.installmentCuts.insert(501, 0);
    const payroll::StandInResult written = closeMonth(m);
    ASSERT_TRUE(written.files.first().endsWith("lis06a.dbf"));

    ASSERT_TRUE(runImport(Source::Lis).done);
    EXPECT_EQ(contributionsOfJune().size(), 1);
    dialogs().answer(Dialogs::Yes);
    ASSERT_TRUE(runImport(Source::Kart).done);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 61 z kartoteki"}}));
}

TEST_F(PayrollImportTest, InstallmentsOfOneImportMoveOnOnceTheLoanIsPaidUp)
{
    const int member = addMember("Kowalski", 501);
    LoanSetup older;
    older.amount = 100;
    older.date = QDate(2002, 1, 10);
    const int olderLoan = addLoan(member, older);
    const int newerLoan = addLoan(member);
    refresh();
    writeList(payrollFile("LIS06A.DBF"), {{"0306", "A", "613", "501", "100"}, {"0306", "A", "613", "501", "100"}});

    runImport(Source::Lis);

    const auto booked = repaymentsOfJune();
    ASSERT_EQ(booked.size(), 2);
    EXPECT_EQ(booked[0][0].toInt(), olderLoan);
    EXPECT_EQ(booked[1][0].toInt(), newerLoan);
}

TEST(PayrollFileNames, DocumentTextKeepsThePeriodAndFileNamesFollowTheMonth)
{
    struct Case {
        QString list, period, expected;
    };
    for (const Case& c : {Case{"1", "0306", "Lista 1 Dat. 2003.06"}, Case{"12", "2601", "Lista 1 Dat. 2026.01"},
                          Case{"", "2612", "Lista  Dat. 2026.12"}})
        EXPECT_EQ(payrollFiles::lisDocument(c.list, c.period), c.expected);
    EXPECT_EQ(payrollFiles::kartDocument("12"), QStringLiteral("Lista 12 z kartoteki"));
    EXPECT_EQ(payrollFiles::kartDocument("12345"), QStringLiteral("Lista 12345 z kartot"));
    EXPECT_EQ(payrollFiles::kartName(2004, 1), QStringLiteral("KART0401.DBF"));
    EXPECT_EQ(payrollFiles::lisPattern(3), QStringLiteral("LIS03*.DBF"));
}

} // namespace
} // namespace kzp::test
