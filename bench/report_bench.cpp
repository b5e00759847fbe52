// Rendering a long statement: 5,000 lines over 200 pages, to its page set, to PDF and to text.
#include "report/NumberFormat.h"
#include "report/PdfExport.h"
#include "report/Report.h"
#include "report/TextExport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Lines = 5000;

// Builds the statement over the caller's row and total, which the fields, the source and onStart
// read and write through these pointers. Both variables must therefore outlive every run of the
// returned report, and one pair of them serves only one report.
std::unique_ptr<report::Report> statement(int* row, double* total)
{
    auto r = std::make_unique<report::Report>();
    const report::NumberFormat money(" ### ### ##0.00 zł");
    // Zeroing the total at each start lets one report run many times. Without it, the summary of a
    // later run would add onto the sums of the runs before it.
    r->onStart = [total] { *total = 0; };
    report::Band& head = r->pageHeader(16);
    head.addLabel({0, 0, 120, 5}, QString::fromUtf8("KASA: Zakładowa Kasa Zapomogowo-Pożyczkowa")).bold();
    head.addLabel({0, 5, 150, 5}, QString::fromUtf8("Zestawienie sald na koniec m-ca :   2003  maj"));
    head.addPageNumber({150, 0, 40, 5});
    report::Band& columns = r->columnHeader(6);
    columns.addLabel({0, 0, 12, 6}, "L.p");
    columns.addLabel({12, 0, 70, 6}, QString::fromUtf8("Nazwisko i imię"));
    columns.addLabel({82, 0, 18, 6}, "Nr prac.");
    columns.addLabel({100, 0, 45, 6}, "Zgromadzony wkład", Qt::AlignRight | Qt::AlignVCenter);
    columns.addLabel({145, 0, 45, 6}, QString::fromUtf8("Saldo pożyczki"), Qt::AlignRight | Qt::AlignVCenter);
    columns.addHLine(6, 0, 190);
    // Two text rows per line: about 25 lines on a page.
    report::Band& line = r->detail(10);
    // Second text row of a line, at y 5 in a band 10 high. The day cycles through 01 to 28: row 30
    // gives 1 + 30 % 28 = 3, padded to "03".
    line.addField({12, 5, 120, 5}, [row] { return QString::fromUtf8("Dział %1 — wpłata z dnia 2003-05-%2").arg(*row % 12).arg(1 + *row % 28, 2, 10, QLatin1Char('0')); });
    line.addField({0, 0, 12, 5}, [row] { return QString::number(*row + 1) + "."; });
    line.addField({12, 0, 70, 5}, [row] { return QString::fromUtf8("Żółkiewski-Ślązak Łucja %1").arg(*row % 97); });
    line.addField({82, 0, 18, 5}, [row] { return QString::number(1000 + *row); });
    line.addField({100, 0, 45, 5}, [row, money] { return money.format(*row * 12.34); }, Qt::AlignRight | Qt::AlignVCenter);
    // This field both shows the loan balance and adds it to the running total. The summary's sum
    // is right only when each line's field is evaluated once per run.
    line.addField({145, 0, 45, 5}, [row, money, total] {
        *total += *row * 3.21;
        return money.format(*row * 3.21);
    }, Qt::AlignRight | Qt::AlignVCenter);
    // The summary reads the total that the detail fields have added up, so its figure is the sum
    // over every line that was rendered.
    r->summary(8).addField({100, 2, 90, 5}, [total, money] { return "Razem : " + money.format(*total); },
                           Qt::AlignRight | Qt::AlignVCenter);
    r->setSource([row] { return ++*row < Lines; }, [row] { *row = -1; });
    return r;
}

void BM_RenderToPageSet(benchmark::State& state)
{
    int row = -1;
    double total = 0;
    // The report is built once outside the timed loop, so each iteration times only a run of the
    // same report, which depends on the rewind and onStart above.
    auto r = statement(&row, &total);
    int pages = 0;
    for (auto _ : state) {
        report::PageSet set = r->run();
        // Only the last iteration's page count is kept, since every run renders the same pages.
        pages = set.pageCount();
        benchmark::DoNotOptimize(set);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RenderToPageSet)->Unit(benchmark::kMillisecond);

void BM_RenderToPdf(benchmark::State& state)
{
    int row = -1;
    double total = 0;
    auto r = statement(&row, &total);
    // Every iteration writes the same file in this temporary folder, overwriting the previous PDF.
    QTemporaryDir dir;
    for (auto _ : state) {
        const report::PageSet set = r->run();
        if (!report::savePdf(set, dir.filePath("wydruk.pdf")))
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_RenderToPdf)->Unit(benchmark::kMillisecond);

void BM_PageSetToText(benchmark::State& state)
{
    int row = -1;
    double total = 0;
    // The page set is rendered once before the loop, so only the conversion to text is timed.
    const report::PageSet set = statement(&row, &total)->run();
    for (auto _ : state)
        benchmark::DoNotOptimize(report::toText(set));
}
BENCHMARK(BM_PageSetToText)->Unit(benchmark::kMillisecond);

} // namespace
