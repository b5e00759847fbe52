// Registering the month's deductions in the ledger: what is written, what a repeat replaces, what
// it never touches, and when it refuses.
#include "DeductionsFixture.h"

#include "cycle/logic/DeductionGeneration.h"
#include "cycle/logic/LedgerRegistration.h"
#include "store/Tables.h"

#include <algorithm>
#include <functional>

namespace kzp::test {
namespace {

class Registration : public Deductions {
public:
    // Members: one repaying a loan, one suspended, one whose loan is repaid in full, one without a loan.
    void prepareMonth()
    {
        makeFund();
        repaying = addMember({"Adamczyk"});
        loan = addLoan(repaying, {1000, 0, 120, 100, 0});
        suspended = addMember({"Baran", "Ewa", 0, true, {}, QDate(2003, 1, 1), QDate(2003, 12, 31)});
        addContribution(suspended, "10", 50);
        repaidInFull = addMember({"Cieślak"});
        addContribution(repaidInFull, "10", 50);
        fullLoan = addLoan(repaidInFull, {300, 0, 100, 100, 0});
        addRepayment(fullLoan, 300);
        withoutLoan = addMember({"Dudek"});
        addContribution(withoutLoan, "10", 50);
        ASSERT_TRUE(DeductionGeneration(ctx()).run(QDate(2003, 6, 20)).completed);
        // Installments the generation would not write: the clerk typed them.
        addDeduction(repaidInFull, "30", 40, QString(), QDate(2003, 6, 20));
        addDeduction(withoutLoan, "30", 25, QString(), QDate(2003, 6, 20));
        // Rows of June that are not the registration's.
        addContribution(repaying, "40", 0, QDate(2003, 6, 1), "Z", "Inicjacja");
        addContribution(repaying, "20", 30, QDate(2003, 6, 10), "Z", "KP 12/2003");
        addContribution(repaying, "20", 30, QDate(2003, 6, 30), "P", "Lista 6");
        refresh();
        dialogs().clear();
    }

    LedgerRegistration::Result registerMonth()
    {
        dialogs().answer(Dialogs::Yes);
        return LedgerRegistration(ctx()).run();
    }

    QList<QVariantList> registeredContributions()
    {
        return rows("WPLATY", {"IdentyfikatorPracownika", "Operacja", "Kwota", "DataOperacji", "Status", "Forma"},
                    "\"NrDokumentu\" = 'Generowane'");
    }
    QList<QVariantList> registeredRepayments()
    {
        return rows("RATY", {"IdentyfikatorPozyczki", "Operacja", "Kwota", "DataOperacji", "Status", "Forma"},
                    "\"NrDokumentu\" = 'Generowane'");
    }

    QString qualifiedPotr() { return store::Tables(m_world->db).qualified({fundFolder(), potrTable()}); }

    int repaying = 0, loan = 0, suspended = 0, repaidInFull = 0, fullLoan = 0, withoutLoan = 0;
};

TEST_F(Registration, WritesEveryDeductionAsPaidAndMarksIt)
{
    prepareMonth();
    const LedgerRegistration::Result r = registerMonth();
    EXPECT_TRUE(r.done);

    EXPECT_EQ(registeredContributions(),
              (QList<QVariantList>{{repaying, "20", 30.0, "2003-06-20", "Z", "L"},
                                   {repaying, "10", 50.0, "2003-06-20", "Z", "L"},
                                   {suspended, "20", 0.0, "2003-06-20", "Z", "L"},
                                   {repaidInFull, "20", 30.0, "2003-06-20", "Z", "L"},
                                   {withoutLoan, "20", 30.0, "2003-06-20", "Z", "L"}}));
    // A loan repaid in full still takes its member's installment.
    EXPECT_EQ(registeredRepayments(), (QList<QVariantList>{{loan, "30", 120.0, "2003-06-20", "Z", "L"},
                                                           {fullLoan, "30", 40.0, "2003-06-20", "Z", "L"}}));
    // The installment without a loan stays unregistered, with the message naming the member.
    EXPECT_EQ(deductions("\"Status\" IS NULL"), (QList<QVariantList>{{withoutLoan, "30", 25.0, QVariant()}}));
    EXPECT_EQ(deductions("\"Status\" = 'Z'").size(), 7);
    const QStringList texts = dialogs().texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], LedgerRegistration::ConfirmQuestion);
    EXPECT_EQ(texts[1], LedgerRegistration::noLoanText(QStringLiteral("Osoba %1").arg(withoutLoan)));
    EXPECT_EQ(dialogs().shown()[1].caption, LedgerRegistration::NoLoanCaption);
    // It says what it registered: 7 rows; installments 120 + 40, contributions 30 + 0 + 30 + 30,
    // the entry fee 50.
    EXPECT_EQ(texts[2], LedgerRegistration::Done
                            + QStringLiteral("\n\nPozycji: 7\nRaty    : 160 zł\nSkładki : 90 zł\nWpisowe : 50 zł"
                                             "\nRazem   : 300 zł"));
    EXPECT_EQ(dialogs().last().caption, LedgerRegistration::DoneCaption);
    // The month is recorded as registered; the batch switches are down again.
    EXPECT_EQ(dm().TKasy.field("RokImportu").asInt(), 2003);
    EXPECT_EQ(dm().TKasy.field("McImportu").asInt(), 6);
    EXPECT_FALSE(ctx().batch.any());
    // The member's card shows the new balance.
    ASSERT_TRUE(dm().TCzlonkowie.locate("IdentyfikatorPracownika", {repaying}));
    // (The opening contribution 0, the registered 30 and the payroll's 30; the "Z" row of
    // 2003-06-10 was an earlier registration's, with its document changed, and is replaced.)
    EXPECT_DOUBLE_EQ(dm().TCzlonkowie.field("Wklad").asFloat(), 0 + 30 + 30);
}

TEST_F(Registration, ARepeatReplacesTheMonthAndNothingElse)
{
    prepareMonth();
    registerMonth();
    const QList<QVariantList> firstContributions = registeredContributions();
    const QList<QVariantList> firstRepayments = registeredRepayments();
    // A member joins; his rows are generated and the month registered again.
    const int added = addMember({"Zieliński"});
    DeductionGeneration(ctx()).run(QDate(2003, 6, 25));
    dialogs().clear();
    dialogs().answer(Dialogs::Yes); // register again?
    dialogs().answer(Dialogs::Yes); // register?
    EXPECT_TRUE(LedgerRegistration(ctx()).run().done);
    EXPECT_EQ(dialogs().shown()[0].text, LedgerRegistration::RepeatQuestion);
    EXPECT_EQ(dialogs().shown()[0].caption, LedgerRegistration::RepeatCaption);

    QList<QVariantList> expected = firstContributions;
    expected.append({added, "20", 30.0, "2003-06-25", "Z", "L"});
    expected.append({added, "10", 50.0, "2003-06-25", "Z", "L"});
    QList<QVariantList> now = registeredContributions();
    std::sort(now.begin(), now.end(), [](const QVariantList& a, const QVariantList& b) {
        return std::make_pair(a[1].toString(), a[0].toInt()) < std::make_pair(b[1].toString(), b[0].toInt());
    });
    std::sort(expected.begin(), expected.end(), [](const QVariantList& a, const QVariantList& b) {
        return std::make_pair(a[1].toString(), a[0].toInt()) < std::make_pair(b[1].toString(), b[0].toInt());
    });
    EXPECT_EQ(now, expected) << "the month once, with the new member";
    EXPECT_EQ(registeredRepayments(), firstRepayments);
    // The opening contribution of the initial generation and the payroll's row of the month stay;
    // the "Z" row whose document the clerk changed was the first registration's and is gone.
    EXPECT_EQ(rows("WPLATY", {"NrDokumentu"}, "\"DataOperacji\" >= '2003-06-01' AND \"NrDokumentu\" <> 'Generowane'"),
              (QList<QVariantList>{{"Inicjacja"}, {"Lista 6"}}));
}

TEST_F(Registration, ARepeatRemovesRegisteredRowsWhoseDocumentTheClerkChanged)
{
    prepareMonth();
    registerMonth();
    const QList<QVariantList> contributions = registeredContributions();
    const QList<QVariantList> repayments = registeredRepayments();
    ASSERT_FALSE(contributions.isEmpty());
    ASSERT_FALSE(repayments.isEmpty());
    // In the member card the clerk gives a registered contribution and repayment their receipt's number.
    for (const char* table : {"WPLATY", "RATY"})
        m_world->db.exec(QStringLiteral("UPDATE %1 SET \"NrDokumentu\" = 'KP 7/2003' WHERE rowid = (SELECT min(rowid) "
                                        "FROM %1 WHERE \"NrDokumentu\" = 'Generowane')")
                             .arg(store::Tables(m_world->db).qualified({fundFolder(), QString::fromLatin1(table)})));
    dialogs().clear();
    dialogs().answer(Dialogs::Yes); // register again?
    ASSERT_TRUE(registerMonth().done);

    EXPECT_EQ(registeredContributions(), contributions) << "the month once";
    EXPECT_EQ(registeredRepayments(), repayments);
    EXPECT_TRUE(rows("WPLATY", {"Kwota"}, "\"NrDokumentu\" = 'KP 7/2003'").isEmpty());
    EXPECT_TRUE(rows("RATY", {"Kwota"}, "\"NrDokumentu\" = 'KP 7/2003'").isEmpty());
    EXPECT_EQ(rows("WPLATY", {"Operacja", "Status"}, "\"NrDokumentu\" = 'Inicjacja'"),
              (QList<QVariantList>{{"40", "Z"}}));
}

TEST_F(Registration, EachInstallmentGoesToTheLoanThatStillOwesIt)
{
    makeFund();
    const int member = addMember({"Adamczyk"});
    // The older loan owes 100 more, the newer one all of its 500.
    const int older = addLoan(member, {300, 0, 100, 100, 0, QDate(2002, 3, 10)});
    addRepayment(older, 200);
    const int newer = addLoan(member, {500, 0, 100, 100, 0, QDate(2003, 2, 10)});
    addDeduction(member, "30", 100, QString(), QDate(2003, 6, 20));
    addDeduction(member, "30", 100, QString(), QDate(2003, 6, 20));
    addDeduction(member, "30", 100, QString(), QDate(2003, 6, 20));
    refresh();

    ASSERT_TRUE(registerMonth().done);

    EXPECT_EQ(registeredRepayments(), (QList<QVariantList>{{older, "30", 100.0, "2003-06-20", "Z", "L"},
                                                           {newer, "30", 100.0, "2003-06-20", "Z", "L"},
                                                           {newer, "30", 100.0, "2003-06-20", "Z", "L"}}));
}

TEST_F(Registration, ARowTheDatabaseRefusesIsReportedInPolishAndTheRestIsRegistered)
{
    prepareMonth();
    // The database refuses the repayment of 40 (a trigger stands for a damaged page or a full disk).
    const QString raty = store::Tables(m_world->db).qualified({fundFolder(), QStringLiteral("RATY")});
    const QString schema = raty.section(QLatin1Char('.'), 0, 0);
    m_world->db.exec(QStringLiteral("CREATE TRIGGER %1.refuse BEFORE INSERT ON %2 WHEN NEW.\"Kwota\" = 40 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(schema, raty.section(QLatin1Char('.'), 1)));

    ASSERT_TRUE(registerMonth().done);

    EXPECT_EQ(registeredRepayments(), (QList<QVariantList>{{loan, "30", 120.0, "2003-06-20", "Z", "L"}}));
    const auto refusal = std::find_if(dialogs().shown().begin(), dialogs().shown().end(),
                                      [](const Dialogs::Message& m) { return m.caption == LedgerRegistration::RowErrorCaption; });
    ASSERT_NE(refusal, dialogs().shown().end()) << dialogs().texts().join(" | ").toStdString();
    EXPECT_TRUE(refusal->text.startsWith(QStringLiteral("Dane naruszają ograniczenie tabeli"))) << refusal->text.toStdString();
    EXPECT_TRUE(refusal->text.contains(QStringLiteral("refused"))) << refusal->text.toStdString();
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("Pozycji: 6"))) << dialogs().last().text.toStdString();
}

TEST_F(Registration, RefusesAndChangesNothingWhenItMayNotRun)
{
    struct Case {
        const char* name;
        std::function<void(Registration&)> arrange;
        QList<Dialogs::Button> answers;
        QString lastText;
    };
    const Case cases[] = {
        {"fund working with payroll", [](Registration& t) { t.setFund("CzyPlace", true); }, {},
         LedgerRegistration::PayrollFund},
        {"closed month", [](Registration& t) { t.setFund("DataZamkniecia", QDate(2003, 6, 30)); }, {},
         LedgerRegistration::ClosedMonth},
        {"nothing generated",
         [](Registration& t) { t.m_world->db.exec(QStringLiteral("DELETE FROM %1").arg(t.qualifiedPotr())); }, {},
         LedgerRegistration::NothingToRegister},
        {"registration declined", [](Registration&) {}, {Dialogs::No}, LedgerRegistration::ConfirmQuestion},
        {"no update right", [](Registration& t) { t.m_world->session.currentUser.rights[RightUpdate] = false; }, {},
         QStringLiteral("Nie masz uprawnień do aktualizacji !!!")},
        {"repeat declined",
         [](Registration& t) {
             t.setFund("RokImportu", 2003);
             t.setFund("McImportu", 6);
         },
         {Dialogs::No}, LedgerRegistration::RepeatQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorkingDirectory();
        prepareMonth();
        c.arrange(*this);
        const QList<QVariantList> before = deductions();
        for (Dialogs::Button b : c.answers)
            dialogs().answer(b);
        EXPECT_FALSE(LedgerRegistration(ctx()).run().done);
        EXPECT_EQ(dialogs().last().text, c.lastText);
        EXPECT_TRUE(registeredContributions().isEmpty());
        EXPECT_TRUE(registeredRepayments().isEmpty());
        EXPECT_EQ(deductions(), before);
        EXPECT_FALSE(ctx().batch.any());
    }
}

} // namespace
} // namespace kzp::test
