/*
 * Tests Takeover::run, which turns an in-memory Paradox working directory into a new one. The
 * tests cover carried identifiers, the directory and folder marks, password hashing, the control
 * figures, money rounding, refused rows and tables, and failures that must leave nothing behind.
 * gtest builds a new fixture for each test, so each test gets its own temporary folder and a fresh
 * copy of legacyBooks(), which it may spoil before calling run(). The ScriptedDialogs answer the
 * questions asked under Without::Ask, in the order they were queued. rows() and figure() read the
 * outcome back, one from the new directory's SQL tables and one from the result's figures.
 */
#include "LegacyBooks.h"

#include "data/PasswordHash.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "maintenance/logic/Takeover.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {

namespace {

using Without = Takeover::WithoutRefused;

// Holds one temporary place, the books to take over, and the scripted dialogs shared by every run
// of a test.
class TakeoverTest : public ::testing::Test {
protected:
    // The target sits inside the temporary folder but is never created there, because the takeover
    // refuses a folder that already exists.
    QString target() const { return m_dir.filePath("nowy"); }
    TakeoverResult run(Without without = Without::Yes)
    {
        // Every call makes a new Takeover but shares m_dialogs. Answers queued before the first
        // run stay available for the later ones.
        return Takeover(m_dialogs).run(m_source, target(), without);
    }
    // The rows of one of the new directory's tables, ordered by the SQL given.
    QList<QVariantList> rows(const QString& folder, const QString& table, const QString& columns,
                             const QString& order = "rowid")
    {
        // Each call opens the target anew, so it sees what the takeover left on disk rather than
        // some cached state.
        store::Database db;
        db.open(target());
        // An empty folder selects the working directory's own tables, and "Kas3" selects the fund
        // folder's tables.
        const QString path = folder.isEmpty() ? target() : QDir(target()).filePath(folder);
        // The columns and the order are spliced in as raw SQL text, so callers can pass
        // expressions as well as names.
        store::Statement q = db.prepare(QString("SELECT %1 FROM %2 ORDER BY %3")
                                            .arg(columns, store::Tables(db).qualified({path, table}), order));
        QList<QVariantList> out;
        while (q.step()) {
            QVariantList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << q.value(i);
            out << row;
        }
        return out;
    }
    // Only the first fund is searched. With no fund, value(0) gives an empty list, the lookup
    // falls through, and the test fails with -1.
    double figure(const TakeoverResult& r, const QString& name, bool ours)
    {
        for (const ControlFigure& f : r.funds.value(0).figures)
            if (f.name == name)
                return ours ? f.ours : f.paradox;
        ADD_FAILURE() << "no figure " << name.toStdString();
        return -1;
    }
    bool nothingMade() const
    {
        // Both folders must be absent: the target, and the building folder the takeover works in
        // before the target is complete.
        return !QFileInfo::exists(target()) && !QFileInfo::exists(Takeover::buildingFolder(target()));
    }

    QTemporaryDir m_dir;
    FakeSource m_source = legacyBooks();
    ScriptedDialogs m_dialogs;
};

// This lets a braced list of mixed values become one expected row.
QVariantList row(std::initializer_list<QVariant> v)
{
    return QVariantList(v);
}

TEST_F(TakeoverTest, CarriesEveryRowWithItsIdentifiersIntoANewWorkingDirectory)
{
    // The untouched books contain no bad row, so refusals stay empty whichever answer is given.
    const TakeoverResult r = run(Without::No);
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    EXPECT_TRUE(r.refusals.isEmpty());
    // After success, the building folder no longer exists beside the target.
    EXPECT_FALSE(QFileInfo::exists(Takeover::buildingFolder(target())));

    // The expected rows show how values are carried: a blank date becomes NULL, a date becomes ISO
    // text, and an amount becomes a double.
    EXPECT_EQ(rows("Kas3", "CZLONKOWIE", "IdentyfikatorPracownika, Nazwisko, NrPracownika, IdentyfikatorDzialu, "
                                         "DataWypisuZKasy, InnaKwotaSkladki, Uwagi, KtoZmienil"),
              (QList<QVariantList>{row({11, "Łukasik", 101, 5, QVariant(), 0.0, "żółć", 4}),
                                   row({12, "Nowak", 102, 1, QVariant(), 45.5, QVariant(), 7}),
                                   row({15, "Zając", 0, 1, "2003-02-28", 0.0, QVariant(), 4})}));
    EXPECT_EQ(rows("Kas3", "POZYCZKI", "Identyfikator, IdentyfikatorPracownika, KwotaSaldaStarego, IdZyrant1, Status"),
              (QList<QVariantList>{row({501, 11, 0.0, 12, ""}), row({502, 12, 400.0, 0, "U"})}));
    EXPECT_EQ(rows("Kas3", "RATY", "IdentyfikatorPozyczki, Identyfikator, Kwota"),
              (QList<QVariantList>{row({501, 31, 384.0}), row({501, 32, 333.0})}));
    EXPECT_EQ(rows("Kas3", "DokPoz2003", "IdDokumentu, Lp, Id, IdKonta", "Id").size(), 4);
    EXPECT_EQ(rows("Kas3", "POTR20035", "Identyfikator, Nazwisko"), (QList<QVariantList>{row({61, "Łukasik Józef"})}));
    // The old dictionaries take the place of a new directory's starting rows.
    EXPECT_EQ(rows("", "Dzialy", "Identyfikator, Symbol"), (QList<QVariantList>{row({1, "OG"}), row({5, "NA"})}));
    EXPECT_EQ(rows("", "Opisy", "Mem1"), (QList<QVariantList>{row({"Prosimy o potwierdzenie salda.\nDziękujemy."})}));
    EXPECT_EQ(rows("", "kasy", "Identyfikator, DataZamkniecia, KwotaSkladka"),
              (QList<QVariantList>{row({3, "2003-04-30", 30.0})}));

    // New rows take identifiers above the highest carried over.
    store::Database db;
    db.open(target());
    const QString members = store::Tables(db).qualified({QDir(target()).filePath("Kas3"), table::Czlonkowie});
    db.exec(QString("INSERT INTO %1 (Nazwisko) VALUES ('Nowy')").arg(members));
    EXPECT_EQ(db.lastInsertRowId(), 16);
}

TEST_F(TakeoverTest, TheNewDirectoryOpensAsOneTheProgramMade)
{
    ASSERT_TRUE(run().succeeded);
    store::Database db;
    // The directory must open through the normal path, with the current schema version and the
    // working-directory mark on its main schema.
    WorkingDirectory::open(db, target());
    EXPECT_EQ(WorkingDirectory::schemaVersion(db), WorkingDirectory::SchemaVersion);
    EXPECT_EQ(db.applicationId("main"), store::Database::WorkingDirectoryMark);
    // The fund folder must be attached as a schema of its own, and that schema must carry the
    // folder mark.
    const QString fund = db.schemaFor(QDir(target()).filePath("Kas3"), false);
    ASSERT_FALSE(fund.isEmpty());
    EXPECT_EQ(db.applicationId(fund), store::Database::FolderMark);
    // Every table a fund of the program has, and the year's and month's tables the old folder had.
    const QStringList names = store::Tables(db).names(QDir(target()).filePath("Kas3"));
    // Dok2003, DokPoz2003 and POTR20035 stand for the year and month tables the old folder had.
    for (const char* t : {"CZLONKOWIE", "POZYCZKI", "WPLATY", "RATY", "OPERACJEKONTA", "NUMERYDOK", "Dok2003",
                          "DokPoz2003", "POTR20035"})
        EXPECT_TRUE(names.contains(t, Qt::CaseInsensitive)) << t;
}

TEST_F(TakeoverTest, PlainTextPasswordsBecomeHashesToBeReplacedAtTheFirstLogin)
{
    ASSERT_TRUE(run().succeeded);
    const QList<QVariantList> users = rows("", "hasla", "Identyfikator, NazwaKrotka, Haslo, Administrator");
    ASSERT_EQ(users.size(), 2);
    // These are the plain passwords of users 4 and 7, in the order of the rows read.
    const QList<std::pair<int, QString>> expected{{4, "tajne1"}, {7, "Źdźbło"}};
    for (int i = 0; i < 2; ++i) {
        const QString stored = users[i][2].toString();
        EXPECT_EQ(users[i][0].toInt(), expected[i].first);
        // The plain text must not show in the stored hash, yet the hash must verify against it.
        // The stored value is also marked to be replaced at the next login.
        EXPECT_FALSE(stored.contains(expected[i].second));
        EXPECT_TRUE(PasswordHash::mustReplace(stored));
        EXPECT_TRUE(PasswordHash::verify(expected[i].second, stored));
        EXPECT_FALSE(PasswordHash::verify("admin", stored));
    }
    // A password set by the program afterwards carries no such mark.
    EXPECT_FALSE(PasswordHash::mustReplace(PasswordHash::hash("nowe")));
}

TEST_F(TakeoverTest, ControlFiguresOfBothSidesAreTheFiguresWorkedOutByHand)
{
    const TakeoverResult r = run();
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    ASSERT_EQ(r.funds.size(), 1);
    EXPECT_EQ(r.funds[0].fundName, "KZP przy ZM Beskid");
    // These figures were worked out by hand from the books. The repayments add up to 717 = 384 +
    // 333. The report test refuses the 333 repayment, and its loan balance of 1716 is this 1383
    // plus that 333.
    const QList<std::pair<const char*, double>> expected{
        {"Członkowie (aktywni)", 2},  {"Członkowie (wypisani)", 1},     {"Suma wkładów (Wklad)", 165.5},
        {"Suma wpisowego (Wpisowe)", 50}, {"Liczba pożyczek", 2},        {"Suma sald pożyczek", 1383},
        {"Suma spłat", 717},          {"Rok 2003, konto 131: obroty Wn", 0}, {"Rok 2003, konto 131: obroty Ma", 700},
        {"Rok 2003, konto 131: saldo Wn", 0}, {"Rok 2003, konto 131: saldo Ma", 200},
        {"Rok 2003, konto 240: obroty Wn", 700}, {"Rok 2003, konto 240: saldo Wn", 200},
        {"Rok 2003, konto 240: saldo Ma", 0}};
    for (const auto& [name, value] : expected) {
        EXPECT_NEAR(figure(r, name, false), value, 1e-9) << name;
        EXPECT_NEAR(figure(r, name, true), value, 1e-9) << name;
    }
    // equal() holds only when the two sides agree on every figure.
    EXPECT_TRUE(r.funds[0].equal());
    // Every table read is counted, and with nothing refused each count writes exactly what it
    // read.
    EXPECT_EQ(r.tables.size(), 18);
    for (const TakeoverTableCount& c : r.tables)
        EXPECT_EQ(c.read, c.written) << c.table.toStdString();
}

TEST_F(TakeoverTest, AmountsGoThroughTheMoneyRounding)
{
    // Index [5] is the amount field of a payment row. 30.004999999 must go down to 30.00. 1.005
    // must go up to 1.01, although the double nearest 1.005 lies just below the half.
    m_source.find("Kas3/WPLATY.DB")->rows[1][5] = 30.004999999;
    m_source.find("Kas3/WPLATY.DB")->rows[2][5] = 1.005;
    ASSERT_TRUE(run().succeeded);
    const QList<QVariantList> amounts = rows("Kas3", "WPLATY", "Kwota", "Identyfikator");
    EXPECT_EQ(amounts[1][0].toDouble(), 30.0);
    EXPECT_EQ(amounts[2][0].toDouble(), 1.01);
}

// Rows that break our keys or links are refused, listed with their table, row and reason.
struct BadRow {
    const char* name;
    // Spoils exactly one row, or one field of one row, in the fresh books.
    std::function<void(FakeSource&)> spoil;
    const char* table;
    // The row number counts from 1. rows[5] is reported as row 6.
    qint64 row;
    // A piece of text the refusal's reason and the question must both contain.
    const char* reason;
};

class TakeoverRefusalTest : public TakeoverTest, public ::testing::WithParamInterface<BadRow> {};

TEST_P(TakeoverRefusalTest, IsListedAndTheAdministratorChoosesStopOrGoOn)
{
    // Both runs below use the same spoiled books.
    GetParam().spoil(m_source);
    // Stop: nothing is made.
    m_dialogs.answer(Dialogs::No);
    // Without::Ask puts the refusals to the scripted dialog. The No queued above stops the
    // takeover before anything is left on disk.
    TakeoverResult r = run(Without::Ask);
    EXPECT_FALSE(r.succeeded);
    EXPECT_TRUE(nothingMade());
    ASSERT_EQ(r.refusals.size(), 1);
    EXPECT_EQ(r.refusals[0].table, GetParam().table);
    EXPECT_EQ(r.refusals[0].row, GetParam().row);
    EXPECT_TRUE(r.refusals[0].reason.contains(QString::fromUtf8(GetParam().reason))) << r.refusals[0].reason.toStdString();
    EXPECT_TRUE(m_dialogs.last().text.contains(QString::fromUtf8(GetParam().reason)));
    // Exactly one question was asked, and it used up the one queued answer.
    EXPECT_EQ(m_dialogs.pendingAnswers(), 0);

    // Go on: the directory is made without the row, and the figures of both sides agree.
    m_dialogs.answer(Dialogs::Yes);
    // The first run made nothing, so the target is still free for this second run.
    r = run(Without::Ask);
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    EXPECT_TRUE(r.funds.value(0).equal());
    qint64 refused = 0, read = 0, written = 0;
    for (const TakeoverTableCount& c : r.tables) {
        refused += c.refused;
        read += c.read;
        written += c.written;
    }
    EXPECT_EQ(refused, 1);
    // Exactly the refused row is missing from what was written, and that is why both sides'
    // figures still agree.
    EXPECT_EQ(read, written + 1);
}

// Each case's row number follows from the index it spoils. The appended NUMERYDOK row lands as row
// 2, since the books hold one counter before it.
INSTANTIATE_TEST_SUITE_P(
    Rows, TakeoverRefusalTest,
    ::testing::Values(
        BadRow{"RepaymentOfAMissingLoan", [](FakeSource& s) { s.find("Kas3/RATY.DB")->rows[1][0] = I(999); },
               "Kas3/RATY.DB", 2, "spłata pożyczki, której nie ma"},
        BadRow{"TwoCountersForOneYearAndCode",
               [](FakeSource& s) { s.find("Kas3/NUMERYDOK.DB")->rows.append({I(2003), I(4), I(1), I(9)}); },
               "Kas3/NUMERYDOK.DB", 2, "drugi licznik dla roku 2003"},
        BadRow{"DateThatIsNotADate", [](FakeSource& s) { s.find("Kas3/WPLATY.DB")->rows[5][2] = T("2003-02-30"); },
               "Kas3/WPLATY.DB", 6, "DataOperacji: wartość nie jest datą"},
        BadRow{"AmountThatIsNotANumber", [](FakeSource& s) { s.find("Kas3/WPLATY.DB")->rows[5][5] = T("12,3x"); },
               "Kas3/WPLATY.DB", 6, "Kwota: kwota nie jest liczbą"},
        BadRow{"IdentifierTakenTwice", [](FakeSource& s) { s.find("Kas3/WPLATY.DB")->rows[5][1] = I(21); },
               "Kas3/WPLATY.DB", 6, "identyfikator Identyfikator = 21 powtórzony"},
        BadRow{"ContributionOfAMissingMember", [](FakeSource& s) { s.find("Kas3/WPLATY.DB")->rows[5][0] = I(13); },
               "Kas3/WPLATY.DB", 6, "wpłata członka, którego nie ma"},
        BadRow{"EntryOnAMissingAccount", [](FakeSource& s) { s.find("Kas3/DokPoz2003.DB")->rows[3][3] = I(9); },
               "Kas3/DokPoz2003.DB", 4, "konto, którego nie ma w Konta.DB"},
        BadRow{"BlankIdentifier", [](FakeSource& s) { s.find("Kas3/POTR20035.DB")->rows[0][1] = Blank; },
               "Kas3/POTR20035.DB", 1, "pole Identyfikator puste"}),
    [](const auto& info) { return std::string(info.param.name); });

// Renaming the loan-key field makes the whole of RATY unusable. Row 0 in the refusal stands for
// the table as a whole.
TEST_F(TakeoverTest, ATableWithoutAKeyFieldIsRefusedWholeNamingTableAndField)
{
    FakeSource::Table* raty = m_source.find("Kas3/RATY.DB");
    raty->header.fields[0].name = "IdPozyczki";
    const TakeoverResult r = run(Without::Yes);
    // Without::Yes goes on without the table, so the takeover succeeds and RATY stays empty.
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    ASSERT_EQ(r.refusals.size(), 1);
    EXPECT_EQ(r.refusals[0].table, "Kas3/RATY.DB");
    EXPECT_EQ(r.refusals[0].row, 0);
    EXPECT_TRUE(r.refusals[0].reason.contains("IdentyfikatorPozyczki"));
    EXPECT_TRUE(rows("Kas3", "RATY", "Identyfikator").isEmpty());
}

TEST_F(TakeoverTest, AMissingOptionalFieldIsBlank)
{
    // Index 10 is the field the new table calls Uwagi. Renamed, it is missing, and the first
    // member's note becomes NULL instead of "żółć".
    m_source.find("Kas3/CZLONKOWIE.DB")->header.fields[10].name = "UwagiStare";
    ASSERT_TRUE(run().succeeded);
    EXPECT_EQ(rows("Kas3", "CZLONKOWIE", "Uwagi")[0][0], QVariant());
}

TEST_F(TakeoverTest, WhatCannotBeReadOrIsMissingStopsWithAMessageAndNothingIsMade)
{
    // Each case spoils its own fresh copy of the books, so one case cannot leak into the next. The
    // third case copies the fund row in kasy.db and points the copy at fund 8, which has no
    // folder.
    const QList<std::pair<std::function<void(FakeSource&)>, QString>> cases{
        {[](FakeSource& s) { s.remove("kasy.db"); }, "kasy.db"},
        {[](FakeSource& s) { s.find("Kas3/WPLATY.DB")->failure = "Tabela WPLATY.DB jest uszkodzona."; },
         "Tabela WPLATY.DB jest uszkodzona."},
        {[](FakeSource& s) { s.find("kasy.db")->rows.append(s.find("kasy.db")->rows[0]), s.find("kasy.db")->rows[1][2] = I(8); },
         "Brak folderu Kas8 kasy „KZP przy ZM Beskid” wymienionej w kasy.db"},
        {[](FakeSource& s) { s.remove("Kas3/RATY.DB"); }, "Brak zbioru : Kas3/RATY.DB !!!"}};
    for (const auto& [spoil, message] : cases) {
        FakeSource source = legacyBooks();
        spoil(source);
        const TakeoverResult r = Takeover(m_dialogs).run(source, target(), Without::Yes);
        EXPECT_FALSE(r.succeeded) << message.toStdString();
        EXPECT_TRUE(r.message.contains(message)) << r.message.toStdString();
        EXPECT_TRUE(nothingMade()) << message.toStdString();
    }
}

TEST_F(TakeoverTest, AnExistingTargetIsRefusedAndLeftAsItWas)
{
    // The target is refused whether it is empty or holds a file. Zero reads show the refusal comes
    // before the source is opened. The loop removes the target so the next case starts clean.
    for (bool empty : {true, false}) {
        ASSERT_TRUE(QDir().mkpath(target()));
        if (!empty) {
            QFile f(QDir(target()).filePath("moje.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("nie ruszać");
        }
        const TakeoverResult r = run();
        EXPECT_FALSE(r.succeeded);
        EXPECT_TRUE(r.message.contains("już istnieje"));
        EXPECT_EQ(QDir(target()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), empty ? 0 : 1);
        EXPECT_FALSE(QFileInfo::exists(Takeover::buildingFolder(target())));
        EXPECT_EQ(m_source.reads, 0);
        QDir(target()).removeRecursively();
    }
}

TEST_F(TakeoverTest, AFolderLeftByAKilledRunIsRemovedByTheNextOne)
{
    // This builds by hand what a run killed midway leaves behind: the building folder with a
    // half-written fund file.
    const QString left = Takeover::buildingFolder(target());
    ASSERT_TRUE(QDir().mkpath(left + "/Kas3"));
    QFile f(left + "/Kas3/dane.sqlite");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("half");
    f.close();
    const TakeoverResult r = run();
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(left));
    // The new run discards the half-written file instead of reusing it, so RATY gets its full 2
    // rows.
    EXPECT_EQ(rows("Kas3", "RATY", "Identyfikator").size(), 2);
}

TEST_F(TakeoverTest, FiguresThatDifferToTheGroszStopTheTakeover)
{
    // Amounts with fractions of a grosz: each is carried over rounded, and what the old table's
    // amounts add up to is no longer what ours do.
    FakeSource::Table* payments = m_source.find("Kas3/WPLATY.DB");
    // Four payments of 0.004 each add 0.016 on the Paradox side, but each one rounds to 0.00 on
    // ours. The gap of 0.016 stops the takeover.
    for (int i = 0; i < 4; ++i)
        payments->rows.append({I(12), I(100 + i), D(2003, 2, 1), T("20"), T("L"), M(0.004), T("Z"), I(4), T("L")});
    const TakeoverResult r = run();
    EXPECT_FALSE(r.succeeded);
    EXPECT_TRUE(r.message.contains("Liczby kontrolne kasy „KZP przy ZM Beskid” różnią się")) << r.message.toStdString();
    EXPECT_TRUE(nothingMade());
    ASSERT_EQ(r.funds.size(), 1);
    EXPECT_FALSE(r.funds[0].equal());
    EXPECT_NEAR(figure(r, "Suma wkładów (Wklad)", false) - figure(r, "Suma wkładów (Wklad)", true), 0.016, 1e-9);
}

} // namespace

} // namespace kzp::test
