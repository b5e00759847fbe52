// The payroll's files as the import finds and reads them: names in any letter case, lists of
// other periods, damaged files that must change nothing, and amounts that are not numbers.
#include "ImportFixture.h"

#include "xbase/Table.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kzp::test {
namespace {

using Source = PayrollImport::Source;

// Gives an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns from this helper only; the calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One damage applied to one payroll file before an import of the given source; name also becomes
// the test's parameter name.
struct DamageCase {
    const char* name;
    Source source;
    QString file;
    std::function<void(const QString& path)> damage;
};

class DamagedFile : public PayrollImportTest, public ::testing::WithParamInterface<DamageCase> {};

// A first June import from the lists books one contribution for member 501. The file is then
// damaged and the given source imported again. The failed import must show one dialog with the
// damage caption naming the file, and must leave the bookings and McImportu as they were.
TEST_P(DamagedFile, BooksNothingKeepsThePreviousImportAndNamesTheFile)
{
    const int member = addMember("Kowalski", 501);
    addLoan(member);
    refresh();
    exportInstallment(501, 100);
    closeMonth(june());
    ASSERT_TRUE(runImport(Source::Lis).done);
    // 5 is a marker: if the failed import touched the fund's McImportu, the last check sees
    // another value.
    setFund("McImportu", 5);
    const auto before = contributionsOfJune();
    const auto repaymentsBefore = repaymentsOfJune();
    ASSERT_EQ(before.size(), 1);
    const QString path = payrollFile(GetParam().file);
    GetParam().damage(path);
    // Clearing leaves only the damage report to be counted.
    dialogs().clear();

    EXPECT_FALSE(runImport(GetParam().source).done);

    ASSERT_EQ(dialogs().shown().size(), 1) << texts().toStdString();
    EXPECT_EQ(dialogs().last().caption, PayrollImport::DamagedCaption);
    EXPECT_TRUE(dialogs().last().text.contains(path)) << texts().toStdString();
    EXPECT_EQ(contributionsOfJune(), before);
    EXPECT_EQ(repaymentsOfJune(), repaymentsBefore);
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 5);
}

// Drops the last bytes of the file, so its header still promises rows that are no longer whole.
void truncateBy(const QString& path, int bytes)
{
    const QByteArray all = readAll(path);
    writeAll(path, all.left(all.size() - bytes));
}

// Byte 4 is the low byte of the dBASE header's little-endian record count. Adding 3 without a
// carry makes the header claim three more rows only while the low byte is below 253; a low byte of
// 254 would wrap to 1.
void lieAboutRecordCount(const QString& path)
{
    QByteArray all = readAll(path);
    all[4] = char(quint8(all[4]) + 3);
    writeAll(path, all);
}

// The last lambda turns each case's name into its test name.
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

// Of the four rows only 12.50 is a number. The empty amount, the letters and the amount with a
// thousands comma are each reported, and none of them is booked.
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
    // Rows 2 to 4 give the first three dialogs in row order, each naming the file, its record
    // number and the employee number.
    for (const auto& [record, employee] : {std::pair{2, "502"}, std::pair{3, "503"}, std::pair{4, "504"}}) {
        const QString text = shown.at(record - 2);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("rekord %1").arg(record))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(employee))) << text.toStdString();
    }
    // The result's total holds only the booked 12.5.
    EXPECT_EQ(r.contributions, 12.5);
}

// A list that holds a row of another period, 0206 in LIS06A, is left out whole even though its
// second row is of June, so only one file counts. In LIS06B only the row marked A with code 611 is
// booked; rows marked S, rows left blank and rows coded 999 are not.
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
    // closeMonth with lower-case names writes lis06a.dbf, and the import must still find it.
    payroll::StandInMonth m = june();
    m.lowerCaseNames = true;
    m.installmentCuts.insert(501, 0);
    const payroll::StandInResult written = closeMonth(m);
    ASSERT_TRUE(written.files.first().endsWith("lis06a.dbf"));

    ASSERT_TRUE(runImport(Source::Lis).done);
    EXPECT_EQ(contributionsOfJune().size(), 1);
    // The second import of the month asks whether to repeat it. Yes makes the card file's booking
    // replace the lists', leaving one contribution with the card's document text.
    dialogs().answer(Dialogs::Yes);
    ASSERT_TRUE(runImport(Source::Kart).done);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 61 z kartoteki"}}));
}

// There are two 613 rows of 100. The first pays up the older loan of 100, so the second goes to
// the newer loan, and both are booked in that order.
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

TEST(PayrollFileNames, DocumentTextKeepsTheWholeListNumberAndThePeriod)
{
    struct Case {
        QString list, period, expected;
    };
    // These are worked examples of the 20-character limit. List 1 gives Lista 1 Dat. 2003.06,
    // exactly 20; list 12 drops the space after Dat.; list 121 drops Dat.; a seven-digit list
    // shortens Lista to L. The period is year then month, so 0306 reads as 2003.06.
    for (const Case& c : {Case{"1", "0306", "Lista 1 Dat. 2003.06"}, Case{"12", "2601", "Lista 12 Dat.2026.01"},
                          Case{"121", "2611", "Lista 121 2026.11"}, Case{"123456", "2611", "Lista 123456 2026.11"},
                          Case{"1234567", "2611", "L.1234567 2026.11"}, Case{"", "2612", "Lista  Dat. 2026.12"}})
        EXPECT_EQ(payrollFiles::lisDocument(c.list, c.period), c.expected);
    // Lists 1, 11, 12 and 121 of one month stay apart, each within the field's 20 characters.
    QStringList documents;
    for (const char* list : {"1", "11", "12", "121"})
        documents << payrollFiles::lisDocument(QString::fromLatin1(list), QStringLiteral("2611"));
    for (const QString& d : documents)
        EXPECT_LE(d.size(), 20) << d.toStdString();
    // Four texts left after removing duplicates prove that all four lists got distinct texts.
    documents.removeDuplicates();
    EXPECT_EQ(documents.size(), 4) << documents.join(" | ").toStdString();
}

TEST(PayrollFileNames, FileNamesFollowTheMonth)
{
    EXPECT_EQ(payrollFiles::kartDocument("12"), QStringLiteral("Lista 12 z kartoteki"));
    // Lista 12345 z kartoteki has 23 characters and is cut to its first 20.
    EXPECT_EQ(payrollFiles::kartDocument("12345"), QStringLiteral("Lista 12345 z kartot"));
    // Card file names take the year's last two digits and then the month, both as two digits.
    EXPECT_EQ(payrollFiles::kartName(2004, 1), QStringLiteral("KART0401.DBF"));
    EXPECT_EQ(payrollFiles::lisPattern(3), QStringLiteral("LIS03*.DBF"));
}

TEST_F(PayrollImportTest, ACopyOfAListIsNamedAndNotBookedTwice)
{
    const int kowalski = addMember("Kowalski", 501);
    const int nowak = addMember("Nowak", 502);
    refresh();
    // The sixth column is the list number, 12 and 13, which shows up in the document text.
    writeList(payrollFile("LIS06A.DBF"), {{"0306", "A", "611", "501", "30", "12"}});
    writeList(payrollFile("LIS06B.DBF"), {{"0306", "A", "611", "502", "30", "13"}});
    // A byte-for-byte copy under a name that the LIS06 pattern also matches.
    ASSERT_TRUE(QFile::copy(payrollFile("LIS06A.DBF"), payrollFile("LIS06A - kopia.DBF")));

    const PayrollImport::Result r = runImport(Source::Lis);

    ASSERT_TRUE(r.done);
    // The copy is neither counted as a file nor booked again; its note comes first and names the
    // copy and its list number 12.
    EXPECT_EQ(r.files, 2);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{kowalski, "20", 30.0, "P", "Lista 12 Dat.2003.06"},
                                                          {nowak, "20", 30.0, "P", "Lista 13 Dat.2003.06"}}));
    ASSERT_EQ(dialogs().shown().size(), 2) << texts().toStdString();
    const QString note = dialogs().shown().first().text;
    EXPECT_TRUE(note.contains(QDir::toNativeSeparators(payrollFile("LIS06A - kopia.DBF")))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("12"))) << note.toStdString();
}

// A FIFO named like a payroll file would block the import's open for ever; it is named and left out.
TEST_F(PayrollImportTest, AFileThatIsNoRegularFileIsNamedAndSkipped)
{
    const int member = addMember("Kowalski", 501);
    refresh();
    writeList(payrollFile("LIS06A.DBF"), {{"0306", "A", "611", "501", "30"}});
    ASSERT_EQ(mkfifo(QFile::encodeName(payrollFile("LIS06Z.DBF")).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(payrollFile("KART0306.DBF")).constData(), 0600), 0);
    // The default action of SIGALRM ends the process, so a blocking open fails the run after 300
    // seconds; alarm(0) below cancels it.
    alarm(300); // a hang ends the test run instead of blocking it

    const PayrollImport::Result lis = runImport(Source::Lis);
    ASSERT_TRUE(lis.done);
    // The FIFO among the lists is skipped with a note, and the regular list is imported.
    EXPECT_EQ(lis.files, 1);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 7 Dat. 2003.06"}}));
    EXPECT_TRUE(dialogs().shown().first().text.contains(QDir::toNativeSeparators(payrollFile("LIS06Z.DBF"))))
        << texts().toStdString();

    setFund("McImportu", 5);
    dialogs().clear();
    // With the card file itself a FIFO, the card import fails, reports it in one dialog and keeps
    // the lists' booking.
    EXPECT_FALSE(runImport(Source::Kart).done);
    alarm(0);
    ASSERT_EQ(dialogs().shown().size(), 1) << texts().toStdString();
    EXPECT_TRUE(dialogs().last().text.contains(QDir::toNativeSeparators(payrollFile("KART0306.DBF"))))
        << texts().toStdString();
    EXPECT_EQ(contributionsOfJune().size(), 1) << "the LIS import stays";
}

// Every row of the card is taken: a blank month's column is booked as 0.
TEST_F(PayrollImportTest, BlankAmountOfTheCardIsBookedAsZero)
{
    const int member = addMember("Kowalski", 501);
    const int loan = addLoan(member);
    refresh();
    const QString path = payrollFile("KART0306.DBF");
    // KR_06 is June's amount column; it is created but never set, so each row's amount is blank.
    xbase::Table::create(path, {{"KR_NRS", 'C', 5}, {"KR_NRP", 'N', 6}, {"KR_06", 'N', 10, 2}, {"KR_NRL", 'C', 4}});
    {
        xbase::Table t(path, {true, true});
        // Code 611 books a contribution and 613 a repayment, both under list 61.
        for (const char* code : {"611", "613"}) {
            const qint64 row = t.appendRow();
            t.setText(row, "KR_NRS", QString::fromLatin1(code));
            t.setInteger(row, "KR_NRP", 501);
            t.setText(row, "KR_NRL", QStringLiteral("61"));
        }
        t.close();
    }

    const PayrollImport::Result r = runImport(Source::Kart);

    ASSERT_TRUE(r.done);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 0.0, "P", "Lista 61 z kartoteki"}}));
    EXPECT_EQ(repaymentsOfJune(), (QList<QVariantList>{{loan, "30", 0.0, "P", "Lista 61 z kartoteki"}}));
    EXPECT_EQ(dialogs().shown().size(), 1) << texts().toStdString();
}

} // namespace
} // namespace kzp::test
