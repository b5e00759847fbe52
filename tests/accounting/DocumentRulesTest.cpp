// The rules every document and entry passes, in their order, and the lock.
#include "AccountingFixture.h"

#include "data/AccountingSwitches.h"

#include "accounting/logic/DocumentLock.h"
#include "accounting/logic/MonthlyPosting.h"
#include "data/TableNames.h"

#include <functional>

namespace kzp::test {
namespace {

using State = store::Cursor::State;

// Checks the rules that the document cursor TDokumenty and the entry cursor TDokPoz apply on
// insert, edit, post and remove, and the order in which they refuse. Each refusal surfaces as a
// store::RuleError, and the refusal helper returns its message so a case can compare it with the
// expected text; an empty string means the operation went through. The processing date is the last
// day of June 2003 and 2003-05-31 is the last closed day, so May dates fall in a closed month and
// June dates in an open one. The lock toggle, lockCheck, PostingInProgress and the report flag are
// checked for how they change these rules.
const QString NoRight = QStringLiteral("Brak uprawnień do aktualizacji !!!");
const QString LockedChange = QStringLiteral("Dokument zablokowany - > Zmiana niemożliwa !");
const QString ClosedSave = QStringLiteral("Miesiąc jest zamknięty !!! Nie jest możliwy dopis z wcześniejszą datą!!!");
const QString ClosedDelete = QStringLiteral("Miesiąc jest zamknięty !!! Niemożliwe kasowanie z wcześniejszą datą!!!");
const QString DeleteDocument = QStringLiteral("   Czy chcesz skasować wybrany dokument ?    ");
const QString DeleteEntry = QStringLiteral("   Czy chcesz skasować wybraną pozycję dokumentu ?    ");

// The message of the rule that refused `operation`, or empty when it went through.
QString refusal(const std::function<void()>& operation)
{
    // Only store::RuleError is caught. Any other exception leaves refusal and fails the test, so a
    // different kind of failure is never taken for a rule's refusal.
    try {
        operation();
    } catch (const store::RuleError& e) {
        return e.message();
    }
    // An empty QString stands for success, which is why the cases list QString() as the message of
    // an allowed operation.
    return QString();
}

class DocumentRulesTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the accounts and the code below are added to the fixture's
        // fund. The ids it returns are used everywhere in place of fixed numbers.
        AccountingFixture::SetUp();
        cash = addAccount("100", QStringLiteral("Kasa"));
        bank = addAccount("130", QStringLiteral("Rachunek bankowy"));
        code = addCode("PK", QStringLiteral("Polecenie księgowania"));
    }

    store::Cursor& docs() { return m_dm->TDokumenty; }
    store::Cursor& entries() { return m_dm->TDokPoz; }

    // A document with entries 1..n, current in TDokumenty.
    int documentWithEntries(const QDate& date, int n, int lock = 0)
    {
        const int doc = addDocument(date, code, 1, lock);
        // Entry lp gets a debit of 10 × lp and no credit, so with n = 2 the cash account holds
        // 10.0 and 20.0.
        for (int lp = 1; lp <= n; ++lp)
            addEntry(doc, lp, cash, 10.0 * lp, 0.0);
        // The rows are added outside the cursors, so the cursors are refreshed after the last
        // entry and before goToDocument looks the document up. entries() then shows this
        // document's rows.
        refreshAccounting();
        goToDocument(doc);
        return doc;
    }

    int cash = 0;
    int bank = 0;
    int code = 0;
};

TEST_F(DocumentRulesTest, ANewDocumentTakesTheProcessingYearAndMonthAndKeepsTheMonthWhenDatedElsewhere)
{
    // insert fills Rok, Mc and DataDokumentu from the processing date, 2003-06-30.
    docs().insert();
    EXPECT_EQ(docs().field("Rok").asInt(), 2003);
    EXPECT_EQ(docs().field("Mc").asInt(), 6);
    EXPECT_EQ(docs().field("DataDokumentu").asDate(), QDate(2003, 6, 30));
    docs().setValue("IdKoduDokumentu", code);
    docs().setValue("DataDokumentu", QDate(2003, 8, 14));
    // Posting an August date still stores Mc 6. The month is set on insert, not taken from the
    // date. rows returns dates as ISO strings.
    docs().post();
    EXPECT_EQ(rows(dokTableName(2003), {"Mc", "DataDokumentu"}),
              (QList<QVariantList>{{6, QStringLiteral("2003-08-14")}}));
}

TEST_F(DocumentRulesTest, SavingADocumentNeedsACodeADateOfTheYearAndAnOpenMonth)
{
    struct Case {
        const char* what;
        QVariant code;
        QVariant date;
        QString message;
    };
    // A date up to and including 2003-05-31 is in the closed month. 2003-06-01 is the first open
    // day, and its case is the only one that reaches the table.
    const QList<Case> cases = {
        {"no code", QVariant(), QDate(2003, 6, 2), QStringLiteral("Brak kodu dokumentu")},
        {"no date", 1, QVariant(), QStringLiteral("Data operacji niepoprawna")},
        {"the previous year", 1, QDate(2002, 12, 31), QStringLiteral("Dokument nie z tego roku")},
        {"the closing date itself", 1, QDate(2003, 5, 31), ClosedSave},
        {"the day after closing", 1, QDate(2003, 6, 1), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        docs().insert();
        if (!c.code.isNull())
            docs().setValue("IdKoduDokumentu", c.code);
        docs().setValue("DataDokumentu", c.date);
        EXPECT_EQ(refusal([&] { docs().post(); }), c.message);
        // A refused post keeps the row in Insert so it can still be corrected. A successful post
        // returns the cursor to Browse.
        EXPECT_EQ(docs().state(), c.message.isEmpty() ? State::Browse : State::Insert);
        // cancel drops the refused row before the next insert. After a successful post it leaves
        // the stored row in place.
        docs().cancel();
    }
    // Only the passing case was stored, so the table holds exactly one row.
    EXPECT_EQ(rows(dokTableName(2003), {"DataDokumentu"}), (QList<QVariantList>{{QStringLiteral("2003-06-01")}}));
}

TEST_F(DocumentRulesTest, DocumentInsertAndEditAreRefusedInTheirOrder)
{
    // The last argument 1 creates the document already locked.
    const int locked = addDocument(QDate(2003, 6, 5), code, 1, 1);
    refreshAccounting();
    goToDocument(locked);

    // The update right comes first.
    setRight(RightUpdate, false);
    EXPECT_EQ(refusal([&] { docs().insert(); }), NoRight);
    EXPECT_EQ(refusal([&] { docs().edit(); }), NoRight);
    setRight(RightUpdate, true);

    // A locked document cannot be changed.
    EXPECT_EQ(refusal([&] { docs().edit(); }), LockedChange);

    // An entry being typed blocks the documents.
    const int open = documentWithEntries(QDate(2003, 6, 6), 1);
    // The pending entry change is made on a second, unlocked document. The document cursor refuses
    // both insert and edit with the pending message, while the entry stays in Edit and the new
    // document stays current.
    entries().edit();
    entries().setValue("KwotaWN", 11.0);
    const QString pending = QStringLiteral("Zapisz lub anuluj zmiany w pozycjach dokumentu!!!");
    EXPECT_EQ(refusal([&] { docs().insert(); }), pending);
    EXPECT_EQ(refusal([&] { docs().edit(); }), pending);
    EXPECT_EQ(entries().state(), State::Edit);
    entries().cancel();
    EXPECT_EQ(docs().field("ID").asInt(), open);
}

TEST_F(DocumentRulesTest, DeletingADocumentIsRefusedInOrderAndAskedLast)
{
    struct Case {
        const char* what;
        QDate date;
        int lock;
        int entries;
        bool updateRight;
        Dialogs::Button answer;
        QString message;
        bool gone;
    };
    // The cases follow the order of the checks, and each one passes every earlier check. The
    // locked case lies in the closed month of May, so the lock comes before the month. The
    // closed-month case still has an entry, so the month comes before the entries. Only documents
    // with no entries reach the question.
    const QList<Case> cases = {
        {"no update right", QDate(2003, 6, 5), 1, 1, false, Dialogs::NoButton, NoRight, false},
        {"locked", QDate(2003, 5, 5), 1, 1, true, Dialogs::NoButton, LockedChange, false},
        {"closed month", QDate(2003, 5, 31), 0, 1, true, Dialogs::NoButton, ClosedDelete, false},
        {"entries left", QDate(2003, 6, 5), 0, 2, true, Dialogs::NoButton,
         QStringLiteral("Niemożliwe skasowanie - Skasuj najpierw pozycje dokumentu !!!"), false},
        {"answered No", QDate(2003, 6, 5), 0, 0, true, Dialogs::No, QStringLiteral(" Zrezygnowano z kasowania !!! "), false},
        {"answered Yes", QDate(2003, 6, 5), 0, 0, true, Dialogs::Yes, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown dialogs are cleared for each case, so only this case's question is counted.
        m_dialogs.clear();
        const int doc = documentWithEntries(c.date, c.entries, c.lock);
        setRight(RightUpdate, c.updateRight);
        // An answer is queued only for the cases that reach the question. The others are refused
        // before any dialog.
        if (c.answer != Dialogs::NoButton)
            m_dialogs.answer(c.answer);
        // Answering No is itself reported as a RuleError with its own message, and the document
        // stays.
        EXPECT_EQ(refusal([&] { docs().remove(); }), c.message);
        // The right is restored before the next case's document is created.
        setRight(RightUpdate, true);
        if (c.answer != Dialogs::NoButton) {
            ASSERT_EQ(m_dialogs.shown().size(), 1);
            EXPECT_EQ(m_dialogs.shown().first().text, DeleteDocument);
            EXPECT_EQ(m_dialogs.shown().first().caption, QString());
        }
        // The row is gone only in the Yes case.
        EXPECT_EQ(rows(dokTableName(2003), {"ID"}, QStringLiteral("ID = %1").arg(doc)).isEmpty(), c.gone);
    }
}

TEST_F(DocumentRulesTest, EntriesFollowTheDocumentsRightsLockAndOpenMonth)
{
    // The document is created locked, so the lock messages can be reached once the right is back.
    const int doc = documentWithEntries(QDate(2003, 6, 5), 1, 1);
    const QString pendingDocument = QStringLiteral("Zapisz lub anuluj zmiany w Dokumentach!!!");

    // The update right is checked first for all three entry operations.
    setRight(RightUpdate, false);
    EXPECT_EQ(refusal([&] { entries().insert(); }), NoRight);
    EXPECT_EQ(refusal([&] { entries().edit(); }), NoRight);
    EXPECT_EQ(refusal([&] { entries().remove(); }), NoRight);
    setRight(RightUpdate, true);

    // On a locked document, each entry operation has its own message. Edit shares LockedChange
    // with the document.
    EXPECT_EQ(refusal([&] { entries().insert(); }), QStringLiteral("Dokument zablokowany - > Dopis niemożliwy !"));
    EXPECT_EQ(refusal([&] { entries().edit(); }), LockedChange);
    EXPECT_EQ(refusal([&] { entries().remove(); }), QStringLiteral("Dokument zablokowany - > Kasowanie niemożliwe !"));

    // The document being changed blocks its entries.
    toggleDocumentLock(*m_dm);
    docs().edit();
    docs().setValue("Tresc", QStringLiteral("Zmieniany"));
    EXPECT_EQ(refusal([&] { entries().insert(); }), pendingDocument);
    EXPECT_EQ(refusal([&] { entries().edit(); }), pendingDocument);
    docs().cancel();

    // An entry needs an account; the entries of a closed month stay as they are.
    entries().insert();
    EXPECT_EQ(refusal([&] { entries().post(); }), QStringLiteral("Bark konta"));
    entries().cancel();

    // A May document becomes current. Its entry can still be put into Edit, and only post refuses
    // it with ClosedSave. remove gives ClosedDelete.
    const int closed = documentWithEntries(QDate(2003, 5, 20), 1);
    entries().edit();
    entries().setValue("KwotaWN", 99.0);
    EXPECT_EQ(refusal([&] { entries().post(); }), ClosedSave);
    entries().cancel();
    EXPECT_EQ(refusal([&] { entries().remove(); }), ClosedDelete);
    // The stored debit stays 10.0, the value addEntry gave to Lp 1.
    EXPECT_EQ(rows(dokPozTableName(2003), {"KwotaWN"}, QStringLiteral("IdDokumentu = %1").arg(closed)),
              (QList<QVariantList>{{10.0}}));
    // The locked document's entry survived the refused remove.
    EXPECT_FALSE(rows(dokPozTableName(2003), {"Id"}, QStringLiteral("IdDokumentu = %1").arg(doc)).isEmpty());
}

TEST_F(DocumentRulesTest, TheNextEntryIsOneAboveTheDocumentsHighestLp)
{
    struct Case {
        const char* what;
        QList<int> stored; // the entries' Lp in the order they were stored
        int deleted;
        int nextLp;
    };
    // nextLp is the highest Lp still stored plus one, not the count plus one. Deleting 3 from
    // {1,2,3} leaves 2 as the highest, so 3. Deleting 2 leaves 3, so 4. {1,5,2} gives 6, and no
    // entries gives 1.
    const QList<Case> cases = {{"no entries", {}, 0, 1},
                               {"entry 3 deleted", {1, 2, 3}, 3, 3},
                               {"entry 2 deleted", {1, 2, 3}, 2, 4},
                               {"an Lp typed out of order", {1, 5, 2}, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int doc = addDocument(QDate(2003, 6, 5), code, 1);
        for (int lp : c.stored)
            addEntry(doc, lp, cash, 10.0 * lp, 0.0);
        refreshAccounting();
        goToDocument(doc);
        if (c.deleted != 0) {
            // locate moves to the entry with that Lp. The queued Yes answers the delete question,
            // which has caption " ".
            ASSERT_TRUE(entries().locate("Lp", {c.deleted}));
            m_dialogs.answer(Dialogs::Yes);
            entries().remove();
            EXPECT_EQ(m_dialogs.last().text, DeleteEntry);
            EXPECT_EQ(m_dialogs.last().caption, QStringLiteral(" "));
        }
        // insert also sets IdDokumentu to the current document, which is checked after post.
        entries().insert();
        EXPECT_EQ(entries().field("Lp").asInt(), c.nextLp);
        entries().setValue("IdKonta", bank);
        entries().setValue("KwotaMA", 5.0);
        entries().post();
        EXPECT_EQ(entries().field("IdDokumentu").asInt(), doc);
    }
}

TEST_F(DocumentRulesTest, TotalsShowAnUnbalancedDocumentAndFollowItsEntries)
{
    // RazemWN sums the debits of the current document only: 100 + 0 + 0.5 = 100.5. RazemMA sums
    // its credits: 0 + 60 + 0.25 = 60.25. The other document's 7.0 on each side is not counted.
    const int doc = addDocument(QDate(2003, 6, 5), code, 1);
    addEntry(doc, 1, cash, 100.0, 0.0);
    addEntry(doc, 2, bank, 0.0, 60.0);
    addEntry(doc, 3, bank, 0.5, 0.25);
    const int other = addDocument(QDate(2003, 6, 6), code, 2);
    addEntry(other, 1, cash, 7.0, 7.0);
    refreshAccounting();
    goToDocument(doc);
    EXPECT_DOUBLE_EQ(docs().field("RazemWN").asFloat(), 100.5);
    EXPECT_DOUBLE_EQ(docs().field("RazemMA").asFloat(), 60.25);

    // Posting a 40.0 credit raises RazemMA to 100.25 at once. No dialog appears, although the
    // document now has 100.5 against 100.25.
    entries().insert();
    entries().setValue("IdKonta", bank);
    entries().setValue("KwotaMA", 40.0);
    entries().post();
    EXPECT_DOUBLE_EQ(docs().field("RazemMA").asFloat(), 100.25);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());

    // While the report flag is raised no totals are computed.
    m_dm->setReportFlag(true);
    docs().refreshRecord();
    EXPECT_TRUE(docs().field("RazemWN").isNull());
    m_dm->setReportFlag(false);
}

TEST_F(DocumentRulesTest, TheLockToggleLocksAndOpensADocument)
{
    documentWithEntries(QDate(2003, 6, 5), 1);
    // Blokada_calc is " " for an open document and "*" for a locked one.
    EXPECT_EQ(docs().field("Blokada_calc").asString(), QStringLiteral(" "));
    // The toggle saves the document and leaves it in Browse.
    toggleDocumentLock(*m_dm);
    EXPECT_EQ(docs().state(), State::Browse);
    EXPECT_EQ(docs().field("Blokada_calc").asString(), QStringLiteral("*"));
    EXPECT_EQ(refusal([&] { docs().edit(); }), LockedChange);
    EXPECT_EQ(refusal([&] { docs().remove(); }), LockedChange);
    EXPECT_EQ(refusal([&] { entries().insert(); }), QStringLiteral("Dokument zablokowany - > Dopis niemożliwy !"));
    // lockCheck is on after the toggle, which is why edit, remove and the entry insert are
    // refused.
    EXPECT_TRUE(lockCheck(*m_dm));

    toggleDocumentLock(*m_dm);
    EXPECT_EQ(docs().field("Blokada").asInt(), 0);
    EXPECT_EQ(docs().field("Blokada_calc").asString(), QStringLiteral(" "));
    // After the second toggle the document can be edited again, and cancel discards that edit.
    docs().edit();
    docs().cancel();
}

TEST_F(DocumentRulesTest, TheLockOfADocumentInAClosedMonthCannotBeToggledAndLockCheckingStaysOn)
{
    // An open and a locked May document both get the same refusal.
    for (int lock : {0, 1}) {
        SCOPED_TRACE(lock);
        const int doc = documentWithEntries(QDate(2003, 5, 10), 0, lock);
        // The toggle is refused with the save message, so it passes through the document's save
        // rules. The stored Blokada keeps its starting value.
        EXPECT_EQ(refusal([&] { toggleDocumentLock(*m_dm); }), ClosedSave);
        EXPECT_TRUE(lockCheck(*m_dm));
        EXPECT_EQ(docs().state(), State::Browse);
        EXPECT_EQ(rows(dokTableName(2003), {"Blokada"}, QStringLiteral("ID = %1").arg(doc)),
                  (QList<QVariantList>{{lock}}));
    }
}

TEST_F(DocumentRulesTest, WhilePostingADocumentIsMadeWithoutTheUpdateRightButTheSaveRulesHold)
{
    // PostingInProgress lasts until the end of the test. While it lives, the missing update right
    // does not refuse insert, and insert takes no defaults from the processing date.
    setRight(RightUpdate, false);
    const PostingInProgress posting(*m_dm);
    docs().insert();
    // No defaults from the processing date.
    EXPECT_TRUE(docs().field("Rok").isNull());
    EXPECT_TRUE(docs().field("DataDokumentu").isNull());
    docs().setValue("IdKoduDokumentu", 1);
    docs().setValue("DataDokumentu", QDate(2004, 1, 2));
    // The year and the closed month are still checked: 2004 gets the year message, May gets
    // ClosedSave, and June passes.
    EXPECT_EQ(refusal([&] { docs().post(); }), QStringLiteral("Dokument nie z tego roku"));
    docs().setValue("DataDokumentu", QDate(2003, 5, 2));
    EXPECT_EQ(refusal([&] { docs().post(); }), ClosedSave);
    docs().setValue("DataDokumentu", QDate(2003, 6, 2));
    docs().post();
    // Lp is set by hand here. The stored entry is Lp 1 on the cash account.
    entries().insert();
    entries().setValue("Lp", 1);
    entries().setValue("IdKonta", cash);
    entries().post();
    EXPECT_EQ(rows(dokPozTableName(2003), {"Lp", "IdKonta"}), (QList<QVariantList>{{1, cash}}));
}

TEST_F(DocumentRulesTest, ADocumentOfAClosedMonthCannotBeMovedOutOfIt)
{
    struct Case {
        const char* what;
        QDate from, to;
        QString refusal;
    };
    // The closed month is refused at both ends, as the old date of a May document and as a new
    // date in May. Moving from June to July stays in open months.
    const QList<Case> cases = {
        {"out of a closed month", QDate(2003, 5, 20), QDate(2003, 6, 20), ClosedSave},
        {"into a closed month", QDate(2003, 6, 20), QDate(2003, 5, 20), ClosedSave},
        {"within the open months", QDate(2003, 6, 20), QDate(2003, 7, 1), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int doc = documentWithEntries(c.from, 1);
        docs().edit();
        docs().setValue("DataDokumentu", c.to);
        EXPECT_EQ(refusal([&] { docs().post(); }), c.refusal);
        // A refused post leaves the document in edit, so it is cancelled. A stored one is already
        // back in Browse.
        if (docs().isEditing())
            docs().cancel();
        // The stored date is the new one only when the post went through.
        const QDate stored = c.refusal.isEmpty() ? c.to : c.from;
        EXPECT_EQ(rows(dokTableName(2003), {"DataDokumentu"}, QStringLiteral("ID = %1").arg(doc)),
                  (QList<QVariantList>{{stored.toString(Qt::ISODate)}}));
    }
}

TEST_F(DocumentRulesTest, AFailedLockToggleOnADocumentBeingChangedLeavesItsLockAsItWas)
{
    struct Case {
        const char* what;
        QDate date;
        int lock;
        QDate typed; // the change under way when the toggle is asked for
        QString refusal;
    };
    const QList<Case> cases = {
        {"a document of a closed month", QDate(2003, 5, 10), 0, QDate(2003, 5, 11), ClosedSave},
        {"a date typed from another year", QDate(2003, 6, 10), 1, QDate(2002, 6, 10),
         QStringLiteral("Dokument nie z tego roku")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        documentWithEntries(c.date, 0, c.lock);
        // Lock checking is off only while edit is called, so a locked document can enter Edit. It
        // is back on before the toggle.
        setLockCheck(*m_dm, false); // a locked document is put into edit the way the toggle does it
        docs().edit();
        setLockCheck(*m_dm, true);
        docs().setValue("DataDokumentu", c.typed);
        // The toggle fails on the typed date with the refusal the save rules give for that date.
        EXPECT_EQ(refusal([&] { toggleDocumentLock(*m_dm); }), c.refusal);
        ASSERT_EQ(docs().state(), State::Edit) << "the change under way stays open";
        // After the refusal the lock is unchanged and the typed date is kept, ready to be
        // corrected or cancelled.
        EXPECT_EQ(docs().field("Blokada").asInt(), c.lock);
        EXPECT_EQ(docs().field("DataDokumentu").asDate(), c.typed);
        EXPECT_TRUE(lockCheck(*m_dm));
        docs().cancel();
    }
}

TEST_F(DocumentRulesTest, AnEntryCannotBeAddedWhenTheYearHasNoDocument)
{
    // No document was added, so the year's document cursor is empty.
    refreshAccounting();
    ASSERT_TRUE(docs().isEmpty());
    EXPECT_EQ(refusal([&] { entries().insert(); }),
              QStringLiteral("Brak dokumentu księgowego - > Dopis niemożliwy ! Dopisz najpierw dokument."));
    // The refused insert leaves the entry cursor in Browse and writes no entry row.
    EXPECT_EQ(entries().state(), State::Browse);
    EXPECT_TRUE(rows(dokPozTableName(2003), {"Id"}).isEmpty());
}

} // namespace
} // namespace kzp::test
