// The tables a working directory and a fund folder get, read back from the store.
#include "DataFixture.h"

#include "data/Catalogue.h"
#include "data/FundTables.h"
#include "data/WorkingDirectory.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>

namespace kzp::test {
namespace {

using store::FieldType;

// "Name:S40" = String 40; A AutoInc, I Integer, N Smallint, M Money, F Float, D Date, B Boolean, T Memo.
QList<store::FieldDef> parseFields(const QString& text)
{
    // Checks the tables that WorkingDirectory::initialise and FundTables create by reading their
    // structure back through store::Tables and comparing it with the expected catalogue in cases,
    // whose field lists are written in a compact notation that parseFields turns into FieldDef
    // lists. The other tests cover the rest of FundTables. Making tables again keeps rows. The
    // year and month calls report true when they had something to create and false on a repeat. An
    // earlier index layout, or tables made before the transfer fields, are brought up to date
    // without losing rows. firstMissingBaseTable names missing tables in a fixed order. Every test
    // works on the fixture's m_db, with fund folders as subfolders of workDir() such as Kas1.
    static const QHash<QChar, FieldType> types{{'A', FieldType::AutoInc}, {'I', FieldType::Integer},
                                               {'N', FieldType::Smallint}, {'S', FieldType::String},
                                               {'M', FieldType::Money},   {'F', FieldType::Float},
                                               {'D', FieldType::Date},    {'B', FieldType::Boolean},
                                               {'T', FieldType::Memo}};
    QList<store::FieldDef> fields;
    // Items are separated by spaces, and repeated spaces are skipped. Each item is "Name:Cn", so
    // section(':', 1) leaves the code, e.g. "S128" for "Haslo:S128".
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QString code = item.section(':', 1);
        // For "Haslo:S128" this gives name Haslo, type String from 'S' and width 128 from the
        // digits. For "Aktywny:B" there are no digits, so toInt on the empty rest gives width 0.
        fields.append({item.section(':', 0, 0), types.value(code[0]), code.mid(1).toInt()});
    }
    return fields;
}

// One expected table: where it lives, its fields in stored order and its non-unique indexes.
struct TableCase {
    const char* folder; // "" for the working directory
    const char* table;
    // Field list in the parseFields notation, in the order the store reports the columns.
    const char* fields;
    QList<QStringList> indexes; // ordering field lists, in order (unique keys are checked apart)
};

// Working-directory tables come first, then the Kas3 fund tables. Dok2003 and DokPoz2003 come from
// the 2003 year tables, and POTR20035 from the table for year 2003, month 5, so the test must make
// those before looking.
const QList<TableCase> cases{
    {"", "hasla",
     "NazwaKrotka:S10 Haslo:S128 NazwaPelna:S30 Identyfikator:A Aktywny:B Administrator:B Przegladanie:B "
     "Aktualizacja:B PrzenoszenieDoFK:B Zamkniecie:B IdentZm:N IdentyfikatorKasa:I IdentyfikatorObcy1:I "
     "IdentyfikatorObcy2:I IdentyfikatorObcy3:I IdentyfikatorObcy4:I",
     {}},
    {"", "KASY",
     "NazwaKasy:S30 RodzajKasy:S1 Identyfikator:A KwotaWpisowe:F KodWpisowe:S5 KwotaSkladka:F KodSkladka:S5 "
     "KodZwrot:S5 KodRata:S5 KodRataOdsetki:S5 Procent:F SciezkaDanych:S20 CzyPlace:B KtoZmienil:N "
     "DataZamkniecia:D RokImportu:N McImportu:N SciezkaPlac:S30 SciezkaKadr:S30 KiedyInnaRata:N LicznikNRP:I "
     "Uzupelniajace:I NrRachunku:S26",
     {}},
    {"", "Parametry", "NazwaFirmy:S50 Kod_Pocz:S6 Miejscowosc:S30 Ulica:S30 NrDomu:S6 KatalogArchiwum:S30", {}},
    {"", "Operacje", "Operacja:S2 OpisOperacji:S10", {}},
    {"", "Forma", "Nr:I Forma:S1 Opis:S40", {}},
    {"", "Dzialy", "Identyfikator:A NazwaDzialu:S40 Wskaznik:I Symbol:S5", {}},
    {"", "Opisy", "Typ:N Mem1:T Mem2:T DataPowiadomienia:D Podpis:S20", {}},
    {"", "KodyDok", "Id:A Symbol:S3 Nazwa:S20", {}},
    {"", "Konta", "Id:A SymbolKonta:S24 NazwaKonta:S50 RodzjKonta:I Subkonto:I", {{"SymbolKonta"}}},
    {"", "STR_WYDRUK_POZ",
     "IdKonta:I DataDokumentu:D NrDokumentu:I KodDokumentu:S3 KwotaWN:M KwotaMA:M Tresc:S60 Lp:I", {}},
    {"Kas3", "czlonkowie",
     "IdentyfikatorPracownika:A Nazwisko:S40 Imie:S20 NrPracownika:I PracownikWlasny:B IdentyfikatorDzialu:I "
     "DataWpisuDoKasy:D DataWypisuZKasy:D DataZawieszeniaOd:D DataZawieszeniaDo:D InnaKwotaSkladki:M "
     "KodPocztowy:S6 Poczta:S20 Miejscowosc:S20 Ulica:S20 NrDomu:S5 NrLok:S5 PESEL:S11 NrDowoduOsobistego:S10 "
     "Uwagi:S50 KtoZmienil:N NrRachunku:S26",
     {{"Nazwisko"}, {"NrPracownika"}}},
    {"Kas3", "Pozyczki",
     "IdentyfikatorPracownika:I DataPozyczki:D Identyfikator:A KwotaSaldaStarego:M KwotaPozyczki:M "
     "ProcentOdsetek:F IloscRat:N RataPierwsza:M KolejnaRata:M OstatniaRata:M Status:S1 Zyrant1:S40 Zyrant2:S40 "
     "Uwagi1:S50 Uwagi2:S50 KtoZmienil:N Forma:S1 IdZyrant1:I IdZyrant2:I",
     {{"IdentyfikatorPracownika", "DataPozyczki"}}},
    {"Kas3", "Wplaty",
     "IdentyfikatorPracownika:I Identyfikator:A DataOperacji:D Operacja:S2 NrDokumentu:S20 Kwota:M Status:S1 "
     "KtoZmienil:N Forma:S1",
     {{"IdentyfikatorPracownika", "Identyfikator", "Operacja", "Kwota"}, {"DataOperacji"}}},
    {"Kas3", "RATY",
     "IdentyfikatorPozyczki:I Identyfikator:A DataOperacji:D Operacja:S2 NrDokumentu:S20 Kwota:M Status:S1 "
     "KtoZmienil:N Forma:S1",
     {{"IdentyfikatorPozyczki", "Identyfikator", "Kwota"}, {"DataOperacji"}}},
    {"Kas3", "OperacjeKonta", "Operacja:S2 Id_Konta:I Strona:S2 Forma:S1", {{"Operacja", "Forma"}}},
    {"Kas3", "NumeryDok", "Rok:I Mc:I IdKoduDok:I NrWstawiony:I", {}},
    {"Kas3", "PrzelewyPliki",
     "Identyfikator:A NazwaPliku:S250 NazwaPlikuCsv:S250 DataWyslania:D Skrot:S64 Stan:S1 Ilosc:I Kwota:M KtoZmienil:N",
     {}},
    {"Kas3", "Przelewy",
     "Identyfikator:A IdPliku:I Rodzaj:S1 IdPozycji:I IdentyfikatorPracownika:I NrRachunku:S26 Kwota:M Tytul:S140",
     {{"Rodzaj", "IdPozycji"}, {"IdPliku"}}},
    {"Kas3", "Dok2003",
     "ID:A Rok:N Mc:N NrDokumentu:I IdKoduDokumentu:I DataDokumentu:D Tresc:S60 Status:S1 Blokada:I",
     {{"DataDokumentu", "IdKoduDokumentu", "NrDokumentu"}}},
    {"Kas3", "DokPoz2003", "IdDokumentu:I Lp:I Id:A IdKonta:I KwotaWN:M KwotaMA:M Tresc:S60 Status:S1",
     {{"IdDokumentu"}, {"IdKonta"}}},
    {"Kas3", "POTR20035",
     "IdentyfikatorPracownika:I Identyfikator:A Nazwisko:S40 NrPracownika:I DataOperacji:D Kwota:M Operacja:S2 "
     "KtoZmienil:N Status:S1",
     {{"Nazwisko", "Identyfikator", "IdentyfikatorPracownika"}, {"IdentyfikatorPracownika", "Operacja"},
      {"Operacja", "Kwota"}}},
};

// Gives these tests a name on top of DataFixture, which supplies m_db and workDir().
class CatalogueTest : public DataFixture {};

TEST_F(CatalogueTest, TablesOfWorkingDirectoryAndFundHaveTheirFieldsAndIndexes)
{
    // The working directory is set up first, then the fund, its 2003 year tables and its May 2003
    // table. Both ensure calls run on a fresh fund, so each has something to create and must
    // return true.
    WorkingDirectory::initialise(m_db);
    const FundTables fund(m_db);
    fund.createFundTables("Kas3");
    EXPECT_TRUE(fund.ensureYearTables("Kas3", 2003));
    EXPECT_TRUE(fund.ensureMonthTable("Kas3", 2003, 5));

    const store::Tables tables(m_db);
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.table);
        // With an empty folder, filePath gives workDir() itself, so working-directory tables are
        // looked up there and fund tables in workDir()/Kas3.
        const store::TableRef ref{QDir(workDir()).filePath(c.folder), c.table};
        ASSERT_TRUE(tables.exists(ref));
        const store::TableStructure s = tables.structure(ref);
        // The lists are compared as wholes, so field order, types and widths must all match the
        // catalogue.
        EXPECT_EQ(s.fields, parseFields(c.fields));
        QList<QStringList> ordering;
        // Unique indexes are left out here. The ordering indexes are kept in the order the
        // structure lists them, which must match the expected order.
        for (const store::IndexDef& index : s.indexes)
            if (!index.unique)
                ordering << index.fields;
        EXPECT_EQ(ordering, c.indexes);
    }
    // A fund folder holds only its own tables.
    EXPECT_EQ(tables.names(QDir(workDir()).filePath("Kas3")).size(), 11);
}

TEST_F(CatalogueTest, MakingTablesAgainKeepsTheRowsTheyHold)
{
    const FundTables fund(m_db);
    fund.createFundTables("Kas1");
    // A member row is written with raw SQL under the fund's qualified table name, so that the
    // second createFundTables has data it could lose.
    m_db.exec(QString("INSERT INTO %1 (Nazwisko) VALUES ('Nowak')")
                  .arg(store::Tables(m_db).qualified({QDir(workDir()).filePath("Kas1"), "CZLONKOWIE"})));
    fund.createFundTables("Kas1");
    // The first call makes the 2003 tables and returns true. The repeat finds them all and returns
    // false, and the month table behaves the same.
    EXPECT_TRUE(fund.ensureYearTables("Kas1", 2003));
    EXPECT_FALSE(fund.ensureYearTables("Kas1", 2003));
    EXPECT_TRUE(fund.ensureMonthTable("Kas1", 2003, 5));
    EXPECT_FALSE(fund.ensureMonthTable("Kas1", 2003, 5));
    // The row was inserted into "CZLONKOWIE" and is counted under "czlonkowie", so the store
    // matches table names regardless of case. A count of 1 shows neither the second
    // createFundTables nor the ensure calls emptied the table.
    EXPECT_EQ(store::Tables(m_db).rowCount({QDir(workDir()).filePath("Kas1"), "czlonkowie"}), 1);
}

TEST_F(CatalogueTest, YearWithDocumentsButNoEntriesGetsItsEntriesTable)
{
    const FundTables fund(m_db);
    fund.createFundTables("Kas1");
    const QString folder = QDir(workDir()).filePath("Kas1");
    // Only the documents table for 2004 is made, leaving the year without its entries table.
    store::Tables(m_db).create({folder, "Dok2004"}, Catalogue::dokumenty());
    // yearTablesExist already reports true with Dok2004 alone. ensureYearTables still finds
    // DokPoz2004 missing, creates it and returns true.
    EXPECT_TRUE(fund.yearTablesExist("Kas1", 2004));
    EXPECT_TRUE(fund.ensureYearTables("Kas1", 2004));
    EXPECT_TRUE(store::Tables(m_db).exists({folder, "DokPoz2004"}));
}

// A fund whose contributions and repayments were made with the earlier three indexes (key alone,
// key with the balance fields, date): opening it leaves exactly the indexes the tables have now,
// with their rows, and a second opening finds nothing to change.
TEST_F(CatalogueTest, IndexesOfAnEarlierLayoutAreMadeAgainAsTheTablesHaveThemNow)
{
    const FundTables fund(m_db);
    fund.createFundTables("Kas1");
    const store::Tables tables(m_db);
    const QString folder = QDir(workDir()).filePath("Kas1");
    // Each fund folder is its own schema in m_db, so raw SQL on its indexes must carry this
    // prefix.
    const QString schema = m_db.schemaFor(folder);
    // For each table: its stored name, its key field, and the quoted balance fields of the earlier
    // second index. For WPLATY that index is (IdentyfikatorPracownika, "Operacja", "Kwota").
    const struct {
        QString table;
        QString key;
        QString balance;
    } earlier[] = {{"WPLATY", "IdentyfikatorPracownika", "\"Operacja\", \"Kwota\""},
                   {"RATY", "IdentyfikatorPozyczki", "\"Kwota\""}};
    for (const auto& t : earlier) {
        const QString name = t.table.toLower();
        for (int n = 1; n <= 2; ++n)
            m_db.exec(QString("DROP INDEX %1.\"%2__ix%3\"").arg(schema, name).arg(n));
        // Rebuilds the earlier three indexes under the names ix1 to ix3. Two of those names clash
        // with the current ones, so an update that went by name alone would see nothing to change.
        m_db.exec(QString("CREATE INDEX %1.\"%2__ix1\" ON \"%3\" (\"%4\")").arg(schema, name, t.table, t.key));
        m_db.exec(QString("CREATE INDEX %1.\"%2__ix2\" ON \"%3\" (\"%4\", %5)").arg(schema, name, t.table, t.key, t.balance));
        m_db.exec(QString("CREATE INDEX %1.\"%2__ix3\" ON \"%3\" (\"DataOperacji\")").arg(schema, name, t.table));
        // Two rows share key 7, and one has no date, so the rebuild must keep rows that a date
        // index holds as NULL.
        m_db.exec(QString("INSERT INTO %1 (\"%2\", \"DataOperacji\", \"Kwota\") VALUES (7, '2003-05-31', 30), (7, NULL, 12.5)")
                      .arg(tables.qualified({folder, t.table}), t.key));
    }
    // Guards the set-up: without a real difference the checks after bringUpToDate would prove
    // nothing.
    ASSERT_NE(tables.structure({folder, "WPLATY"}).indexes, Catalogue::wplaty().indexes);

    // The first call rebuilds the indexes and returns true. The second finds the current layout
    // and returns false.
    EXPECT_TRUE(fund.bringUpToDate("Kas1"));
    EXPECT_FALSE(fund.bringUpToDate("Kas1"));

    EXPECT_EQ(tables.structure({folder, "WPLATY"}), Catalogue::wplaty());
    EXPECT_EQ(tables.structure({folder, "RATY"}), Catalogue::raty());
    for (const auto& t : earlier) {
        // Lists the table's index names from this schema's sqlite_master, sorted and joined by
        // spaces, so the check below sees every index on it.
        store::Statement names = m_db.prepare(QString("SELECT group_concat(name, ' ') FROM (SELECT name FROM %1.sqlite_master "
                                                      "WHERE type = 'index' AND tbl_name = '%2' ORDER BY name)")
                                                  .arg(schema, t.table));
        ASSERT_TRUE(names.step());
        const QString name = t.table.toLower();
        // Only ix1 and ix2 remain: the old date index ix3 is gone and nothing else was added.
        EXPECT_EQ(names.text(0), name + "__ix1 " + name + "__ix2");
        // Both rows are still there, including the one with a NULL date.
        EXPECT_EQ(tables.rowCount({folder, t.table}), 2);
    }
}

// A working directory and a fund made before the bank accounts and the transfer journal: opening
// them adds the fields and tables, in one go, and keeps every row and value they held.
TEST_F(CatalogueTest, DataMadeWithoutTheTransferFieldsGetsThemKeepingItsRows)
{
    WorkingDirectory::initialise(m_db);
    const store::Tables tables(m_db);
    // Takes the structure by value, so the catalogue's own definition is left unchanged and a copy
    // without the named field is returned.
    const auto without = [](store::TableStructure s, const QString& field) {
        s.fields.removeIf([&](const store::FieldDef& f) { return f.name == field; });
        return s;
    };
    // The fund register as it was, with a fund in it.
    const store::TableRef kasy{workDir(), "kasy"};
    // The register made by initialise is replaced by one without NrRachunku, and a fund row with
    // LicznikNRP 17 is put in it.
    tables.drop(kasy);
    tables.create(kasy, without(Catalogue::kasy(), "NrRachunku"));
    m_db.exec(QString("INSERT INTO %1 (NazwaKasy, RodzajKasy, LicznikNRP) VALUES ('Stara', 'K', 17)").arg(tables.qualified(kasy)));
    // A fund folder with the old members table and no transfer tables.
    const QString folder = QDir(workDir()).filePath("Kas1");
    QDir().mkpath(folder);
    // Every base table is made except the two PRZELEWY tables, and CZLONKOWIE without NrRachunku.
    // This is the folder as it was before transfers.
    for (const auto& [name, structure] : Catalogue::fundBaseTables())
        if (name == "CZLONKOWIE")
            tables.create({folder, name}, without(structure, "NrRachunku"));
        else if (!name.startsWith("PRZELEWY"))
            tables.create({folder, name}, structure);
    m_db.exec(QString("INSERT INTO %1 (Nazwisko, NrPracownika, PESEL) VALUES ('Nowak', 12, '70010112345')")
                  .arg(tables.qualified({folder, "CZLONKOWIE"})));

    // initialise runs again as on a new start and must add NrRachunku to the register.
    // bringUpToDate then returns true for the fund's changes.
    WorkingDirectory::initialise(m_db); // the next start
    EXPECT_TRUE(FundTables(m_db).bringUpToDate("Kas1")); // the next opening of the fund
    EXPECT_FALSE(FundTables(m_db).bringUpToDate("Kas1")); // nothing is missing any more

    EXPECT_EQ(tables.structure(kasy).fields, Catalogue::kasy().fields);
    EXPECT_EQ(tables.structure({folder, "CZLONKOWIE"}).fields, Catalogue::czlonkowie().fields);
    for (const QString& name : {QString("PRZELEWY"), QString("PRZELEWYPLIKI")})
        EXPECT_TRUE(tables.exists({folder, name})) << name.toStdString();
    // The old register row keeps its name and counter, and reads NULL in the added NrRachunku
    // column.
    store::Statement fund = m_db.prepare(QString("SELECT NazwaKasy, LicznikNRP, NrRachunku FROM %1").arg(tables.qualified(kasy)));
    ASSERT_TRUE(fund.step());
    EXPECT_EQ(fund.text(0), "Stara");
    EXPECT_EQ(fund.int64(1), 17);
    EXPECT_TRUE(fund.isNull(2));
    store::Statement member = m_db.prepare(
        QString("SELECT Nazwisko, NrPracownika, PESEL, NrRachunku FROM %1").arg(tables.qualified({folder, "CZLONKOWIE"})));
    ASSERT_TRUE(member.step());
    EXPECT_EQ(member.text(0), "Nowak");
    EXPECT_EQ(member.int64(1), 12);
    EXPECT_EQ(member.text(2), "70010112345");
    EXPECT_TRUE(member.isNull(3));
    // The member table still holds exactly the one row it had, with its values and a NULL account
    // number.
    EXPECT_FALSE(member.step());
}

TEST_F(CatalogueTest, FirstMissingBaseTableFollowsTheOpeningOrder)
{
    const FundTables fund(m_db);
    fund.createFundTables("Kas2");
    const QString folder = QDir(workDir()).filePath("Kas2");
    // A complete fund gives an empty string.
    EXPECT_EQ(fund.firstMissingBaseTable("Kas2"), QString());
    store::Tables(m_db).drop({folder, "RATY"});
    EXPECT_EQ(fund.firstMissingBaseTable("Kas2"), "RATY");
    // NUMERYDOK is not one of the tables checked here, so dropping it changes nothing. The next
    // name reported is POZYCZKI, which comes before RATY.
    store::Tables(m_db).drop({folder, "NUMERYDOK"}); // not needed for opening
    store::Tables(m_db).drop({folder, "pozyczki"});
    // The table was dropped as "pozyczki" but is reported in upper case, the form
    // firstMissingBaseTable uses for its names.
    EXPECT_EQ(fund.firstMissingBaseTable("Kas2"), "POZYCZKI");
    store::Tables(m_db).drop({folder, "OPERACJEKONTA"});
    EXPECT_EQ(fund.firstMissingBaseTable("Kas2"), "OPERACJEKONTA");
    // With no folder every table is missing, so the first name in the opening order comes back:
    // OPERACJEKONTA.
    EXPECT_EQ(fund.firstMissingBaseTable("Kas9"), "OPERACJEKONTA"); // no folder at all
}

} // namespace
} // namespace kzp::test
