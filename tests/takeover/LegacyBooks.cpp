/*
 * Builds the books with one FakeSource::add per table, nine at the top and nine in the fund folder
 * Kas3, each given as field specs and rows made with the one-letter helpers. The identifiers tie
 * the tables together, so a row in one table points at a row that another holds. The result is
 * returned by value, so each caller gets its own copy to change or spoil.
 */
#include "LegacyBooks.h"

namespace kzp::test {

FakeSource legacyBooks()
{
    FakeSource s;
    // User 4 holds every right and user 7 only some; the KtoZmienil columns below carry 4 or 7,
    // and both users' IdentyfikatorKasa 3 matches the fund's Identyfikator in kasy.db. The second
    // password puts letters outside ASCII through code page 1250.
    s.add("hasla.DB",
          {"NazwaKrotka:T", "Haslo:T", "NazwaPelna:T", "Identyfikator:A", "Aktywny:B", "Administrator:B",
           "Przegladanie:B", "Aktualizacja:B", "PrzenoszenieDoFK:B", "Zamkniecie:B", "IdentZm:S",
           "IdentyfikatorKasa:I", "IdentyfikatorObcy1:I", "IdentyfikatorObcy2:I", "IdentyfikatorObcy3:I",
           "IdentyfikatorObcy4:I"},
          {{T("KOWAL"), T("tajne1"), T("Jan Kowalski"), I(4), B(true), B(true), B(true), B(true), B(true), B(true),
            I(4), I(3), I(0), I(0), I(0), I(0)},
           {T("NOWAK"), T("Źdźbło"), T("Anna Nowak"), I(7), B(true), B(false), B(true), B(true), B(false), B(false),
            I(4), I(3), I(0), I(0), I(0), I(0)}});
    // The fund's entry fee 50.00 and contribution 30.00 are the amounts member 11 pays in
    // WPLATY.DB; its float fields are given M values, which are plain doubles as well.
    s.add("kasy.db",
          {"NazwaKasy:T", "RodzajKasy:T", "Identyfikator:A", "KwotaWpisowe:F", "KodWpisowe:T", "KwotaSkladka:F",
           "KodSkladka:T", "Procent:F", "CzyPlace:B", "KtoZmienil:S", "DataZamkniecia:D", "KiedyInnaRata:S",
           "LicznikNRP:I", "Uzupelniajace:I"},
          {{T("KZP przy ZM Beskid"), T("K"), I(3), M(50), T("W1"), M(30), T("S1"), M(5), B(false), I(4),
            D(2003, 4, 30), I(1), I(120), I(1)}});
    // Polish letters and typographic quotes in the company's name go through the code page
    // conversion.
    s.add("Parametry.db", {"NazwaFirmy:T", "Kod_Pocz:T", "Miejscowosc:T", "Ulica:T", "NrDomu:T", "KatalogArchiwum:T"},
          {{T("Zakłady Mechaniczne „Beskid”"), T("43-300"), T("Bielsko-Biała"), T("Żywiecka"), T("12"), T("ARCH")}});
    // The operation codes the payments use: 10 entry fee, 20 contribution, 30 repayment, 40
    // initial deposit, 50 refund; XX appears again only in OPERACJEKONTA.DB.
    s.add("Operacje.db", {"Operacja:T", "OpisOperacji:T"},
          {{T("10"), T("Wpisowe")}, {T("20"), T("Składka")}, {T("30"), T("Rata")}, {T("40"), T("Wkład pocz")},
           {T("50"), T("Zwrot wkł.")}, {T("XX"), T("Pożyczki")}});
    s.add("Forma.db", {"Nr:I", "Forma:T", "Opis:T"}, {{I(1), T("K"), T("Kasa - gotówka")}, {I(2), T("L"), T("Lista płac")}});
    // Department 5 is member 11's; the identifiers 1 and 5 are not consecutive.
    s.add("Dzialy.db", {"Identyfikator:A", "NazwaDzialu:T", "Wskaznik:I", "Symbol:T"},
          {{I(1), T("Dział ogólny"), I(0), T("OG")}, {I(5), T("Narzędziownia"), I(0), T("NA")}});
    // One row with a two-line memo, a Blank second memo and a date.
    s.add("Opisy.DB", {"Typ:S", "Mem1:X", "Mem2:X", "DataPowiadomienia:D", "Podpis:T"},
          {{I(1), T("Prosimy o potwierdzenie salda.\nDziękujemy."), Blank, D(2003, 1, 15), T("Zarząd")}});
    // Document code 1 is the one NUMERYDOK.DB counts and code 2 marks journal document 42.
    s.add("KodyDok.db", {"Id:A", "Symbol:T", "Nazwa:T"}, {{I(1), T("PK"), T("Księgowanie automat.")}, {I(2), T("WB"), T("Wyciąg bankowy")}});
    // Account Id 1 (131) and Id 2 (240) are the ones OPERACJEKONTA.DB and the journal lines post
    // to.
    s.add("Konta.DB", {"Id:A", "SymbolKonta:T", "NazwaKonta:T", "RodzjKonta:I", "Subkonto:I"},
          {{I(1), T("131"), T("Rachunek bieżący"), I(0), I(0)}, {I(2), T("240"), T("Pożyczki"), I(0), I(0)}});

    // Member 11 is in department 5 with no leaving date; member 12's own contribution of 45.50 is
    // what she pays in WPLATY.DB; member 15 has a leaving date, no PESEL and NrPracownika 0.
    s.add("Kas3/CZLONKOWIE.DB",
          {"IdentyfikatorPracownika:A", "Nazwisko:T", "Imie:T", "NrPracownika:I", "PracownikWlasny:B",
           "IdentyfikatorDzialu:I", "DataWpisuDoKasy:D", "DataWypisuZKasy:D", "InnaKwotaSkladki:M", "PESEL:T",
           "Uwagi:T", "KtoZmienil:S"},
          {{I(11), T("Łukasik"), T("Józef"), I(101), B(true), I(5), D(2001, 3, 1), Blank, M(0), T("61031512345"),
            T("żółć"), I(4)},
           {I(12), T("Nowak"), T("Ewa"), I(102), B(true), I(1), D(2002, 1, 1), Blank, M(45.5), T("72010154321"), Blank,
            I(7)},
           {I(15), T("Zając"), T("Piotr"), I(0), B(false), I(1), D(2000, 6, 1), D(2003, 2, 28), M(0), Blank, Blank,
            I(4)}});
    // Loan 501: 1000.00 at 5 % is 1050.00, and less the repayments in RATY.DB (384.00 + 333.00 =
    // 717.00) it leaves 333.00. Loan 502 adds 600.00 to an old balance of 400.00, so 1000.00 at 5
    // % is 1050.00 with nothing repaid. Member 12 stands guarantor for loan 501.
    s.add("Kas3/POZYCZKI.DB",
          {"IdentyfikatorPracownika:I", "DataPozyczki:D", "Identyfikator:A", "KwotaSaldaStarego:M", "KwotaPozyczki:M",
           "ProcentOdsetek:F", "IloscRat:S", "RataPierwsza:M", "KolejnaRata:M", "OstatniaRata:M", "Status:T",
           "KtoZmienil:S", "Forma:T", "IdZyrant1:I", "IdZyrant2:I"},
          {{I(11), D(2003, 1, 10), I(501), M(0), M(1000), M(5), I(3), M(384), M(333), M(0), T(""), I(4), T("L"), I(12),
            I(0)},
           {I(12), D(2003, 3, 3), I(502), M(400), M(600), M(5), I(10), M(105), M(105), M(0), T("U"), I(4), T("L"),
            I(0), I(0)}});
    // Member 11's deposit: contributions 30.00 + 30.00 (20) plus initial deposit 100.00 (40) less
    // refund 40.00 (50) gives 120.00, beside the fee of 50.00 (10); member 12 pays 45.50 once.
    s.add("Kas3/WPLATY.DB",
          {"IdentyfikatorPracownika:I", "Identyfikator:A", "DataOperacji:D", "Operacja:T", "NrDokumentu:T", "Kwota:M",
           "Status:T", "KtoZmienil:S", "Forma:T"},
          {{I(11), I(21), D(2001, 3, 1), T("10"), T("KP 1"), M(50), T("Z"), I(4), T("K")},
           {I(11), I(22), D(2003, 1, 31), T("20"), T("L 1/2003"), M(30), T("Z"), I(4), T("L")},
           {I(11), I(23), D(2003, 2, 28), T("20"), T("L 2/2003"), M(30), T("Z"), I(4), T("L")},
           {I(11), I(24), D(2001, 3, 1), T("40"), T("BO"), M(100), T("Z"), I(4), T("K")},
           {I(11), I(25), D(2003, 3, 5), T("50"), T("KW 3"), M(40), T("Z"), I(4), T("K")},
           {I(12), I(26), D(2003, 1, 31), T("20"), T("L 1/2003"), M(45.5), T("Z"), I(7), T("L")}});
    // The two repayments equal loan 501's first and next instalment in POZYCZKI.DB.
    s.add("Kas3/RATY.DB",
          {"IdentyfikatorPozyczki:I", "Identyfikator:A", "DataOperacji:D", "Operacja:T", "NrDokumentu:T", "Kwota:M",
           "Status:T", "KtoZmienil:S", "Forma:T"},
          {{I(501), I(31), D(2003, 2, 28), T("30"), T("L 2/2003"), M(384), T("Z"), I(4), T("L")},
           {I(501), I(32), D(2003, 3, 31), T("30"), T("L 3/2003"), M(333), T("Z"), I(4), T("L")}});
    s.add("Kas3/OPERACJEKONTA.DB", {"Operacja:T", "Id_Konta:I", "Strona:T", "Forma:T"},
          {{T("20"), I(1), T("WN"), T("L")}, {T("XX"), I(2), T("WN"), T("K")}});
    // One counter: year 2003, month 3, document code 1, standing at 7.
    s.add("Kas3/NUMERYDOK.DB", {"Rok:I", "Mc:I", "IdKoduDok:I", "NrWstawiony:I"}, {{I(2003), I(3), I(1), I(7)}});
    // Document 41 has no document code (0); document 42 carries code 2 and a March date.
    s.add("Kas3/Dok2003.DB",
          {"ID:A", "Rok:S", "Mc:S", "NrDokumentu:I", "IdKoduDokumentu:I", "DataDokumentu:D", "Tresc:T", "Status:T",
           "Blokada:I"},
          {{I(41), I(2003), I(1), I(1), I(0), D(2003, 1, 1), T("Bilans otwarcia"), T(""), I(0)},
           {I(42), I(2003), I(3), I(2), I(2), D(2003, 3, 15), T("Wyciąg"), T(""), I(0)}});
    // Each document's lines balance: 41 debits account Id 1 with 500.00 against Id 2, 42 credits
    // Id 1 with 700.00, so account 131 ends at 500.00 − 700.00, that is 200.00 credit.
    s.add("Kas3/DokPoz2003.DB",
          {"IdDokumentu:I", "Lp:I", "Id:A", "IdKonta:I", "KwotaWN:M", "KwotaMA:M", "Tresc:T", "Status:T"},
          {{I(41), I(1), I(51), I(1), M(500), M(0), T("BO"), T("")},
           {I(41), I(2), I(52), I(2), M(0), M(500), T("BO"), T("")},
           {I(42), I(1), I(53), I(1), M(0), M(700), T("Wypłata"), T("")},
           {I(42), I(2), I(54), I(2), M(700), M(0), T("Wypłata"), T("")}});
    // A single deduction row for member 11, his 30.00 contribution (operation 20), with KtoZmienil
    // 0.
    s.add("Kas3/POTR20035.DB",
          {"IdentyfikatorPracownika:I", "Identyfikator:A", "Nazwisko:T", "NrPracownika:I", "DataOperacji:D",
           "Kwota:M", "Operacja:T", "KtoZmienil:S", "Status:T"},
          {{I(11), I(61), T("Łukasik Józef"), I(101), D(2003, 5, 31), M(30), T("20"), I(0), T("G")}});
    return s;
}

} // namespace kzp::test
