/*
 * Describes the tables shared by every fund: each method returns a store::TableStructure built
 * from a field list of catalogue_fields helpers and a list of indexes, most of them empty.
 * sharedTables pairs ten of these structures with their names from TableNames, and kadry is built
 * the same way but is not among them.
 */
#include "data/Catalogue.h"
#include "data/CatalogueFields.h"
#include "data/TableNames.h"

namespace kzp {

using namespace catalogue_fields;

// User accounts, one row each; beyond the AutoInc row key the structure declares no index.
store::TableStructure Catalogue::hasla()
{
    // Haslo holds a password hash (argon2id with its salt and parameters), never the password.
    return {{text("NazwaKrotka", 10), text("Haslo", PasswordHashWidth), text("NazwaPelna", 30),
             autoInc("Identyfikator"), boolean("Aktywny"), boolean("Administrator"), boolean("Przegladanie"),
             boolean("Aktualizacja"), boolean("PrzenoszenieDoFK"), boolean("Zamkniecie"), smallint("IdentZm"),
             integer("IdentyfikatorKasa"), integer("IdentyfikatorObcy1"), integer("IdentyfikatorObcy2"),
             integer("IdentyfikatorObcy3"), integer("IdentyfikatorObcy4")},
            {}};
}

// One row per fund. FundOpening names the fund's folder from Identyfikator, opens the HR register
// only when CzyPlace is set, and looks for it under SciezkaKadr. The closed-month rules compare
// against DataZamkniecia. chooseOperation takes KwotaWpisowe and KwotaSkladka as the default
// contribution amounts.
store::TableStructure Catalogue::kasy()
{
    return {{text("NazwaKasy", 30), text("RodzajKasy", 1), autoInc("Identyfikator"), real("KwotaWpisowe"),
             text("KodWpisowe", 5), real("KwotaSkladka"), text("KodSkladka", 5), text("KodZwrot", 5),
             text("KodRata", 5), text("KodRataOdsetki", 5), real("Procent"), text("SciezkaDanych", 20),
             boolean("CzyPlace"), smallint("KtoZmienil"), date("DataZamkniecia"), smallint("RokImportu"),
             smallint("McImportu"), text("SciezkaPlac", 30), text("SciezkaKadr", 30), smallint("KiedyInnaRata"),
             integer("LicznikNRP"), integer("Uzupelniajace"),
             // The fund's own bank account, the payer's of its transfers: 26 digits.
             text("NrRachunku", 26)},
            {}};
}

// Declares no AutoInc field and no indexes.
store::TableStructure Catalogue::parametry()
{
    return {{text("NazwaFirmy", 50), text("Kod_Pocz", 6), text("Miejscowosc", 30), text("Ulica", 30),
             text("NrDomu", 6), text("KatalogArchiwum", 30)},
            {}};
}

// The operation codes offered in the contribution window; setMemberWindowLists hides "XX" and "30"
// while the member window is open.
store::TableStructure Catalogue::operacje()
{
    return {{text("Operacja", 2), text("OpisOperacji", 10)}, {}};
}

// The payment forms; the member window hides the form "-".
store::TableStructure Catalogue::forma()
{
    return {{integer("Nr"), text("Forma", 1), text("Opis", 40)}, {}};
}

store::TableStructure Catalogue::dzialy()
{
    return {{autoInc("Identyfikator"), text("NazwaDzialu", 40), integer("Wskaznik"), text("Symbol", 5)}, {}};
}

store::TableStructure Catalogue::opisy()
{
    return {{smallint("Typ"), memo("Mem1"), memo("Mem2"), date("DataPowiadomienia"), text("Podpis", 20)}, {}};
}

// Symbol is three characters wide, the same width as KodDokumentu in strWydrukPoz.
store::TableStructure Catalogue::kodyDok()
{
    return {{autoInc("Id"), text("Symbol", 3), text("Nazwa", 20)}, {}};
}

store::TableStructure Catalogue::konta()
{
    // Id is the row key itself; only the symbol order needs an index.
    return {{autoInc("Id"), text("SymbolKonta", 24), text("NazwaKonta", 50), integer("RodzjKonta"),
             integer("Subkonto")},
            {orderBy("SymbolKonta")}};
}

// A flat row per printed ledger line: an entry's account, amounts, text and Lp, together with the
// date, number and code of its document.
store::TableStructure Catalogue::strWydrukPoz()
{
    return {{integer("IdKonta"), date("DataDokumentu"), integer("NrDokumentu"), text("KodDokumentu", 3),
             money("KwotaWN"), money("KwotaMA"), text("Tresc", 60), integer("Lp")},
            {}};
}

// FundOpening opens this cursor only for a fund with CzyPlace set, and only when the table already
// exists. Its single index orders rows by surname, then both given names.
store::TableStructure Catalogue::kadry()
{
    return {{autoInc("Identyfikator"), integer("NumerPracownika"), text("Nazwisko", 30), text("Imie1", 15),
             text("Imie2", 15), text("PESEL", 13), text("KodPocztowy", 6), text("Miejscowosc", 20),
             text("Poczta", 20), text("Ulica", 20), text("NrDomuiMieszkania", 17),
             text("NumerDowoduOsobistego", 10)},
            {orderBy("Nazwisko;Imie1;Imie2")}};
}

// Each pair binds a structure to the table name it is created or checked under.
QList<Catalogue::NamedStructure> Catalogue::sharedTables()
{
    return {{table::Hasla, hasla()},         {table::Kasy, kasy()},       {table::Parametry, parametry()},
            {table::Operacje, operacje()},   {table::Forma, forma()},     {table::Dzialy, dzialy()},
            {table::Opisy, opisy()},         {table::KodyDok, kodyDok()}, {table::Konta, konta()},
            {table::StrWydrukPoz, strWydrukPoz()}};
}

} // namespace kzp
