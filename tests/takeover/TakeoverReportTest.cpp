/*
 * Checks the takeover report as plain text: its per-table counts, its refused rows, and the
 * control figures of both sides. It also checks that a figure that differs is marked and that a
 * list running onto a further page repeats its heading and column titles there. reportText builds
 * the report from a TakeoverResult with a fixed source folder and date, renders it, and squeezes
 * the padding so one space separates each column. The first test gets its result from a real
 * Takeover over the legacy books, with one repayment spoiled. The other two tests fill a
 * TakeoverResult by hand, so no database is involved.
 */
#include "LegacyBooks.h"

#include "maintenance/logic/Takeover.h"
#include "report/Report.h"
#include "report/TextExport.h"
#include "reports/logic/TakeoverReport.h"
#include "support/ScriptedDialogs.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {

namespace {

// The report's text with runs of blanks made one.
QString reportText(const TakeoverResult& r)
{
    // The folder and the date are fixed so the expected text can quote them, as in "Z tabel
    // Paradox: /dane/kzp".
    QString text = report::toText(makeTakeoverReport(r, "/dane/kzp", QDate(2024, 3, 7))->run());
    // Columns are padded to widths that depend on the longest entry, so collapsing the spaces lets
    // a row be matched as "Kas3/RATY.DB 2 1 1" whatever the widths are.
    return text.replace(QRegularExpression(" +"), " ");
}

TEST(TakeoverReport, ListsTablesRefusedRowsAndTheFiguresOfBothSides)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FakeSource source = legacyBooks();
    // Points the second repayment at loan 999, which the books lack, so that one row is refused.
    // RATY then shows 2 read, 1 written, 1 refused, and its refusal line names row 2.
    source.find("Kas3/RATY.DB")->rows[1][0] = I(999);
    // WithoutRefused::Yes goes on without the refused row and asks nothing, so no scripted answer
    // is needed.
    const TakeoverResult r = Takeover(dialogs).run(source, dir.filePath("nowy"), Takeover::WithoutRefused::Yes);
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    const QString text = reportText(r);
    for (const char* expected :
         {"Raport przeniesienia danych", "Z tabel Paradox: /dane/kzp", "Kas3/RATY.DB 2 1 1", "Kas3/WPLATY.DB 6 6 0",
          "Kas3/RATY.DB 2 spłata pożyczki, której nie ma w POZYCZKI.DB (IdentyfikatorPozyczki =",
          "Liczby kontrolne kasy KZP przy ZM Beskid (Kas3)", "Członkowie (aktywni) 2 2 zgodne",
          "Suma wkładów (Wklad) 165.50 165.50 zgodne", "Suma sald pożyczek 1716.00 1716.00 zgodne",
          "Suma spłat 384.00 384.00 zgodne", "Rok 2003, konto 131: saldo Ma 200.00 200.00 zgodne"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // With both sides agreeing on every figure, the difference marker must appear nowhere in the
    // text.
    EXPECT_FALSE(text.contains("RÓŻNICA"));
}

TEST(TakeoverReport, MarksEveryFigureThatDiffers)
{
    TakeoverResult r;
    r.message = "Liczby kontrolne różnią się";
    // The expected text shows how the last flag works: true prints two decimals (717.00), and
    // false prints a plain count (2).
    r.funds.append({3, "KZP", {{"Suma spłat", 717.0, 716.99, true}, {"Liczba pożyczek", 2, 2, false}}});
    const QString text = reportText(r);
    // 717.00 against 716.99 is a one-grosz gap, and that is enough for the marker.
    EXPECT_TRUE(text.contains("Suma spłat 717.00 716.99 RÓŻNICA")) << text.toStdString();
    EXPECT_TRUE(text.contains("Liczba pożyczek 2 2 zgodne"));
    // Even with no refusals, the section for refused rows is still printed, with a line saying so.
    EXPECT_TRUE(text.contains("Brak: przeniesiono wszystkie wiersze."));
}

TEST(TakeoverReport, APageThatGoesOnWithAListRepeatsItsHeadingAndColumnTitles)
{
    TakeoverResult r;
    r.message = "Dane przeniesiono";
    // Eighty rows in each list are more than one page holds, so each list must break across pages.
    for (int i = 1; i <= 80; ++i)
        r.tables.append({QStringLiteral("Kas3/POTR2003%1.DB").arg(i), 1, 1, 0});
    FundControlFigures fund{3, "KZP", {}};
    for (int i = 1; i <= 80; ++i)
        fund.figures.append({QStringLiteral("Rok %1, konto 131: saldo Wn").arg(1950 + i), 1.0, 1.0, true});
    r.funds.append(fund);
    // Pages are separated by form feeds, and the first piece is the first page.
    const QStringList pages = reportText(r).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    int tablePages = 0, figurePages = 0;
    for (int p = 1; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        // Under the page header: the list's heading, its column titles and a rule, then its rows.
        const QStringList lines = pages[p].split('\n', Qt::SkipEmptyParts).mid(1);
        ASSERT_GE(lines.size(), 4);
        // lines[3] is the first data row after the heading, the column titles and the rule, and it
        // tells which list goes on here. A page starting with neither list is left unchecked.
        if (lines[3].contains("POTR")) {
            ++tablePages;
            EXPECT_EQ(lines[0].trimmed(), "Tabele (cd.)");
            EXPECT_EQ(lines[1].trimmed(), "Tabela Odczytane Zapisane Odrzucone");
        } else if (lines[3].contains("saldo Wn")) {
            ++figurePages;
            // The heading is built from the fund's name and its id: id 3 gives "(Kas3)".
            EXPECT_EQ(lines[0].trimmed(), "Liczby kontrolne kasy KZP (Kas3) (cd.)");
            EXPECT_EQ(lines[1].trimmed(), "Liczba kontrolna Paradox Nowe dane Wynik");
        }
    }
    EXPECT_GE(tablePages, 1);
    EXPECT_GE(figurePages, 1);
    // The first page begins with the report's title, not with a repeated heading.
    EXPECT_FALSE(pages[0].contains("(cd.)"));
}

} // namespace

} // namespace kzp::test
