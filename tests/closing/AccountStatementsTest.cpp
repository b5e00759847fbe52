/*
 * Checks the account statements F1 and F3 and the document list F2 on a small ledger for 2003
 * built in SetUp. Each check fills an AccountStatementSelection, runs the report, renders it to
 * plain text and compares the whitespace-separated words of the lines that start with a given
 * account symbol or with "Razem". Zero amounts print as "...". The expected rows are traced by
 * hand from the entries, so changing an amount in SetUp means recomputing the rows in every test
 * that reads it.
 */
#include "ClosingFixture.h"

#include "accounting/logic/AccountStatements.h"
#include "accounting/logic/DocumentListF2.h"
#include "data/TableNames.h"
#include "report/Report.h"
#include "report/TextExport.h"
#include "store/Tables.h"

#include <QRegularExpression>

namespace kzp::test {
namespace {

using Mode = AccountStatementSelection::PrintMode;

// Accounts 100, 201, 201-01, 202 and 999 (no entries). The opening balance puts 100.00 on the
// debit of 100 and 30.00 on the credit of 202; code 1 documents in January, February and March.
class AccountStatementsTest : public ClosingFixture {
protected:
    // The April document is debit-only. It lies after every month the tests ask for, so 999,00
    // must never appear in any expected figure; the F3 test also checks that its date is absent.
    void SetUp() override
    {
        ClosingFixture::SetUp();
        cash = addAccount("100", "Kasa");
        loans = addAccount("201", "Pożyczki");
        loansSub = addAccount("201-01", "Pożyczki zwykłe");
        aid = addAccount("202", "Zapomogi");
        // Kept without entries to check that such an account still prints a line, with "..." in
        // every amount column.
        addAccount("999", "Bez zapisów");
        const int pk = addCode("PK", "Polecenie księgowania");
        // Dated the same day as the January document; the F1 January test relies on this entry
        // landing in the BO columns and not in the month's turnover.
        const int bo = addDocument({2003, 1, 1}, 0, 1, 0, "A");
        addEntry(bo, 1, cash, 100.00, 0);
        addEntry(bo, 2, aid, 0, 30.00);
        const int jan = addDocument({2003, 1, 1}, pk, 1);
        addEntry(jan, 1, cash, 0, 40.00);
        addEntry(jan, 2, loans, 40.00, 0);
        const int feb = addDocument({2003, 2, 14}, pk, 2);
        addEntry(feb, 1, cash, 25.00, 0);
        addEntry(feb, 2, loansSub, 0, 25.00);
        march = addDocument({2003, 3, 31}, pk, 3);
        addEntry(march, 1, cash, 0, 15.50);
        addEntry(march, 2, aid, 15.50, 0);
        markPostedEntry(march, 1, QStringLiteral("Raty marca"));
        const int april = addDocument({2003, 4, 1}, pk, 4);
        addEntry(april, 1, cash, 999.00, 0);
    }

    // A null `account` means no chosen account. The empty string "" is a chosen account with an
    // empty prefix, which every symbol starts with, so it prints all of them under the "wybrane
    // konto" heading.
    QString run(AccountStatement which, int month, Mode mode, const QString& account = QString(), bool monthlyOnly = false)
    {
        AccountStatementSelection sel;
        sel.year = 2003;
        sel.month = month;
        sel.mode = mode;
        sel.chosenAccount = !account.isNull();
        sel.accountPrefix = account;
        sel.monthlyOnly = monthlyOnly;
        return report::toText(makeAccountStatement(which, *m_dm, m_dialogs, m_session, sel)->run());
    }

    // The words of every line of the text whose first word is `first`.
    static QList<QStringList> lines(const QString& text, const QString& first)
    {
        QList<QStringList> found;
        for (const QString& line : text.split('\n')) {
            // Splits on runs of whitespace, so multi-word names become several words ("Bez",
            // "zapisów"), and so do amounts with thousands separators (1 234 567,99 gives "1",
            // "234", "567,99").
            const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (!words.isEmpty() && words.first() == first)
                found << words;
        }
        return found;
    }

    int cash = 0, loans = 0, loansSub = 0, aid = 0, march = 0;
};

// How the report prints an amount of zero in the expected rows.
const QString Z = QStringLiteral("...");

TEST_F(AccountStatementsTest, F1ForJanuaryKeepsTheOpeningBalanceOutOfTheTurnover)
{
    // Columns of the 100 line: BO 100,00 and nothing; opening of the month the same; January
    // turnover only 40,00 on the credit side; cumulative the same; closing 100 - 40 = 60,00 on the
    // debit side.
    const QString text = run(AccountStatement::F1, 1, Mode::Summary);
    EXPECT_TRUE(text.contains(QStringLiteral("Zestawienie obrotów i sald na koniec m-ca: 2003  styczeń")));
    EXPECT_TRUE(text.contains(QStringLiteral("( F1 )")));
    // BO, opening of the month, turnover, cumulative turnover, closing: each WN then MA.
    EXPECT_EQ(lines(text, "100"), (QList<QStringList>{{"100", "Kasa", "100,00", Z, "100,00", Z, Z, "40,00", Z, "40,00", "60,00", Z}}));
    EXPECT_EQ(lines(text, "999"), (QList<QStringList>{{"999", "Bez", "zapisów", Z, Z, Z, Z, Z, Z, Z, Z, Z, Z}}));
    // Two opening balances (100.00, 0) and (0, 30.00): netted 70.00 and nothing, gross both sides.
    const QList<QStringList> total = lines(text, "Razem");
    ASSERT_EQ(total.size(), 1);
    // Only the first three words are compared: the netted BO pair, 100 - 30 = 70,00 on the debit
    // side and nothing on the credit side.
    EXPECT_EQ(total[0].mid(0, 3), (QStringList{"Razem", "70,00", Z}));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*100,00\\s+30,00\\s+"))))
        << "the gross row under the netted one";
    EXPECT_TRUE(text.trimmed().size() > 0);
}

TEST_F(AccountStatementsTest, F1ForMarchCarriesEarlierMonthsIntoTheOpeningAndCumulativeTurnover)
{
    const QString text = run(AccountStatement::F1, 3, Mode::Summary);
    // 100: BO 100; earlier 100 + 25 - 40 = 85; March credit 15.50; cumulative 25 / 55.50; closing 69.50.
    EXPECT_EQ(lines(text, "100"), (QList<QStringList>{{"100", "Kasa", "100,00", Z, "85,00", Z, Z, "15,50", "25,00",
                                                       "55,50", "69,50", Z}}));
}

TEST_F(AccountStatementsTest, SyntheticModeSubtotalsGroupsOfThreeCharacters)
{
    // Accounts are grouped by their first three characters, so 201 and 201-01 print as one line
    // "201" with no name. In this mode a month without turnover prints 0,00 and not "...".
    const QString text = run(AccountStatement::F1, 3, Mode::Synthetic);
    EXPECT_TRUE(text.contains(QStringLiteral("( syntetycznie )")));
    EXPECT_TRUE(lines(text, "201-01").isEmpty()) << "no account lines";
    EXPECT_FALSE(text.contains(QStringLiteral("Pożyczki")));
    // 201 and 201-01 together: earlier 40 debit, 25 credit -> opening 15.00; no March turnover.
    EXPECT_EQ(lines(text, "201"), (QList<QStringList>{{"201", Z, Z, "15,00", Z, "0,00", "0,00", "40,00", "25,00", "15,00", Z}}));
    EXPECT_EQ(lines(text, "202").size(), 1);
    EXPECT_EQ(lines(text, "100").size(), 1);
}

TEST_F(AccountStatementsTest, ChosenAccountTakesTheSymbolsThatBeginWithItsText)
{
    struct Case {
        QString prefix;
        QStringList printed;
    };
    // "20" also takes 201-01, which starts with it; "" takes all five symbols.
    const Case cases[] = {{"20", {"201", "201-01", "202"}}, {"201-01", {"201-01"}}, {"", {"100", "201", "201-01", "202", "999"}}};
    for (const Case& c : cases) {
        const QString text = run(AccountStatement::F1, 3, Mode::Summary, c.prefix);
        EXPECT_TRUE(text.contains(QStringLiteral("( wybrane konto :") + c.prefix + QStringLiteral(" )")));
        QStringList printed;
        // lines() matches only the whole first word, so the line of 201-01 never counts as a line
        // of 201.
        for (const char* symbol : {"100", "201", "201-01", "202", "999"})
            if (!lines(text, symbol).isEmpty())
                printed << symbol;
        EXPECT_EQ(printed, c.printed) << c.prefix.toStdString();
    }
}

TEST_F(AccountStatementsTest, F3ClosesEveryMonthWithASubtotalEndingOnTheClosingBalance)
{
    // Every month in which an account has entries ends with a subtotal. Its opening balance is the
    // closing balance of the month before: for 100, January ends at 60,00, February opens at 60,00
    // and ends at 60 + 25 = 85,00, and March ends at 85 - 15,50 = 69,50.
    const QString text = run(AccountStatement::F3, 3, Mode::ByDocuments);
    EXPECT_TRUE(text.contains(QStringLiteral("Zestawienie obrotów od  2003.styczeń    do    2003.marzec")));
    // 100: BO 100, turnover 25 / 55.50, closing 69.50.
    EXPECT_EQ(lines(text, "100"), (QList<QStringList>{{"100", "Kasa", "100,00", Z, "25,00", "55,50", "69,50", Z}}));
    const QList<QStringList> months = lines(text, "Razem");
    // Months of 100 (3), 201 (1), 201-01 (1), 202 (1); the statement's own total is "Razem:".
    ASSERT_EQ(months.size(), 6);
    EXPECT_EQ(months[0], (QStringList{"Razem", "miesiąc:01", "100,00", Z, "0,00", "40,00", "60,00", Z}));
    EXPECT_EQ(months[1], (QStringList{"Razem", "miesiąc:02", "60,00", Z, "25,00", "0,00", "85,00", Z}));
    EXPECT_EQ(months[2], (QStringList{"Razem", "miesiąc:03", "85,00", Z, "0,00", "15,50", "69,50", Z}));
    // The automatically posted entry keeps its mark and its leading ".".
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A\\s+2003-03-31\\s+PK\\s+3\\s+\\.Raty marca"))));
    EXPECT_FALSE(text.contains(QStringLiteral("2003-04-01")));
    EXPECT_EQ(lines(text, "Razem:").size(), 1);

    // With monthlyOnly the document lines go away, but the six month subtotals stay word for word
    // the same.
    const QString monthly = run(AccountStatement::F3, 3, Mode::ByDocuments, QString(), true);
    EXPECT_FALSE(monthly.contains(QStringLiteral("Raty marca")));
    EXPECT_EQ(lines(monthly, "Razem"), months) << "only the subtotals stay";
}

TEST_F(AccountStatementsTest, F1AndF3PrintEveryAmountToTheGroszAndABalanceOfNothingAsNothing)
{
    // 300: an opening balance and a March credit too large for single precision; 310: March
    // entries whose binary sums differ by a residue far below a grosz.
    const int large = addAccount("300", "Duże kwoty");
    const int grosze = addAccount("310", "Grosze");
    const int bo = addDocument({2003, 1, 1}, 0, 2, 0, "A");
    addEntry(bo, 1, large, 1234567.99, 0);
    const int pk = addCode("PL", "Polecenie");
    const int march = addDocument({2003, 3, 20}, pk, 1);
    addEntry(march, 1, large, 0, 200000.01);
    addEntry(march, 2, grosze, 0.10, 0);
    addEntry(march, 3, grosze, 0.20, 0);
    // The account 310 carries 0,10 + 0,20 on the debit side and 0,30 on the credit side, so its
    // closing balance must print as "..." rather than as a tiny residue.
    addEntry(march, 4, grosze, 0, 0.30);

    // Splitting on single spaces with empty parts skipped gives the same words that lines() takes
    // from the report.
    const auto words = [](const char* line) {
        return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    struct Case {
        const char* what;
        AccountStatement statement;
        Mode mode;
        const char* large;  // the line of 300
        const char* grosze; // the line of 310
        const char* total;  // the first row of the summary, or the month subtotals of 300 and 310
    };
    const Case cases[] = {
        {"F1", AccountStatement::F1, Mode::Summary,
         "300 Duże kwoty 1 234 567,99 ... 1 234 567,99 ... ... 200 000,01 ... 200 000,01 1 034 567,98 ...",
         "310 Grosze ... ... ... ... 0,30 0,30 0,30 0,30 ... ...",
         "Razem 1 234 567,99 ... 1 234 567,99 ... ... 200 000,01 ... 200 000,01 1 034 567,98 ..."},
        {"F3", AccountStatement::F3, Mode::Summary,
         "300 Duże kwoty 1 234 567,99 ... ... 200 000,01 1 034 567,98 ...",
         "310 Grosze ... ... 0,30 0,30 ... ...",
         "Razem: 1 234 567,99 ... ... 200 000,01 1 034 567,98 ..."},
        {"F3 by documents", AccountStatement::F3, Mode::ByDocuments,
         "300 Duże kwoty 1 234 567,99 ... ... 200 000,01 1 034 567,98 ...",
         "310 Grosze ... ... 0,30 0,30 ... ...",
         "Razem miesiąc:03 1 234 567,99 ... 0,00 200 000,01 1 034 567,98 ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prefix "3" leaves only 300 and 310. Each Razem row nets debit against credit, so
        // 310's 0,30 on both sides cancels and the total row matches the line of 300 (1 234 567,99
        // - 200 000,01 = 1 034 567,98).
        const QString text = run(c.statement, 3, c.mode, QStringLiteral("3"));
        EXPECT_EQ(lines(text, "300"), QList<QStringList>{words(c.large)});
        EXPECT_EQ(lines(text, "310"), QList<QStringList>{words(c.grosze)});
        const QStringList total = words(c.total);
        // value(0) yields an empty list when no such line exists, so a missing total fails the
        // comparison instead of indexing out of range.
        EXPECT_EQ(lines(text, total.first()).value(0), total);
    }
    const QString byDocuments = run(AccountStatement::F3, 3, Mode::ByDocuments, QStringLiteral("3"));
    // The second "Razem" is the month subtotal of 310: turnover of 0,30 on each side and nothing
    // as the closing balance.
    EXPECT_EQ(lines(byDocuments, "Razem").value(1), words("Razem miesiąc:03 ... ... 0,30 0,30 ... ..."))
        << "the month of 310 ends on nothing";
}

TEST_F(AccountStatementsTest, F2ListsTheMonthOrTheChosenDocument)
{
    AccountStatementSelection sel;
    sel.year = 2003;
    sel.month = 2;
    // Month 2 has only the February document: number 1., PK 2, and 25,00 on each side, with the
    // January documents left out.
    QString text = report::toText(makeDocumentListF2(*m_dm, m_session, sel)->run());
    EXPECT_TRUE(text.contains(QStringLiteral("Zestawienie dokumentów w m-cu: 2003  luty")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\.\\s+PK\\s+2\\s+2003-02-14\\s+25,00\\s+25,00"))));
    EXPECT_FALSE(text.contains(QStringLiteral("2003-01-01")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("R A Z E M\\s+25\\s+25"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Koniec")));

    // With chosenDocument the printout is of that one document, even though month still says
    // February.
    sel.chosenDocument = true;
    sel.documentId = march;
    text = report::toText(makeDocumentListF2(*m_dm, m_session, sel)->run());
    EXPECT_TRUE(text.contains(QStringLiteral("Wydruk dokumentu")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\.\\s+PK\\s+3\\s+2003-03-31\\s+15,50\\s+15,50"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Raty marca")));
    EXPECT_FALSE(text.contains(QStringLiteral("2003-02-14")));

    sel.chosenDocument = false;
    // A month with no documents still prints totals of 0 and the closing "Koniec".
    sel.month = 8;
    text = report::toText(makeDocumentListF2(*m_dm, m_session, sel)->run());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("R A Z E M\\s+0\\s+0"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Koniec")));
}

} // namespace
} // namespace kzp::test
