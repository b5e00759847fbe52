// The takeover of a large working directory of the previous program, with its report: the Paradox
// tables are written once into a folder (kept for later runs when one is named), then taken over
// into a new working directory and the report is rendered; wall and CPU time (this process and the
// reader's child processes) are printed.
//   kzp_bench_takeover [--members=N --years=N --documents=N] [paradox folder]
#include "FundSize.h"
#include "ParadoxBooks.h"

#include "common/Dialogs.h"
#include "legacy/ParadoxDirectory.h"
#include "maintenance/logic/Takeover.h"
#include "report/Report.h"
#include "reports/logic/TakeoverReport.h"

#include <QApplication>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <sys/resource.h>

namespace {

// Seconds of CPU this process and its ended children have spent.
double cpuSeconds()
{
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        total += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

class Silent : public kzp::Dialogs {
public:
    Button show(const Message& m) override
    {
        std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
        return (m.buttons & No) ? No : Ok;
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::takeFundSizeArguments(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::FundSize& size = bench::fundSize();
    QTemporaryDir temp;
    const QString paradox = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.filePath("paradox");
    if (!QFileInfo::exists(paradox + "/kasy.db")) {
        std::printf("Writing the Paradox tables: %s\n", size.describe().toUtf8().constData());
        try {
            bench::makeParadoxBooks(paradox, size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }

    QTemporaryDir place;
    Silent dialogs;
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    legacy::ParadoxDirectory source(paradox);
    const kzp::TakeoverResult result = kzp::Takeover(dialogs).run(source, place.filePath("nowy"));
    const qint64 takeoverMs = wall.elapsed();
    const auto report = kzp::makeTakeoverReport(result, paradox, QDate::currentDate());
    const int pages = int(report->run().pages.size());
    const qint64 totalMs = wall.elapsed();
    qint64 rows = 0;
    for (const auto& t : result.tables)
        rows += t.written;
    std::printf("%s\n%s\n", size.describe().toUtf8().constData(), result.message.toUtf8().constData());
    std::printf("rows written %lld, figures equal %s, report %d pages\n", rows,
                result.funds.value(0).equal() ? "yes" : "NO", pages);
    std::printf("takeover %.1f s, with the report %.1f s wall; CPU %.1f s (this process and the reader's children)\n",
                takeoverMs / 1000.0, totalMs / 1000.0, cpuSeconds() - cpu);
    return result.succeeded ? 0 : 1;
}
