// The documents window clicked through: a hand document with its entries, its lock, the closing
// questions, and the posting and counters reached from it.
#include "AccountingFixture.h"

#include "data/AccountingSwitches.h"
#include "WindowHelpers.h"

#include "accounting/DocumentsPane.h"
#include "accounting/EntriesPane.h"
#include "accounting/TFDokumentyKsiegowe.h"
#include "accounting/TFKsiegowanieAuto.h"
#include "accounting/TFNumeryDok.h"
#include "data/TableNames.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"

#include <QDateEdit>
#include <functional>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace kzp::test {
namespace {

using widgets::CursorNavigator;

// SetUp makes two accounts and one document code, then builds, prepares and shows the documents
// window, waiting until it is exposed. TearDown destroys the window before running the fixture's
// own teardown.
class TFDokumentyKsiegoweTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        cash = addAccount("100", QStringLiteral("Kasa"));
        bank = addAccount("130", QStringLiteral("Rachunek bankowy"));
        code = addCode("PK", QStringLiteral("Polecenie księgowania"));
        window = std::make_unique<TFDokumentyKsiegowe>(*m_ctx);
        window->prepare();
        showAndWait(*window);
    }
    void TearDown() override
    {
        window.reset();
        AccountingFixture::TearDown();
    }

    DocumentsPane* docs() { return window->documents(); }
    EntriesPane* entries() { return window->entries(); }
    // Column 0 of the documents grid carries the lock mark: "*" for a locked document and " " for
    // an unlocked one.
    QString lockMark(int row)
    {
        auto* model = docs()->grid()->model();
        return model->data(model->index(row, 0)).toString();
    }

    // Inserts an entry through its navigator, checks the label reads Dopis, then picks the
    // account, types debit and credit, and posts. A failed ASSERT here returns only from this
    // helper, not from the calling test.
    void addEntryByHand(int account, const QString& wn, const QString& ma)
    {
        ASSERT_TRUE(entries()->navigator()->trigger(CursorNavigator::Insert));
        EXPECT_EQ(entries()->functionLabel()->text(), QStringLiteral("Dopis"));
        pick(entries()->accountCombo(), "Id", account);
        type(entries()->debitEdit(), wn);
        type(entries()->creditEdit(), ma);
        ASSERT_TRUE(entries()->navigator()->trigger(CursorNavigator::Post));
    }

    std::unique_ptr<TFDokumentyKsiegowe> window;
    int cash = 0;
    int bank = 0;
    int code = 0;
};

TEST_F(TFDokumentyKsiegoweTest, AHandDocumentIsWrittenLockedUnlockedEmptiedAndDeleted)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KZP przy ZM Beskid"));
    ASSERT_TRUE(docs()->navigator()->trigger(CursorNavigator::Insert));
    EXPECT_EQ(docs()->functionLabel()->text(), QStringLiteral("Dopis"));
    pick(docs()->codeCombo(), "Id", code);
    // Choosing the code alone puts the proposed number 1 into the number editor.
    EXPECT_EQ(docs()->numberEdit()->text(), QStringLiteral("1"));
    type(docs()->textEdit(), QStringLiteral("Wpłata do banku"));
    ASSERT_TRUE(docs()->navigator()->trigger(CursorNavigator::Post));
    // After a successful post the function label is empty again.
    EXPECT_EQ(docs()->functionLabel()->text(), QString());
    ASSERT_EQ(m_dm->TDokumenty.recordCount(), 1);

    // The same amount is typed with a comma decimal in two forms, 150,50 and 150,5. The entries
    // are numbered 1 and 2, and the document's debit total becomes 150.5.
    addEntryByHand(bank, QStringLiteral("150,50"), QString());
    addEntryByHand(cash, QString(), QStringLiteral("150,5"));
    EXPECT_EQ(m_dm->TDokPoz.recordCount(), 2);
    EXPECT_EQ(m_dm->TDokPoz.field("Lp").asInt(), 2);
    EXPECT_DOUBLE_EQ(m_dm->TDokumenty.field("RazemWN").asFloat(), 150.5);
    // The debit total label shows the same text as the document's RazemWN field.
    EXPECT_EQ(entries()->debitTotal()->text(), m_dm->TDokumenty.field("RazemWN").displayText());
    EXPECT_FALSE(entries()->creditTotal()->text().isEmpty());

    // Locked: the mark shows, nothing can be changed.
    menuAction(docs()->gridMenu(), QStringLiteral("B L O K A D A dokumentu"))->trigger();
    EXPECT_EQ(lockMark(0), QStringLiteral("*"));
    m_dialogs.clear();
    // Each refused command returns false and shows one message. The messages arrive in the order
    // edit, insert, delete.
    EXPECT_FALSE(docs()->navigator()->trigger(CursorNavigator::Edit));
    EXPECT_FALSE(entries()->navigator()->trigger(CursorNavigator::Insert));
    EXPECT_FALSE(entries()->navigator()->trigger(CursorNavigator::Delete));
    EXPECT_EQ(m_dialogs.texts(), (QStringList{QStringLiteral("Dokument zablokowany - > Zmiana niemożliwa !"),
                                              QStringLiteral("Dokument zablokowany - > Dopis niemożliwy !"),
                                              QStringLiteral("Dokument zablokowany - > Kasowanie niemożliwe !")}));

    // Unlocked, emptied and deleted.
    menuAction(docs()->gridMenu(), QStringLiteral("B L O K A D A dokumentu"))->trigger();
    EXPECT_EQ(lockMark(0), QStringLiteral(" "));
    m_dialogs.clear();
    m_dialogs.answer(Dialogs::Yes);
    // Even with a Yes queued, deleting a document that still has entries is refused.
    EXPECT_FALSE(docs()->navigator()->trigger(CursorNavigator::Delete)); // entries left: refused first
    m_dialogs.clear();
    // Each entry deletion asks for confirmation, which is answered Yes.
    for (int i = 0; i < 2; ++i) {
        m_dialogs.answer(Dialogs::Yes);
        ASSERT_TRUE(entries()->navigator()->trigger(CursorNavigator::Delete));
    }
    // With both entries gone, the document's debit total falls to 0.
    EXPECT_DOUBLE_EQ(m_dm->TDokumenty.field("RazemWN").asFloat(), 0.0);
    m_dialogs.answer(Dialogs::Yes);
    ASSERT_TRUE(docs()->navigator()->trigger(CursorNavigator::Delete));
    EXPECT_EQ(m_dm->TDokumenty.recordCount(), 0);
    // Every answer queued since the last clear was used up.
    EXPECT_EQ(m_dialogs.pendingAnswers(), 0);
}

TEST_F(TFDokumentyKsiegoweTest, ClosingAsksForTheDocumentThenTheEntryAndCancelKeepsTheWindow)
{
    const QString question = QStringLiteral(" Czy zapisać zmiany w dokumentach  ? ");
    addDocument(QDate(2003, 6, 5), code, 1);
    refreshAccounting();
    // Moving to the last document makes the new entry belong to the document just added.
    m_dm->TDokumenty.last();
    ASSERT_TRUE(entries()->navigator()->trigger(CursorNavigator::Insert));
    pick(entries()->accountCombo(), "Id", cash);

    // Escape with an unsaved entry asks a single question. Answering Cancel keeps the window open,
    // while Yes saves the entry and closes the window.
    m_dialogs.answer(Dialogs::Cancel);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_dialogs.texts(), QStringList{question});
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("  Kontrola wprowadzania  "));
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Warning);

    m_dialogs.clear();
    m_dialogs.answer(Dialogs::Yes);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // The pending entry was saved as entry 1 on the cash account.
    EXPECT_EQ(rows(dokPozTableName(2003), {"Lp", "IdKonta"}), (QList<QVariantList>{{1, cash}}));
}

TEST_F(TFDokumentyKsiegoweTest, KsiegujPostsTheMonthFromItsDialogAndShowsTheNewDocument)
{
    addMapRow("20", "-", cash, "WN");
    addMapRow("20", "-", bank, "MA");
    addContribution("20", 80.0, "L", QDate(2003, 6, 10));
    refreshAccounting();

    bool switchRaised = false;
    QDate proposed;
    // The click below blocks while the modal dialog runs, so this zero-delay timer fires inside
    // the dialog's event loop. It records whether the posting switch is raised and which date is
    // proposed, queues Ok for the result message, and presses post.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFKsiegowanieAuto*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        switchRaised = postingInProgress(*m_dm);
        proposed = dialog->dateEdit()->date();
        m_dialogs.answer(Dialogs::Ok);
        dialog->postButton()->click();
    });
    docs()->postingButton()->click();
    EXPECT_TRUE(switchRaised);
    // The dialog proposes the last day of June 2003.
    EXPECT_EQ(proposed, QDate(2003, 6, 30));
    // The posting switch is lowered again once posting finishes.
    EXPECT_FALSE(postingInProgress(*m_dm));
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Zaksiegowano...\nUtworzono dokument  1"));
    // The window now shows the new document: status A, with two entries listing account 100 first
    // and 130 second in column 1.
    EXPECT_EQ(m_dm->TDokumenty.field("Status").asString(), QStringLiteral("A"));
    EXPECT_EQ(entries()->grid()->model()->rowCount(), 2);
    auto* grid = entries()->grid()->model();
    EXPECT_EQ(grid->data(grid->index(0, 1)).toString(), QStringLiteral("100"));
    EXPECT_EQ(grid->data(grid->index(1, 1)).toString(), QStringLiteral("130"));
    EXPECT_EQ(docs()->functionLabel()->text(), QString());
}

// The counters window hides its Insert button. Escape closes it and the documents window stays
// open.
TEST_F(TFDokumentyKsiegoweTest, NumeryOpensTheCountersWhichCannotBeAddedByHand)
{
    bool insertHidden = false;
    QTimer::singleShot(0, [&] {
        auto* numbers = qobject_cast<TFNumeryDok*>(QApplication::activeModalWidget());
        ASSERT_NE(numbers, nullptr);
        insertHidden = !numbers->navigator()->button(CursorNavigator::Insert)->isVisible();
        QTest::keyClick(numbers, Qt::Key_Escape);
    });
    docs()->numbersButton()->click();
    EXPECT_TRUE(insertHidden);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TFDokumentyKsiegoweTest, ABrowsingUserSeesTheJournalReadOnlyAndEveryChangeIsRefused)
{
    const int doc = addDocument(QDate(2003, 6, 5), code, 1);
    addEntry(doc, 1, cash, 10.0, 0.0);
    addMapRow("20", "-", cash, "WN");
    addContribution("20", 80.0, "L", QDate(2003, 6, 10));
    refreshAccounting();
    setRight(RightUpdate, false);
    // prepare is called again after the update right is withdrawn, and the window then shows
    // everything read-only.
    window->prepare();
    goToDocument(doc);

    // On both navigators every button that changes data is hidden, and Next stays visible.
    for (CursorNavigator* n : {docs()->navigator(), entries()->navigator()}) {
        for (CursorNavigator::Button b : {CursorNavigator::Insert, CursorNavigator::Delete, CursorNavigator::Edit,
                                          CursorNavigator::Post, CursorNavigator::Cancel})
            EXPECT_FALSE(n->button(b)->isVisible()) << b;
        EXPECT_TRUE(n->button(CursorNavigator::Next)->isVisible());
    }
    EXPECT_TRUE(docs()->textEdit()->isReadOnly());
    EXPECT_TRUE(docs()->dateEdit()->isReadOnly());
    EXPECT_TRUE(docs()->codeCombo()->binding().isReadOnly());
    EXPECT_TRUE(entries()->debitEdit()->isReadOnly());
    EXPECT_TRUE(entries()->accountCombo()->binding().isReadOnly());

    const QString refusal = QStringLiteral("Nie masz uprawnień do aktualizacji !!!");
    struct Case {
        const char* what;
        std::function<void()> command;
    };
    // Every command, whether from the button or a context menu, must be refused with exactly one
    // message and must not open any window.
    const QList<Case> cases = {
        {"Ksieguj", [&] { docs()->postingButton()->click(); }},
        {"Dopisz dokument", [&] { menuAction(docs()->gridMenu(), QStringLiteral("Dopisz dokument"))->trigger(); }},
        {"Kasuj dokument", [&] { menuAction(docs()->gridMenu(), QStringLiteral("Kasuj dokument"))->trigger(); }},
        {"B L O K A D A", [&] { menuAction(docs()->gridMenu(), QStringLiteral("B L O K A D A dokumentu"))->trigger(); }},
        {"Dopisz dekret", [&] { menuAction(entries()->gridMenu(), QStringLiteral("Dopisz dekret"))->trigger(); }},
        {"Kasuj dekret", [&] { menuAction(entries()->gridMenu(), QStringLiteral("Kasuj dekret"))->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_dialogs.clear();
        // A window the command should not have opened is closed again, so the test goes on.
        bool opened = false;
        // If a command opens a modal window, this timer fires inside its loop, notes it and closes
        // it. Otherwise the timer fires during processEvents below. The documents window itself
        // does not count.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window.get()) {
                opened = true;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        c.command();
        QApplication::processEvents();
        EXPECT_FALSE(opened);
        EXPECT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.last().text, refusal);
        EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Kontrola użytkowników."));
        // Both cursors stay in Browse, so no command began an insert or an edit.
        EXPECT_EQ(m_dm->TDokumenty.state(), store::Cursor::State::Browse);
        EXPECT_EQ(m_dm->TDokPoz.state(), store::Cursor::State::Browse);
    }
    // The stored rows are unchanged: the document is still unlocked and still has its one entry.
    EXPECT_EQ(rows(dokTableName(2003), {"ID", "Blokada"}), (QList<QVariantList>{{doc, 0}}));
    EXPECT_EQ(rows(dokPozTableName(2003), {"IdDokumentu"}), (QList<QVariantList>{{doc}}));
}

} // namespace
} // namespace kzp::test
