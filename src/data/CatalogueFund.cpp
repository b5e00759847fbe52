#include "data/Catalogue.h"
#include "data/CatalogueFields.h"
#include "data/TableNames.h"

namespace kzp {

using namespace catalogue_fields;

// The AutoInc field of each table is its row key: it needs no index of its own.

store::TableStructure Catalogue::czlonkowie()
{
    // One member per employee number: a second member with the same NrPracownika above 0 is refused
    // by the store (members without a number, NrPracownika 0, are not bound by it).
    IndexDef uniqueNumber{{"NrPracownika"}, true, "\"NrPracownika\" > 0"};
    return {{autoInc("IdentyfikatorPracownika"), text("Nazwisko", 40), text("Imie", 20), integer("NrPracownika"),
             boolean("PracownikWlasny"), integer("IdentyfikatorDzialu"), date("DataWpisuDoKasy"),
             date("DataWypisuZKasy"), date("DataZawieszeniaOd"), date("DataZawieszeniaDo"),
             money("InnaKwotaSkladki"), text("KodPocztowy", 6), text("Poczta", 20), text("Miejscowosc", 20),
             text("Ulica", 20), text("NrDomu", 5), text("NrLok", 5), text("PESEL", 11),
             text("NrDowoduOsobistego", 10), text("Uwagi", 50), smallint("KtoZmienil"),
             // The bank account the member's payouts go to: 26 digits, empty for a member paid in cash.
             text("NrRachunku", 26)},
            {orderBy("Nazwisko"), orderBy("NrPracownika"), uniqueNumber}};
}

store::TableStructure Catalogue::pozyczki()
{
    return {{integer("IdentyfikatorPracownika"), date("DataPozyczki"), autoInc("Identyfikator"),
             money("KwotaSaldaStarego"), money("KwotaPozyczki"), real("ProcentOdsetek"), smallint("IloscRat"),
             money("RataPierwsza"), money("KolejnaRata"), money("OstatniaRata"), text("Status", 1),
             text("Zyrant1", 40), text("Zyrant2", 40), text("Uwagi1", 50), text("Uwagi2", 50),
             smallint("KtoZmienil"), text("Forma", 1), integer("IdZyrant1"), integer("IdZyrant2")},
            {orderBy("IdentyfikatorPracownika;DataPozyczki")}};
}

store::TableStructure Catalogue::wplaty()
{
    return {{integer("IdentyfikatorPracownika"), autoInc("Identyfikator"), date("DataOperacji"),
             text("Operacja", 2), text("NrDokumentu", 20), money("Kwota"), text("Status", 1),
             smallint("KtoZmienil"), text("Forma", 1)},
            // The first index keeps a member's rows in the order they were stored and holds everything
            // the member's balance sums read, so neither the list nor the sums touch the rows; the
            // second serves the month's work (registration, import, posting) by date.
            {orderBy("IdentyfikatorPracownika;Identyfikator;Operacja;Kwota"), orderBy("DataOperacji")}};
}

store::TableStructure Catalogue::raty()
{
    return {{integer("IdentyfikatorPozyczki"), autoInc("Identyfikator"), date("DataOperacji"), text("Operacja", 2),
             text("NrDokumentu", 20), money("Kwota"), text("Status", 1), smallint("KtoZmienil"),
             text("Forma", 1)},
            // The first index keeps a loan's repayments in the order they were stored and holds
            // everything the loan's balance reads; the second serves the month's work by date.
            {orderBy("IdentyfikatorPozyczki;Identyfikator;Kwota"), orderBy("DataOperacji")}};
}

store::TableStructure Catalogue::operacjeKonta()
{
    // Posting looks the map up by operation and form.
    return {{text("Operacja", 2), integer("Id_Konta"), text("Strona", 2), text("Forma", 1)},
            {orderBy("Operacja;Forma")}};
}

store::TableStructure Catalogue::numeryDok()
{
    // The numbering looks a counter up by year and document code; one counter per year and code.
    IndexDef oneCounter{{"Rok", "IdKoduDok"}, true, QString()};
    return {{integer("Rok"), integer("Mc"), integer("IdKoduDok"), integer("NrWstawiony")}, {oneCounter}};
}

store::TableStructure Catalogue::dokumenty()
{
    return {{autoInc("ID"), smallint("Rok"), smallint("Mc"), integer("NrDokumentu"), integer("IdKoduDokumentu"),
             date("DataDokumentu"), text("Tresc", 60), text("Status", 1), integer("Blokada")},
            {orderBy("DataDokumentu;IdKoduDokumentu;NrDokumentu")}};
}

store::TableStructure Catalogue::dokPozycje()
{
    // One Lp per document; the document totals sum by IdDokumentu, account turnover reads by IdKonta.
    IndexDef oneLp{{"IdDokumentu", "Lp"}, true, QString()};
    return {{integer("IdDokumentu"), integer("Lp"), autoInc("Id"), integer("IdKonta"), money("KwotaWN"),
             money("KwotaMA"), text("Tresc", 60), text("Status", 1)},
            {orderBy("IdDokumentu"), oneLp, orderBy("IdKonta")}};
}

store::TableStructure Catalogue::potracenia()
{
    return {{integer("IdentyfikatorPracownika"), autoInc("Identyfikator"), text("Nazwisko", 40),
             integer("NrPracownika"), date("DataOperacji"), money("Kwota"), text("Operacja", 2),
             smallint("KtoZmienil"), text("Status", 1)},
            // The third index holds everything the worksheet's totals read.
            {orderBy("Nazwisko;Identyfikator;IdentyfikatorPracownika"), orderBy("IdentyfikatorPracownika;Operacja"),
             orderBy("Operacja;Kwota")}};
}

store::TableStructure Catalogue::przelewyPliki()
{
    // One transfer file: written down with Stan "Z" before the file is made, set to "W" with the
    // sending date in the transaction after the complete file got its name. Skrot is the SHA-256
    // of the file's bytes, by which an interrupted writing is told complete or not.
    return {{autoInc("Identyfikator"), text("NazwaPliku", 250), text("NazwaPlikuCsv", 250), date("DataWyslania"),
             text("Skrot", 64), text("Stan", 1), integer("Ilosc"), money("Kwota"), smallint("KtoZmienil")},
            {}};
}

store::TableStructure Catalogue::przelewy()
{
    // One payout in a transfer file: a loan (Rodzaj "P", IdPozycji its Identyfikator) or a refund of
    // contributions (Rodzaj "W", the contribution's Identyfikator), with what was sent.
    return {{autoInc("Identyfikator"), integer("IdPliku"), text("Rodzaj", 1), integer("IdPozycji"),
             integer("IdentyfikatorPracownika"), text("NrRachunku", 26), money("Kwota"), text("Tytul", 140)},
            {orderBy("Rodzaj;IdPozycji"), orderBy("IdPliku")}};
}

QList<Catalogue::NamedStructure> Catalogue::fundBaseTables()
{
    return {{table::NumeryDok, numeryDok()},         {table::OperacjeKonta, operacjeKonta()},
            {table::Pozyczki, pozyczki()},           {table::Czlonkowie, czlonkowie()},
            {table::Wplaty, wplaty()},               {table::Raty, raty()},
            {table::PrzelewyPliki, przelewyPliki()}, {table::Przelewy, przelewy()}};
}

} // namespace kzp
