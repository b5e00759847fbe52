/*
 * Tests the HR register window TFKadry. SetUp writes a three-person register file with
 * hr::RegisterWriter into the fund's HR folder, opens the fund pointed at that folder and adds one
 * member whose worker number matches a register entry. Tests type a surname into the search box to
 * move the TKadry cursor, then double-click the grid or call assign. They check the TCzlonkowie
 * cursor state, the stored CZLONKOWIE rows and the dialogs. Cases cover name order, a new-member
 * insert, replacing a known member, refusals, pending edits, a rule refusal and a damaged file.
 */
#include "SmallFundFixture.h"

#include "hr/RegisterWriter.h"
#include "ledger/TFKadry.h"
#include "support/PolishTyping.h"
#include "widgets/CursorGrid.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kzp::test {
namespace {

// Only number, surname, first name and house field vary; every person shares the other fields, so
// the tests can check how the house field is split.
hr::Employee person(int number, const QString& surname, const QString& name1, const QString& house)
{
    hr::Employee e;
    e.NumerPracownika = number;
    e.Nazwisko = surname;
    e.Imie1 = name1;
    e.Imie2 = QStringLiteral("Maria");
    // A 13-character value; the member receives its first 11 characters.
    e.PESEL = QStringLiteral("7109230123499");
    e.KodPocztowy = QStringLiteral("43-382");
    e.Miejscowosc = QStringLiteral("Bielsko-Biała");
    e.Poczta = QStringLiteral("Bielsko-Biała 2");
    e.Ulica = QStringLiteral("Cieszyńska");
    e.NrDomuiMieszkania = house;
    e.NumerDowoduOsobistego = QStringLiteral("AB1234567");
    return e;
}

class HrWindow : public SmallFund {
protected:
    void SetUp() override
    {
        SmallFund::SetUp();
        FundSetup setup;
        setup.hrFolder = QStringLiteral("kadry");
        // The folder and file must exist before openFund, which is given the folder through
        // setup.hrFolder.
        QDir().mkpath(path("kadry"));
        QString error;
        ASSERT_TRUE(hr::RegisterWriter().write(path("kadry/KADRY.DB"),
                                               {person(310, "Łukasik", "Halina", "44/12 klatka B"),
                                                person(207, "Nowak", "Anna", "3"),
                                                person(150, "Adamczyk", "Katarzyna", "9")},
                                               &error))
            << error.toStdString();
        openFund(setup);
        // Number 207 matches a register entry, so assigning that entry hits an existing member.
        existing = addMember("Nowakowa", "Ania", 207);
        refreshFund();
        // The member window marks the coming insert as taken from the register.
        m_rules->setMemberFromHr(true);
    }

    // ASSERT inside this void helper returns only from the helper, so a failed lookup still lets
    // the caller go on. The double click lands on the centre of the grid's current row, which the
    // search moved to.
    void activateRow(TFKadry& w, const QString& surname)
    {
        w.searchEdit()->setFocus();
        w.searchEdit()->clear();
        typeText(w.searchEdit(), surname);
        // Confirms that typing moved the register cursor to the person before the click.
        ASSERT_EQ(m_dm->TKadry.field("Nazwisko").asString(), surname);
        const QModelIndex index = w.grid()->currentIndex();
        ASSERT_TRUE(index.isValid());
        QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, w.grid()->visualRect(index).center());
    }

    int existing = 0;
};

TEST_F(HrWindow, ShowsTheRegisterOfTheFundsHrFolderInNameOrder)
{
    TFKadry w(*m_ctx);
    ASSERT_TRUE(w.prepare());
    w.show();
    // The title joins a fixed prefix with the cleaned path in native separators.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Obsluga zbioru: ") + QDir::toNativeSeparators(
                                                                        QDir::cleanPath(path("kadry/KADRY.DB"))));
    QAbstractItemModel* model = w.grid()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr prac."));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Adamczyk"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("Łukasik"));
    EXPECT_EQ(model->index(2, 1).data().toString(), QStringLiteral("Nowak"));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(HrWindow, DoubleClickOnANewNumberStartsAnUnsavedMemberWithThePersonsData)
{
    TFKadry w(*m_ctx);
    ASSERT_TRUE(w.prepare());
    w.show();
    const int before = m_dm->TCzlonkowie.recordCount();
    // A double click on a number not yet in the fund starts an insert filled from the register.
    activateRow(w, QStringLiteral("Łukasik"));

    store::Cursor& m = m_dm->TCzlonkowie;
    ASSERT_EQ(m.state(), store::Cursor::State::Insert);
    EXPECT_EQ(m.field("NrPracownika").asInt(), 310);
    EXPECT_EQ(m.field("Nazwisko").asString(), QStringLiteral("Łukasik"));
    EXPECT_EQ(m.field("Imie").asString(), QStringLiteral("Halina"));
    EXPECT_TRUE(m.field("PracownikWlasny").asBool());
    EXPECT_EQ(m.field("PESEL").asString(), QStringLiteral("71092301234"));
    EXPECT_EQ(m.field("NrDowoduOsobistego").asString(), QStringLiteral("AB1234567"));
    EXPECT_EQ(m.field("KodPocztowy").asString(), QStringLiteral("43-382"));
    EXPECT_EQ(m.field("Poczta").asString(), QStringLiteral("Bielsko-Biała 2"));
    EXPECT_EQ(m.field("Miejscowosc").asString(), QStringLiteral("Bielsko-Biała"));
    EXPECT_EQ(m.field("Ulica").asString(), QStringLiteral("Cieszyńska"));
    // The house field holding "44/12 klatka B" gives house number 44/12 and leaves the flat number
    // empty.
    EXPECT_EQ(m.field("NrDomu").asString(), QStringLiteral("44/12"));
    EXPECT_TRUE(m.field("NrLok").asString().isEmpty());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_TRUE(w.isVisible()) << "the window stays open after an assignment";

    // Nothing is stored until the member window stores it.
    EXPECT_EQ(rows("CZLONKOWIE", {"Nazwisko"}).size(), before);
    // Choosing another person stores the first one through the member rules, never drops it.
    activateRow(w, QStringLiteral("Adamczyk"));
    // Starting the second insert posted the first, so its row is now stored.
    ASSERT_EQ(m.state(), store::Cursor::State::Insert);
    EXPECT_EQ(m.field("NrPracownika").asInt(), 150);
    EXPECT_EQ(rows("CZLONKOWIE", {"Nazwisko"}, "NrPracownika = 310"),
              (QList<QVariantList>{{QStringLiteral("Łukasik")}}));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());

    m.post();
    EXPECT_EQ(rows("CZLONKOWIE", {"Nazwisko", "NrPracownika", "PracownikWlasny"}, "NrPracownika = 150"),
              (QList<QVariantList>{{QStringLiteral("Adamczyk"), 150, 1}}));
    // The counter is 310 after posting number 150, so it holds the highest stored number rather
    // than the last one.
    EXPECT_EQ(m_dm->TKasy.field("LicznikNRP").asInt(), 310) << "the counter follows the highest stored number";
}

TEST_F(HrWindow, AssigningAKnownNumberRefreshesThatMemberAfterYes)
{
    store::Cursor& m = m_dm->TCzlonkowie;
    goToMember(existing);
    // Gives the member a department and flat number that the assignment must keep.
    m.edit();
    m.setValue("IdentyfikatorDzialu", 3);
    m.setValue("NrLok", QStringLiteral("7"));
    m.post();
    goToMember(existing);

    TFKadry w(*m_ctx);
    ASSERT_TRUE(w.prepare());
    w.show();
    // The Yes is queued before the click, to answer the replace question the assignment asks.
    m_dialogs.answer(Dialogs::Yes);
    w.searchEdit()->setFocus();
    typeText(w.searchEdit(), QStringLiteral("Nowak"));
    w.assignButton()->click();

    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, HrRegister::ReplaceQuestion);
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Uwaga "));
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Question);
    // The member is left in Edit with register data filled in; it is not posted.
    ASSERT_EQ(m.state(), store::Cursor::State::Edit);
    EXPECT_EQ(m.field("IdentyfikatorPracownika").asInt(), existing);
    EXPECT_EQ(m.field("Nazwisko").asString(), QStringLiteral("Nowak"));
    EXPECT_EQ(m.field("Imie").asString(), QStringLiteral("Anna"));
    EXPECT_EQ(m.field("NrDomu").asString(), QStringLiteral("3"));
    // Number, department, dates and the flat number stay.
    EXPECT_EQ(m.field("NrPracownika").asInt(), 207);
    EXPECT_EQ(m.field("IdentyfikatorDzialu").asInt(), 3);
    EXPECT_EQ(m.field("NrLok").asString(), QStringLiteral("7"));
    EXPECT_EQ(m.field("DataWpisuDoKasy").asDate(), QDate(2002, 1, 1));
    // The member list is ordered by surname after the assignment.
    EXPECT_EQ(m_dm->TCzlonkowie.indexFieldNames(), QStringLiteral("Nazwisko"));
}

TEST_F(HrWindow, NoOrAMissingRightEndsTheAssignmentSilently)
{
    TFKadry w(*m_ctx);
    ASSERT_TRUE(w.prepare());
    store::Cursor& m = m_dm->TCzlonkowie;
    const QList<QVariantList> before = rows("CZLONKOWIE", {"Nazwisko", "Imie", "NrPracownika"});

    // Answering No abandons the assignment after the one question, and no edit is started.
    m_dialogs.answer(Dialogs::No);
    ASSERT_TRUE(m_dm->TKadry.locate(QStringLiteral("NumerPracownika"), {207}));
    EXPECT_EQ(w.assign(), HrRegister::Assignment::Abandoned);
    EXPECT_EQ(m_dialogs.shown().size(), 1) << "only the question";
    EXPECT_FALSE(m.isEditing());

    m_dialogs.clear();
    // Without the update right the assignment ends with no dialog at all.
    m_session.currentUser.rights[RightUpdate] = false;
    ASSERT_TRUE(m_dm->TKadry.locate(QStringLiteral("NumerPracownika"), {310}));
    EXPECT_EQ(w.assign(), HrRegister::Assignment::Abandoned);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_FALSE(m.isEditing());
    EXPECT_EQ(rows("CZLONKOWIE", {"Nazwisko", "Imie", "NrPracownika"}), before);
}

TEST_F(HrWindow, ChangesTypedBeforeTheRegisterWasOpenedAreNeitherStoredNorDropped)
{
    store::Cursor& m = m_dm->TCzlonkowie;
    goToMember(existing);
    m.edit();
    m.setValue("Uwagi", QStringLiteral("wpisane ręcznie"));
    // The window is opened while a member edit is pending.
    TFKadry w(*m_ctx);
    ASSERT_TRUE(w.prepare());
    ASSERT_TRUE(m_dm->TKadry.locate(QStringLiteral("NumerPracownika"), {310}));
    EXPECT_EQ(w.assign(), HrRegister::Assignment::Abandoned);
    // Assignment is refused with a message, and the pending edit keeps its typed value and its
    // surname.
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Zapisz lub anuluj zmiany danych członków kasy"});
    ASSERT_EQ(m.state(), store::Cursor::State::Edit);
    EXPECT_EQ(m.field("Uwagi").asString(), QStringLiteral("wpisane ręcznie"));
    EXPECT_EQ(m.field("Nazwisko").asString(), QStringLiteral("Nowakowa"));
    // Reads Uwagi of the first stored row; value() yields an empty QVariant when missing, so the
    // stored text must be empty.
    EXPECT_EQ(rows("CZLONKOWIE", {"Uwagi"}).value(0).value(0).toString(), QString());
}

TEST_F(HrWindow, AnEarlierAssignmentTheRulesRefuseStaysOpenAndTheNextIsNotTaken)
{
    TFKadry w(*m_ctx);
    ASSERT_TRUE(w.prepare());
    w.show();
    const int before = m_dm->TCzlonkowie.recordCount();
    activateRow(w, QStringLiteral("Łukasik"));
    store::Cursor& m = m_dm->TCzlonkowie;
    // Emptying the surname makes the member rules refuse the post that the next activation tries.
    m.setValue("Nazwisko", QString()); // the clerk emptied the surname: the member rules refuse it
    activateRow(w, QStringLiteral("Adamczyk"));

    // The refusal shows one error dialog, the first insert stays open and nothing is stored.
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    ASSERT_EQ(m.state(), store::Cursor::State::Insert);
    EXPECT_EQ(m.field("NrPracownika").asInt(), 310) << "the first person is still there to be put right";
    EXPECT_EQ(rows("CZLONKOWIE", {"Nazwisko"}).size(), before);
}

TEST_F(HrWindow, AnUnreadableRegisterIsReportedAndTheWindowIsNotShown)
{
    QFile f(path("kadry/KADRY.DB"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Cutting the file to a third of its size leaves it unreadable.
    f.resize(f.size() / 3);
    f.close();
    TFKadry w(*m_ctx);
    // showRegister loads the file itself without a prior prepare; on failure it returns Rejected,
    // keeps the window hidden and names the file in one dialog.
    EXPECT_EQ(w.showRegister(), QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_dialogs.last().text.contains(QStringLiteral("KADRY.DB"))) << m_dialogs.last().text.toStdString();
}

} // namespace
} // namespace kzp::test
