// Rules every ledger table shares: closed months, the update right, typed dates, the who-changed
// stamp, the store's refusals and the batch modes.
#include "LedgerFixture.h"

#include "data/BatchModes.h"
#include "store/StoreError.h"
#include "store/Tables.h"

#include <limits>

namespace kzp::test {
namespace {

using Rules = LedgerFixture;

// The closing day itself belongs to the closed month: 2003-05-31 and any earlier date are refused,
// and 2003-06-01, the day after, is accepted.
TEST_F(Rules, ClosedMonthRefusesItsLastDayAndAcceptsTheNextDay)
{
    setFund("DataZamkniecia", "2003-05-31");
    const int m = addMember("Nowak", 1);
    struct Case {
        QDate date;
        QString expected;
    };
    // The contributions table's text; loans and repayments use their own spellings, checked below
    // and in the next test.
    const QString closed = "Miesiąc jest zamknięty !!! Niemożliwy dopis z wczesniejszą data!!!";
    for (const Case& c : {Case{QDate(2003, 5, 31), closed}, Case{QDate(2003, 1, 2), closed},
                          Case{QDate(2003, 6, 1), "<accepted>"}}) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        goToMember(m);
        dm->TWplaty.insert();
        dm->TWplaty.setValue("Operacja", "20");
        dm->TWplaty.setValue("Kwota", 30.0);
        dm->TWplaty.setValue("Forma", "K");
        dm->TWplaty.setValue("DataOperacji", c.date);
        // refusal returns the text the action was refused with, or "<accepted>" when it went
        // through.
        EXPECT_EQ(refusal([&] { dm->TWplaty.post(); }), c.expected);
        // Returns the cursor to browse so the next case can insert again.
        dm->TWplaty.cancel();
    }

    // Deletions and the other tables, each with its own text.
    const int loan = addLoan(m, QDate(2003, 6, 2), 1000);
    const int paid = addRepayment(loan, 100, QDate(2003, 5, 15));
    goToMember(m);
    goToLoan(loan);
    ASSERT_TRUE(dm->TRaty.locate("Identyfikator", {paid}));
    EXPECT_EQ(refusal([&] { dm->TRaty.remove(); }),
              "Miesiąc jest zamknięty !!! Niemożliwe kasowanie z wcześniejszą datą!!!");
    dialogs.answer(Dialogs::Yes); // unpaid: the change is confirmed
    dm->TPozyczki.edit();
    // Moving an open loan back onto the closing day is refused with the loan's own text.
    dm->TPozyczki.setValue("DataPozyczki", QDate(2003, 5, 31));
    EXPECT_EQ(refusal([&] { dm->TPozyczki.post(); }),
              "Miesiąc jest zamknięty !!! Niemożliwy dopis z wcześniejszą datą!!!");
}

// Re-dating a May row into open June is refused too, so the closed-month check looks at the stored
// date and not only the new one; the last case shows an open row can be re-dated freely.
TEST_F(Rules, ARowOfAClosedMonthCannotBeMovedIntoAnOpenMonth)
{
    setFund("DataZamkniecia", "2003-05-31");
    const int m = addMember("Nowak", 1);
    const int loan = addLoan(m, QDate(2003, 5, 20), 1000, 5, 3, 384, 333);
    const int repayment = addRepayment(loan, 384, QDate(2003, 5, 25));
    const int contribution = addContribution(m, "20", 30, QDate(2003, 5, 25));
    const int openLoan = addLoan(m, QDate(2003, 6, 2), 600, 5, 3, 210, 200);
    const int openRepayment = addRepayment(openLoan, 210, QDate(2003, 6, 3));
    goToMember(m);
    struct Case {
        const char* name;
        // A reference, so each case acts on the data module's live cursor.
        store::Cursor& cursor;
        std::function<void()> goToRow;
        const char* dateField;
        QString expected;
    };
    const Case cases[] = {
        {"contribution", dm->TWplaty, [&] { ASSERT_TRUE(dm->TWplaty.locate("Identyfikator", {contribution})); },
         "DataOperacji", "Miesiąc jest zamknięty !!! Niemożliwy dopis z wczesniejszą data!!!"},
        {"repayment", dm->TRaty,
         [&] {
             goToLoan(loan);
             ASSERT_TRUE(dm->TRaty.locate("Identyfikator", {repayment}));
         },
         "DataOperacji", "Miesiąc jest zamknięty !!! Nie jest możliwy dopis z wcześniejszą datą!!!"},
        {"loan", dm->TPozyczki, [&] { goToLoan(loan); }, "DataPozyczki",
         "Miesiąc jest zamknięty !!! Niemożliwy dopis z wcześniejszą datą!!!"},
        {"repayment of an open month", dm->TRaty,
         [&] {
             goToLoan(openLoan);
             ASSERT_TRUE(dm->TRaty.locate("Identyfikator", {openRepayment}));
         },
         "DataOperacji", "<accepted>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.goToRow();
        // Editing an unpaid loan asks a question first; queueing Yes lets the edit proceed.
        if (&c.cursor == &dm->TPozyczki)
            dialogs.answer(Dialogs::Yes); // the loan is unpaid: the change is confirmed
        c.cursor.edit();
        c.cursor.setValue(c.dateField, QDate(2003, 6, 20));
        EXPECT_EQ(refusal([&] { c.cursor.post(); }), c.expected);
        c.cursor.cancel();
    }
    // Direct SQL confirms that none of the refused re-datings reached the store: every May row
    // still has its May date.
    EXPECT_EQ(sqlValue("SELECT count(*) FROM " + fundTable("WPLATY") + " WHERE DataOperacji = '2003-05-25'").toInt(), 1);
    EXPECT_EQ(sqlValue("SELECT count(*) FROM " + fundTable("RATY") + " WHERE DataOperacji = '2003-05-25'").toInt(), 1);
    EXPECT_EQ(sqlValue("SELECT count(*) FROM " + fundTable("POZYCZKI") + " WHERE DataPozyczki = '2003-05-20'").toInt(), 1);
}

// Typed text with more than two decimals, beyond ±999 999 999,99, or not a finite number is
// refused and leaves the field at its previous value, which is why the expected stored value stays
// at the last accepted -999999999.99.
TEST_F(Rules, AmountsBeyondTheFieldsBoundsOrGroszeAreRefused)
{
    const int m = addMember("Nowak", 1);
    goToMember(m);
    dm->TWplaty.insert();
    store::Field amount = dm->TWplaty.field("Kwota");
    struct Case {
        const char* typed;
        QString expected;
        double stored; // the field's value afterwards
    };
    const Case cases[] = {
        {"12,34", "<accepted>", 12.34},
        {"12,340", "<accepted>", 12.34},
        {"-999 999 999,99", "<accepted>", -999999999.99},
        {"12,345", "Kwota „12,345” ma więcej niż dwa miejsca po przecinku !!!", -999999999.99},
        {"1000000000", "Kwota 1 000 000 000,00 zł przekracza dopuszczalne 999 999 999,99 zł !!!", -999999999.99},
        {"1e308", "„1e308” nie jest poprawną liczbą.", -999999999.99},
        {"inf", "„inf” nie jest poprawną liczbą.", -999999999.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(refusal([&] { amount.setText(QString::fromUtf8(c.typed)); }), c.expected);
        EXPECT_EQ(amount.asFloat(), c.stored);
    }
    // Values set by the program are held to the same bounds.
    EXPECT_EQ(refusal([&] { amount.setValue(1e308); }), "Kwota 1e+308 zł przekracza dopuszczalne 999 999 999,99 zł !!!");
    EXPECT_EQ(refusal([&] { amount.setValue(std::numeric_limits<double>::infinity()); }), "Kwota nie jest poprawną liczbą !!!");
    dm->TWplaty.cancel();

    // A loan whose installment would exceed the bound is not planned, let alone stored.
    dm->TPozyczki.insert();
    dm->TPozyczki.setValue("DataPozyczki", QDate(2003, 6, 10));
    dm->TPozyczki.setValue("KwotaPozyczki", 999999999.99);
    dm->TPozyczki.setValue("IloscRat", 1);
    // A single installment of the maximum amount would exceed the bound, so planning is refused
    // with an amount text whose start alone is compared, and the unplanned loan then fails the sum
    // check on post.
    EXPECT_EQ(refusal([&] { rules->calculateInstallments(); }).left(6), "Kwota ");
    EXPECT_EQ(refusal([&] { dm->TPozyczki.post(); }), "Suma rat nie daje  KWOTY RAZEM!!!");
    dm->TPozyczki.cancel();
    EXPECT_EQ(sqlValue("SELECT count(*) FROM " + fundTable("POZYCZKI")).toInt(), 0);
}

TEST_F(Rules, EmptyClosingDateClosesNothing)
{
    // With no closing date set, even a row from 1998 is deleted once the confirmation is answered
    // Yes.
    const int m = addMember("Nowak", 1);
    const int old = addContribution(m, "20", 30, QDate(1998, 1, 31));
    goToMember(m);
    ASSERT_TRUE(dm->TWplaty.locate("Identyfikator", {old}));
    dialogs.answer(Dialogs::Yes);
    dm->TWplaty.remove();
    EXPECT_EQ(sqlValue("SELECT count(*) FROM " + fundTable("WPLATY")).toInt(), 0);
}

TEST_F(Rules, WithoutTheUpdateRightEveryInsertAndDeletionIsRefused)
{
    const int m = addMember("Nowak", 1);
    const int loan = addLoan(m, QDate(2003, 6, 1), 1000, 5, 3, 384, 333);
    addRepayment(loan, 384, QDate(2003, 6, 5));
    addContribution(m, "20", 30, QDate(2003, 6, 5));
    goToMember(m);
    // With the update right off, each operation below is refused before any question is asked, and
    // every cursor stays in browse.
    session.currentUser.rights[RightUpdate] = false;
    const QString noRight = "Brak uprawnień do aktualizacji !!!";
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"member insert", [&] { dm->TCzlonkowie.insert(); }},
        {"member delete", [&] { dm->TCzlonkowie.remove(); }},
        {"contribution insert", [&] { dm->TWplaty.insert(); }},
        {"contribution delete", [&] { dm->TWplaty.remove(); }},
        {"loan insert", [&] { dm->TPozyczki.insert(); }},
        {"loan edit", [&] { dm->TPozyczki.edit(); }},
        {"loan delete", [&] { dm->TPozyczki.remove(); }},
        {"repayment insert", [&] { dm->TRaty.insert(); }},
        {"repayment edit", [&] { dm->TRaty.edit(); }},
        {"repayment delete", [&] { dm->TRaty.remove(); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(refusal(operation), noRight);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    for (store::Cursor* c : {&dm->TCzlonkowie, &dm->TWplaty, &dm->TPozyczki, &dm->TRaty})
        EXPECT_EQ(c->state(), store::Cursor::State::Browse) << c->name().toStdString();

    // A member may still be changed and stored.
    dm->TCzlonkowie.edit();
    // Editing a member is not gated by the right, unlike inserting or deleting one.
    dm->TCzlonkowie.setValue("Imie", "Adam");
    EXPECT_EQ(refusal([&] { dm->TCzlonkowie.post(); }), "<accepted>");
}

// A field handles an invalid typed date in one of three ways: a loan date is refused and keeps its
// old value, a contribution date is emptied and refused, and a joining date is emptied with no
// refusal.
TEST_F(Rules, TypedDatesHaveThreeBehaviours)
{
    const int m = addMember("Nowak", 1);
    addLoan(m, QDate(2003, 6, 1), 1000);
    goToMember(m);

    // A loan keeps its previous date.
    dialogs.answer(Dialogs::Yes); // the loan is unpaid
    dm->TPozyczki.edit();
    EXPECT_EQ(refusal([&] { dm->TPozyczki.field("DataPozyczki").setText("2003-02-30"); }),
              "Data pożyczki musi być dobrze określona !!!");
    EXPECT_EQ(dm->TPozyczki.field("DataPozyczki").asDate(), QDate(2003, 6, 1));
    dm->TPozyczki.field("DataPozyczki").setText("2003-06-03");
    EXPECT_EQ(dm->TPozyczki.field("DataPozyczki").asDate(), QDate(2003, 6, 3));
    // Without leading zeros, as the date editor takes it.
    dm->TPozyczki.field("DataPozyczki").setText("2003-6-4");
    EXPECT_EQ(dm->TPozyczki.field("DataPozyczki").asDate(), QDate(2003, 6, 4));
    dm->TPozyczki.cancel();

    // A contribution's date is emptied, then refused.
    dm->TWplaty.insert();
    EXPECT_EQ(refusal([&] { dm->TWplaty.field("DataOperacji").setText("2003-13-01"); }),
              "Data  operacji musi być dobrze określona !!!");
    EXPECT_TRUE(dm->TWplaty.field("DataOperacji").isNull());
    dm->TWplaty.cancel();

    // A joining date is emptied without a word.
    dialogs.clear();
    dm->TCzlonkowie.edit();
    dm->TCzlonkowie.field("DataWpisuDoKasy").setText("2003-01-15");
    EXPECT_EQ(dm->TCzlonkowie.field("DataWpisuDoKasy").asDate(), QDate(2003, 1, 15));
    dm->TCzlonkowie.field("DataWpisuDoKasy").setText("2003-2-5"); // taken, never emptied
    EXPECT_EQ(dm->TCzlonkowie.field("DataWpisuDoKasy").asDate(), QDate(2003, 2, 5));
    // 2003-02-30 is no date: the joining field takes the text without refusal and ends up null.
    EXPECT_EQ(refusal([&] { dm->TCzlonkowie.field("DataWpisuDoKasy").setText("2003-02-30"); }), "<accepted>");
    EXPECT_TRUE(dm->TCzlonkowie.field("DataWpisuDoKasy").isNull());
    EXPECT_EQ(refusal([&] { dm->TCzlonkowie.field("DataWpisuDoKasy").setText(""); }), "<accepted>");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Rules, WhoChangedStampAndName)
{
    const int m = addMember("Nowak", 1);
    goToMember(m);
    // A row the payroll import wrote keeps the importer's stamp.
    {
        // The guard raises the payroll-import flag for this block only and lowers it when the
        // block ends, as checked right after.
        BatchModeGuard import(ctx->batch.payrollImport);
        dm->TWplaty.insert();
        dm->TWplaty.setValue("Operacja", "20");
        dm->TWplaty.setValue("Kwota", 30.0);
        dm->TWplaty.setValue("DataOperacji", QDate(2003, 6, 30));
        dm->TWplaty.setValue("Status", "P");
        // During the import the given stamp 3 is kept rather than replaced by the clerk's.
        dm->TWplaty.setValue("KtoZmienil", 3);
        dm->TWplaty.post();
    }
    EXPECT_FALSE(ctx->batch.payrollImport);
    EXPECT_EQ(dm->TWplaty.field("KtoZmienil").asInt(), 3);
    EXPECT_EQ(dm->TWplaty.field("KtoZmienilNazwisko").asString(), "Import płac");

    // Stored again by hand, it is the clerk's.
    dm->TWplaty.edit();
    dm->TWplaty.setValue("Forma", "K");
    dm->TWplaty.post();
    // A post by hand overwrites the stamp with 7, the clerk's id in this session, and the name
    // follows it.
    EXPECT_EQ(dm->TWplaty.field("KtoZmienil").asInt(), 7);
    EXPECT_EQ(dm->TWplaty.field("KtoZmienilNazwisko").asString(), "Anna Kasjer");

    // A user who no longer exists has no name.
    exec("UPDATE " + fundTable("CZLONKOWIE") + " SET KtoZmienil = 99");
    dm->TCzlonkowie.refresh();
    EXPECT_EQ(dm->TCzlonkowie.field("KtoZmienilNazwisko").asString(), "");
}

// The store refuses a second member with employee number 15; the rules show an error dialog, throw
// Abort, cancel the insert and leave the cursor on the existing member.
TEST_F(Rules, AStoreRefusalOfAMemberCancelsWhatWasTyped)
{
    addMember("Nowak", 15);
    dm->TCzlonkowie.insert();
    dm->TCzlonkowie.setValue("Nazwisko", "Kowalski");
    dm->TCzlonkowie.setValue("NrPracownika", 15);
    EXPECT_THROW(dm->TCzlonkowie.post(), store::Abort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Pracownik już przypisany do tej kasy !!!"});
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(dm->TCzlonkowie.state(), store::Cursor::State::Browse);
    EXPECT_EQ(dm->TCzlonkowie.recordCount(), 1);
    EXPECT_EQ(dm->TCzlonkowie.field("Nazwisko").asString(), "Nowak");
}

TEST_F(Rules, AStoreRefusalOfAnAccountingEntryCancelsIt)
{
    // A store that keeps entry numbers unique within a document.
    exec("CREATE UNIQUE INDEX " + store::Tables(db).qualified({dm->fundFolder(), "lp_unique"}) + " ON " +
         store::quoteIdentifier("DokPoz2003") + " (IdDokumentu, Lp)");
    store::Cursor& docs = dm->TDokumenty;
    docs.insert();
    docs.setValue("DataDokumentu", QDate(2003, 6, 30));
    docs.post();
    // The first attempt stores Lp 1; the second, with the same Lp, hits the index.
    for (int attempt = 0; attempt < 2; ++attempt) {
        dm->TDokPoz.insert();
        dm->TDokPoz.setValue("Lp", 1);
        dm->TDokPoz.setValue("KwotaWN", 10.0);
        if (attempt == 0)
            dm->TDokPoz.post();
        else
            EXPECT_THROW(dm->TDokPoz.post(), store::Abort);
    }
    // Only one dialog was shown, since the first post raised none.
    EXPECT_EQ(dialogs.texts(), QStringList{"Taka Lp. juz istnieje !!!"});
    EXPECT_EQ(dm->TDokPoz.state(), store::Cursor::State::Browse);
    EXPECT_EQ(dm->TDokPoz.recordCount(), 1);
}

// Dropping the table makes the post fail for a reason other than uniqueness; that error propagates
// as StoreError and no duplicate message is shown.
TEST_F(Rules, OtherStoreErrorsAreNotReportedAsADuplicate)
{
    addMember("Nowak", 15);
    dm->TCzlonkowie.edit();
    dm->TCzlonkowie.setValue("Imie", "Adam");
    exec("DROP TABLE " + fundTable("CZLONKOWIE"));
    EXPECT_THROW(dm->TCzlonkowie.post(), store::StoreError);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Which batch modes silence which rule: a row that breaks every rule is stored in the modes that
// skip the store rule, and refused in the others.
TEST_F(Rules, BatchModesSkipTheRulesOfTheirTables)
{
    const int m = addMember("Nowak", 1);
    const int loan = addLoan(m, QDate(2003, 6, 1), 1000, 5, 3, 384, 333);
    goToMember(m);
    goToLoan(loan);
    struct Case {
        const char* name;
        bool BatchModes::*mode;
        bool contributionSkipped;
        bool repaymentSkipped;
    };
    // Payroll import and data purge skip both tables' rules, initial generation skips only the
    // contribution rules, and worksheet skips neither.
    const Case cases[] = {
        {"payroll import", &BatchModes::payrollImport, true, true},
        {"data purge", &BatchModes::dataPurge, true, true},
        {"initial generation", &BatchModes::initialGeneration, true, false},
        {"worksheet", &BatchModes::worksheet, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchModeGuard guard(ctx->batch.*c.mode);
        // The right is granted in the modes that do not skip the rules, so the refusal observed
        // comes from the row's content.
        if (c.mode == &BatchModes::initialGeneration || c.mode == &BatchModes::worksheet)
            session.currentUser.rights[RightUpdate] = true;
        dm->TWplaty.insert();
        // A zero amount breaks the first contribution rule, so a mode that does not skip the rules
        // refuses the row with that text.
        dm->TWplaty.setValue("Kwota", 0.0);
        const QString contribution = refusal([&] { dm->TWplaty.post(); });
        EXPECT_EQ(contribution, c.contributionSkipped ? "<accepted>" : "Kwota operacji nie jest poprawna !!!");
        dm->TWplaty.cancel();
        dm->TRaty.insert();
        const QString repayment = refusal([&] { dm->TRaty.post(); });
        // The processing date is proposed, so the missing form is what the rules see first.
        EXPECT_EQ(repayment, c.repaymentSkipped ? "<accepted>" : "Forma płatności nie jest określona");
        dm->TRaty.cancel();
    }
    // Every mode was lowered again; the stored rows kept no stamp of the clerk.
    EXPECT_FALSE(ctx->batch.any());
    EXPECT_EQ(sqlValue("SELECT count(*) FROM " + fundTable("WPLATY") + " WHERE KtoZmienil = 7").toInt(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Initial generation skips the contribution rules on post but still checks the update right when
// an insert starts; payroll import raised on top lets the insert through.
TEST_F(Rules, ContributionRulesInitialGenerationStillChecksTheStartOfAnInsert)
{
    addMember("Nowak", 1);
    session.currentUser.rights[RightUpdate] = false;
    BatchModeGuard generation(ctx->batch.initialGeneration);
    EXPECT_EQ(refusal([&] { dm->TWplaty.insert(); }), "Brak uprawnień do aktualizacji !!!");
    // Both guards are active at once and both are lowered when the test ends.
    BatchModeGuard import(ctx->batch.payrollImport);
    EXPECT_EQ(refusal([&] { dm->TWplaty.insert(); }), "<accepted>");
}

} // namespace
} // namespace kzp::test
