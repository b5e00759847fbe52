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
    QString text = report::toText(makeTakeoverReport(r, "/dane/kzp", QDate(2024, 3, 7))->run());
    return text.replace(QRegularExpression(" +"), " ");
}

TEST(TakeoverReport, ListsTablesRefusedRowsAndTheFiguresOfBothSides)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FakeSource source = legacyBooks();
    source.find("Kas3/RATY.DB")->rows[1][0] = I(999);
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
    EXPECT_FALSE(text.contains("RÓŻNICA"));
}

TEST(TakeoverReport, MarksEveryFigureThatDiffers)
{
    TakeoverResult r;
    r.message = "Liczby kontrolne różnią się";
    r.funds.append({3, "KZP", {{"Suma spłat", 717.0, 716.99, true}, {"Liczba pożyczek", 2, 2, false}}});
    const QString text = reportText(r);
    EXPECT_TRUE(text.contains("Suma spłat 717.00 716.99 RÓŻNICA")) << text.toStdString();
    EXPECT_TRUE(text.contains("Liczba pożyczek 2 2 zgodne"));
    EXPECT_TRUE(text.contains("Brak: przeniesiono wszystkie wiersze."));
}

} // namespace

} // namespace kzp::test
