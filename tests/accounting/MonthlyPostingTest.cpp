// The automatic monthly posting: its checks, its sums by operation and form, and its failures.
#include "AccountingFixture.h"

#include "data/AccountingSwitches.h"

#include "accounting/logic/MonthlyPosting.h"
#include "cycle/logic/MonthClosing.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp::test {
namespace {

using Outcome = MonthlyPosting::Outcome;

// Runs MonthlyPosting::run over contributions, repayments and loans added to the fixture's fund,
// then reads the stored documents and entries back to check what the posting wrote or refused. A
// map row pairs an operation code and a form letter with an account and a side: WN for debit, MA
// for credit. The posting sums the month's amounts that match each row and writes one entry per
// row whose rounded sum is above zero, all in one document dated with the run date. Dialogs are
// scripted through m_dialogs, and failures are checked to leave no document, no entry and an
// unchanged counter.
class MonthlyPostingTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        cash = addAccount("100", QStringLiteral("Kasa"));
        bank = addAccount("130", QStringLiteral("Rachunek bankowy"));
        loans = addAccount("240", QStringLiteral("Pożyczki członków"));
        funds = addAccount("851", QStringLiteral("Wkłady członków"));
    }

    // Posts with the date (the last day of June by default), answering the closing box with OK.
    MonthlyPosting::Result post(const QDate& date = QDate(2003, 6, 30), bool expectSuccess = true)
    {
        // Only a successful run ends with a message that needs an answer. Refused and failed runs
        // pass expectSuccess false, so no answer is queued for them.
        if (expectSuccess)
            m_dialogs.answer(Dialogs::Ok);
        // Each call builds a new MonthlyPosting over the fixture's context.
        return MonthlyPosting(*m_ctx).run(date);
    }

    // (Lp, account, debit, credit, text) of the entries of the document, in storing order.
    QList<QVariantList> entriesOf(int documentId)
    {
        return rows(dokPozTableName(2003), {"Lp", "IdKonta", "KwotaWN", "KwotaMA", "Tresc"},
                    QStringLiteral("IdDokumentu = %1").arg(documentId));
    }
    QList<QVariantList> documents()
    {
        // Index 0 is ID and index 5 is DataDokumentu, which the tests read by position.
        return rows(dokTableName(2003), {"ID", "Rok", "Mc", "NrDokumentu", "IdKoduDokumentu", "DataDokumentu",
                                         "Tresc", "Status"});
    }

    void setProcessingMonth(int month)
    {
        // The processing date becomes the last day of the month, so month 2 gives 2003-02-28.
        m_session.processingDate = DateTriple::fromValues(2003, month, QDate(2003, month, 1).daysInMonth());
    }

    int cash = 0;
    int bank = 0;
    int loans = 0;
    int funds = 0;
};

TEST_F(MonthlyPostingTest, ContributionsPostByFormAndAllFormsTogetherOnTheAccountsOfTheMap)
{
    addContribution("20", 100.0, "K", QDate(2003, 6, 3));
    addContribution("20", 50.0, "R", QDate(2003, 6, 10));
    addContribution("20", 7.0, QString(), QDate(2003, 6, 11)); // no form: only "-" and unknown forms see it
    addContribution("20", 1000.0, "K", QDate(2003, 7, 1));      // another month
    addContribution("10", 20.0, "L", QDate(2003, 6, 12));
    addContribution("50", 30.0, "K", QDate(2003, 6, 13));
    addRepayment(200.0, "P", QDate(2003, 6, 14));
    addRepayment(25.0, "K", QDate(2003, 6, 15));
    addLoan(QDate(2003, 6, 2), 3000.0);
    // Each map row gives the operation code, the form, the account id and the side.
    addMapRow("20", "-", funds, "WN");
    addMapRow("20", "K", cash, "MA");
    addMapRow("20", "K", cash, "MA"); // the same row twice posts twice
    addMapRow("20", "X", bank, "MA"); // a letter that is no form: the amounts without a known form
    addMapRow("XX", "K", loans, "WN"); // the form of a loans row is not read
    addMapRow("10", "L", cash, "WN");
    addMapRow("50", "-", funds, "MA");
    addMapRow("30", "P", bank, "WN");
    addMapRow("30", "-", loans, "MA");
    addMapRow("10", "K", cash, "WN"); // nothing to post for it
    refreshAccounting();

    const MonthlyPosting::Result result = post();
    EXPECT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(result.documentNumber, 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Zaksiegowano...\nUtworzono dokument  1"));
    EXPECT_EQ(m_dialogs.last().caption, QString());

    const QList<QVariantList> docs = documents();
    ASSERT_EQ(docs.size(), 1);
    // mid(1) skips the generated ID. The document is for year 2003, month 6, numbered 1, with code
    // 1, dated with the run date and given status "A".
    EXPECT_EQ(docs[0].mid(1), (QVariantList{2003, 6, 1, 1, QStringLiteral("2003-06-30"),
                                             QStringLiteral("Ksiegowanie miesięczne"), QStringLiteral("A")}));
    const QString fees = QStringLiteral("Wpisowe");
    const QString contributions = QStringLiteral("Składki");
    const QString installments = QStringLiteral("Spłata pożyczki");
    // The loans row comes first, though it was added fifth: 3000 on the loans debit. Row 20/"-"
    // sums every June contribution of 20 whatever its form: 100 + 50 + 7 = 157, leaving out July's
    // 1000. Each 20/K row posts the 100 of form K, the duplicate as well. 20/X gets only the 7
    // that has no form. The 50 of form R has no row of its own and reaches only the "-" row.
    EXPECT_EQ(entriesOf(docs[0][0].toInt()),
              (QList<QVariantList>{{1, loans, 3000.0, 0.0, QStringLiteral("Pobrane pożyczki")},
                                   {2, funds, 157.0, 0.0, contributions},
                                   {3, cash, 0.0, 100.0, contributions},
                                   {4, cash, 0.0, 100.0, contributions},
                                   {5, bank, 0.0, 7.0, contributions},
                                   {6, cash, 20.0, 0.0, fees},
                                   {7, funds, 0.0, 30.0, QStringLiteral("Zwrot wkładu")},
                                   {8, bank, 200.0, 0.0, installments},
                                   {9, loans, 0.0, 225.0, installments}}));
    EXPECT_EQ(rows(dokPozTableName(2003), {"Status"}, QStringLiteral("Status = 'A'")).size(), 9);
    // counter(2003, 1) now holds 1, the number the posting just used.
    EXPECT_EQ(counter(2003, 1), 1);
}

TEST_F(MonthlyPostingTest, ALoanOnTheLastDayCountsAndOneOnTheNextFirstDayDoesNot)
{
    // Only loans dated 1 to 30 June count: 10 + 100 = 110, posted on both sides of the two XX
    // rows.
    addLoan(QDate(2003, 5, 31), 1.0);
    addLoan(QDate(2003, 6, 1), 10.0);
    addLoan(QDate(2003, 6, 30), 100.0);
    addLoan(QDate(2003, 7, 1), 1000.0);
    addMapRow("XX", "-", loans, "WN");
    addMapRow("XX", "-", cash, "MA");
    refreshAccounting();
    const MonthlyPosting::Result result = post();
    ASSERT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(entriesOf(documents()[0][0].toInt()),
              (QList<QVariantList>{{1, loans, 110.0, 0.0, QStringLiteral("Pobrane pożyczki")},
                                   {2, cash, 0.0, 110.0, QStringLiteral("Pobrane pożyczki")}}));
}

TEST_F(MonthlyPostingTest, SumsThatRoundToNothingOrBelowPostNoEntryAndAnEmptyMonthStillGivesADocument)
{
    // 0.004 rounds to nothing, and the operation 50 sum is 10 - 25 = -15. Neither row writes an
    // entry, yet the document is still created and announced.
    addContribution("20", 0.004, "K", QDate(2003, 6, 3));
    addContribution("50", 10.0, "K", QDate(2003, 6, 3));
    addContribution("50", -25.0, "K", QDate(2003, 6, 4));
    addMapRow("20", "K", cash, "WN");
    addMapRow("50", "K", funds, "MA");
    refreshAccounting();
    const MonthlyPosting::Result result = post();
    EXPECT_EQ(result.outcome, Outcome::Posted);
    EXPECT_EQ(result.entries, 0);
    ASSERT_EQ(documents().size(), 1);
    EXPECT_TRUE(entriesOf(documents()[0][0].toInt()).isEmpty());
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Zaksiegowano...\nUtworzono dokument  1"));
}

TEST_F(MonthlyPostingTest, ADateOutsideTheProcessingMonthIsRefusedAndNothingIsPosted)
{
    struct Case {
        QDate date;
        QString message;
    };
    const QList<Case> cases = {
        {QDate(2003, 5, 31), QStringLiteral("Wybierz MIESIĄC zgodny z m-cem przetwarzania !!!")},
        {QDate(2002, 6, 30), QStringLiteral("Wybierz ROK zgodny z rokiem przetwarzania !!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        m_dialogs.clear();
        // No answer is queued. Exactly one error box appears, with caption Uwaga.
        post(c.date, false);
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.last().text, c.message);
        EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Uwaga"));
        EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    }
    // Neither case created a document or moved the counter from -1. periodEnd still gives the end
    // of the processing month.
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(counter(2003, 1), -1);
    EXPECT_EQ(MonthlyPosting(*m_ctx).periodEnd(), QDate(2003, 6, 30));
}

TEST_F(MonthlyPostingTest, PostingAMonthAgainAsksAndAddsASecondDocument)
{
    addContribution("20", 40.0, "L", QDate(2003, 6, 3));
    addMapRow("20", "-", cash, "WN");
    refreshAccounting();
    ASSERT_EQ(post().outcome, Outcome::Posted);

    const QString question =
        QStringLiteral("W tej kasie już ksiegowano miesiąc - automatem\nCzy chcesz ponownie zaksięgować ?");
    m_dialogs.clear();
    // Answering No to the repeat question gives Declined and no new document. No is also the
    // question's default button.
    m_dialogs.answer(Dialogs::No);
    EXPECT_EQ(MonthlyPosting(*m_ctx).run(QDate(2003, 6, 30)).outcome, Outcome::Declined);
    EXPECT_EQ(m_dialogs.texts(), QStringList{question});
    EXPECT_EQ(m_dialogs.last().defaultButton, Dialogs::No) << "Enter must not post the month twice";
    EXPECT_EQ(documents().size(), 1);

    m_dialogs.clear();
    m_dialogs.answer(Dialogs::Yes);
    // With Yes, a second document numbered 2 is made, dated with the run date 2003-06-20 and again
    // holding one entry.
    const MonthlyPosting::Result again = post(QDate(2003, 6, 20));
    EXPECT_EQ(again.outcome, Outcome::Posted);
    EXPECT_EQ(again.documentNumber, 2);
    EXPECT_EQ(m_dialogs.texts().first(), question);
    ASSERT_EQ(documents().size(), 2);
    EXPECT_EQ(entriesOf(documents()[1][0].toInt()).size(), 1);
    EXPECT_EQ(documents()[1][5], QStringLiteral("2003-06-20"));
}

TEST_F(MonthlyPostingTest, AMissingAccountFailsThePostingWithNothingLeftBehind)
{
    addContribution("20", 40.0, "L", QDate(2003, 6, 3));
    addRepayment(15.0, "L", QDate(2003, 6, 4));
    addMapRow("20", "-", cash, "WN");
    // The repayment row has account id 0, so posting its 15.0 entry fails with "Bark konta". That
    // error box uses the entry caption, and the "Nie Zaksiegowano" box follows it.
    addMapRow("30", "-", 0, "MA");
    refreshAccounting();
    const int before = m_dm->TDokumenty.recordCount();

    m_dialogs.clear();
    const MonthlyPosting::Result result = post(QDate(2003, 6, 30), false);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_EQ(m_dialogs.shown()[0].text, QStringLiteral("Bark konta"));
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Błąd podczas ksiegowania dekretu!!!"));
    EXPECT_EQ(m_dialogs.shown()[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(m_dialogs.shown()[1].text, QStringLiteral("Nie Zaksiegowano"));

    // Nothing the run wrote remains: no document, no entry, the counter at -1, the cursor count as
    // before and the posting flag cleared.
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_TRUE(rows(dokPozTableName(2003), {"Id"}).isEmpty());
    EXPECT_EQ(counter(2003, 1), -1);
    EXPECT_EQ(m_dm->TDokumenty.recordCount(), before);
    EXPECT_FALSE(postingInProgress(*m_dm));
}

TEST_F(MonthlyPostingTest, APostingDateInAClosedMonthFailsAtTheDocument)
{
    // The month itself is closed.
    m_dm->TKasy.edit();
    // A closing date of 2003-06-30 closes June itself, so the posting's own document falls in a
    // closed month.
    m_dm->TKasy.setValue("DataZamkniecia", QDate(2003, 6, 30));
    m_dm->TKasy.post();
    addMapRow("20", "-", cash, "WN");
    addContribution("20", 40.0, "L", QDate(2003, 6, 3));
    refreshAccounting();
    m_dialogs.clear();
    EXPECT_EQ(post(QDate(2003, 6, 30), false).outcome, Outcome::Failed);
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_EQ(m_dialogs.shown()[0].text,
              QStringLiteral("Miesiąc jest zamknięty !!! Nie jest możliwy dopis z wcześniejszą datą!!!"));
    // A failure on the document uses this caption. A failure on an entry uses the one ending in
    // "dekretu".
    EXPECT_EQ(m_dialogs.shown()[0].caption, QStringLiteral("Błąd podczas ksiegowania !!!"));
    EXPECT_EQ(m_dialogs.shown()[1].text, QStringLiteral("Nie Zaksiegowano"));
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(m_dm->TDokumenty.state(), store::Cursor::State::Browse);
}

TEST_F(MonthlyPostingTest, AUserWithoutTheUpdateRightIsRefusedAndWithItTheDocumentBecomesCurrent)
{
    setRight(RightUpdate, false);
    // A document with code 1 and number 4 is typed by hand, and the counter is set to 4 to match
    // it.
    const int hand = addDocument(QDate(2003, 6, 2), 1, 4);
    setCounter(2003, 1, 4);
    addContribution("20", 40.0, "L", QDate(2003, 6, 3));
    addMapRow("20", "-", cash, "WN");
    refreshAccounting();
    m_dialogs.clear();
    // Without the right the run stops with NoRight after one error box. Nothing is written and the
    // counter stays at 4.
    EXPECT_EQ(post(QDate(2003, 6, 30), false).outcome, Outcome::NoRight);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Nie masz uprawnień do aktualizacji !!!"));
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(documents().size(), 1) << "only the document typed by hand";
    EXPECT_EQ(counter(2003, 1), 4);

    setRight(RightUpdate, true);
    const MonthlyPosting::Result result = post();
    EXPECT_EQ(result.outcome, Outcome::Posted);
    // The number is the counter plus one, 5. The new document becomes current with RazemWN 40, and
    // TDokPoz shows its single entry.
    EXPECT_EQ(result.documentNumber, 5);
    EXPECT_NE(m_dm->TDokumenty.field("ID").asInt(), hand);
    EXPECT_EQ(m_dm->TDokumenty.field("NrDokumentu").asInt(), 5);
    EXPECT_DOUBLE_EQ(m_dm->TDokumenty.field("RazemWN").asFloat(), 40.0);
    EXPECT_EQ(m_dm->TDokPoz.recordCount(), 1);
}

TEST_F(MonthlyPostingTest, JanuaryAfterAYearClosingIsPostedWithoutAskingThoughTheOpeningBalanceIsThere)
{
    // The year closing wrote the opening balance: code 0, month 1, status "A".
    setClosingDate(QDate(2002, 12, 31));
    // With the year closed at the end of 2002, January is open and becomes the processing month.
    setProcessingMonth(1);
    const int bo = addDocument(QDate(2003, 1, 1), 0, 1, 0, QStringLiteral("A"));
    addEntry(bo, 1, cash, 500.0, 0.0);
    addContribution("20", 40.0, "L", QDate(2003, 1, 3));
    addMapRow("20", "-", cash, "WN");
    refreshAccounting();

    m_dialogs.clear();
    const MonthlyPosting::Result first = post(QDate(2003, 1, 31)); // an unexpected question fails the test
    EXPECT_EQ(first.outcome, Outcome::Posted);
    // Only the success message was shown, so the opening balance did not bring up the repeat
    // question. The year now has two documents: the opening balance and the posting.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Zaksiegowano...\nUtworzono dokument  1")});
    EXPECT_EQ(documents().size(), 2);

    // Once January is posted, it is asked about.
    m_dialogs.clear();
    m_dialogs.answer(Dialogs::No);
    // Once January has been posted, a second run asks, and No declines it.
    EXPECT_EQ(MonthlyPosting(*m_ctx).run(QDate(2003, 1, 31)).outcome, Outcome::Declined);
    EXPECT_EQ(documents().size(), 2);
}

TEST_F(MonthlyPostingTest, AStorageErrorIsToldInPolishAndLeavesNothingBehind)
{
    struct Case {
        const char* table; // where the disk "fills up"
        QString caption;
    };
    const QList<Case> cases = {
        {"document", QStringLiteral("Błąd podczas ksiegowania !!!")},
        {"entry", QStringLiteral("Błąd podczas ksiegowania dekretu!!!")},
    };
    addContribution("20", 40.0, "L", QDate(2003, 6, 3));
    addMapRow("20", "-", cash, "WN");
    refreshAccounting();
    // schemaFor gives the schema name of the fund folder, used to qualify the trigger and drop it
    // later.
    const QString schema = m_db.schemaFor(m_fundFolder, false);
    const QString engineText = QStringLiteral("database or disk is full");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table) == QStringLiteral("document") ? dokTableName(2003)
                                                                                          : dokPozTableName(2003);
        // The trigger makes every insert into the chosen table fail with the engine text.
        m_db.exec(QStringLiteral("CREATE TRIGGER %1.full BEFORE INSERT ON \"%2\" BEGIN SELECT RAISE(ABORT, '%3'); END")
                      .arg(schema, table, engineText));
        m_dialogs.clear();
        // Whether the failure hits the document or its entry, the run ends Failed and no document
        // remains.
        EXPECT_EQ(post(QDate(2003, 6, 30), false).outcome, Outcome::Failed);
        ASSERT_EQ(m_dialogs.shown().size(), 2);
        const Dialogs::Message error = m_dialogs.shown()[0];
        EXPECT_EQ(error.caption, c.caption);
        // The error text names the fund and ends with a newline followed by the engine's own
        // message.
        EXPECT_TRUE(error.text.contains(QStringLiteral("kasa Kas1"))) << error.text.toStdString();
        EXPECT_TRUE(error.text.endsWith(QStringLiteral("\n") + engineText)) << "the engine's text comes after";
        EXPECT_EQ(m_dialogs.shown()[1].text, QStringLiteral("Nie Zaksiegowano"));
        EXPECT_TRUE(documents().isEmpty());
        // The trigger is dropped so the next case starts with inserts allowed.
        m_db.exec(QStringLiteral("DROP TRIGGER %1.full").arg(schema));
    }
}

TEST_F(MonthlyPostingTest, AYearWithASupplementaryLoanPostsBalancedMonthsAndABalancedOpeningBalance)
{
    // A housing fund's map split by form: installments withheld by payroll ("P") and paid in cash ("K").
    const int payroll = addAccount("234", QStringLiteral("Rozrachunki z płacami"));
    // Loan payouts debit loans and credit bank. Repayments credit loans and debit payroll for form
    // P or cash for form K.
    addMapRow("XX", "-", loans, "WN");
    addMapRow("XX", "-", bank, "MA");
    addMapRow("30", "-", loans, "MA");
    addMapRow("30", "P", payroll, "WN");
    addMapRow("30", "K", cash, "WN");
    // January: a loan of 1 000,00; February and March: 300,00 and 385,00 repaid; June: a
    // supplementary loan of 600,00 takes in the remaining 315,00, the old loan is closed by the
    // repayment of form "*"; July: 100,00 repaid on the new loan.
    FundRows fund = fundRows();
    // A loan with a carried balance above zero is stored with status "U", any other with "Z". The
    // new row id is returned as an int for its repayments.
    const auto loan = [&fund](const QDate& date, double amount, double carried) {
        return int(fund.insert(table::Pozyczki, {{"IdentyfikatorPracownika", 1},
                                                 {"DataPozyczki", date},
                                                 {"KwotaPozyczki", amount},
                                                 {"KwotaSaldaStarego", carried},
                                                 {"ProcentOdsetek", 0.0},
                                                 {"Status", carried > 0 ? "U" : "Z"}}));
    };
    // Every repayment is stored as operation 30, so only the 30 map rows see it.
    const auto repayment = [&fund](int loanId, const QDate& date, double amount, const QString& form,
                                   const QString& status) {
        fund.insert(table::Raty, {{"IdentyfikatorPozyczki", loanId},
                                  {"Operacja", "30"},
                                  {"Kwota", amount},
                                  {"DataOperacji", date},
                                  {"Forma", form},
                                  {"Status", status}});
    };
    const int first = loan(QDate(2003, 1, 10), 1000.0, 0.0);
    repayment(first, QDate(2003, 2, 28), 300.0, "P", "P");
    repayment(first, QDate(2003, 3, 12), 385.0, "K", "Z");
    const int supplementary = loan(QDate(2003, 6, 10), 600.0, 315.0);
    repayment(first, QDate(2003, 6, 10), 315.0, "*", "U");
    repayment(supplementary, QDate(2003, 7, 31), 100.0, "P", "P");

    // With the year closed at the end of 2002, every month of 2003 is open when it is posted.
    setClosingDate(QDate(2002, 12, 31));
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        setProcessingMonth(month);
        refreshAccounting();
        // Each month is posted on its last day after the processing month moves to it. Months with
        // no movement must still post.
        ASSERT_EQ(post(QDate(2003, month, QDate(2003, month, 1).daysInMonth())).outcome, Outcome::Posted);
    }
    // "document: debit - credit" of every document of the year that does not balance.
    const auto unbalanced = [this](int year) {
        // Entries are grouped by document, and a group is kept only when debit minus credit,
        // rounded to 2 places, is not zero. total() gives 0.0 for a group without values.
        store::Statement q = m_db.prepare(
            QStringLiteral("SELECT IdDokumentu, round(total(KwotaWN) - total(KwotaMA), 2) FROM %1 GROUP BY IdDokumentu "
                           "HAVING round(total(KwotaWN) - total(KwotaMA), 2) <> 0")
                .arg(store::Tables(m_db).qualified({m_fundFolder, dokPozTableName(year)})));
        QStringList found;
        while (q.step())
            found << QStringLiteral("%1: %2").arg(q.int64(0)).arg(q.real(1));
        return found;
    };
    // Twelve documents are expected, one per month.
    EXPECT_EQ(documents().size(), 12);
    EXPECT_EQ(unbalanced(2003), QStringList()) << "every monthly document balances";

    // With the closing date at the end of November, MonthClosing closes December. The test expects
    // this to write the 2004 opening balance. On failure, the shown dialog texts are printed
    // joined by "|".
    setClosingDate(QDate(2003, 11, 30));
    ASSERT_TRUE(MonthClosing(*m_ctx).close()) << m_dialogs.texts().join('|').toStdString();
    EXPECT_EQ(unbalanced(2004), QStringList()) << "the opening balance balances";
    // The loans account carries what the members owe: 1 000 - 300 - 385 - 315 on the first loan,
    // 600 + 315 - 100 on the supplementary one.
    EXPECT_EQ(rows(dokPozTableName(2004), {"KwotaWN", "KwotaMA"}, QStringLiteral("IdKonta = %1").arg(loans)),
              (QList<QVariantList>{{815.0, 0.0}}));
}

} // namespace
} // namespace kzp::test
