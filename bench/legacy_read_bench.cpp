// Reading the previous program's books whole: a Paradox working directory of the synthetic fund
// (5,000 members, 10 years: 600,000 contributions, 15,000 loans, 300,000 repayments, 10 years of
// journal; the size bench::fundSize() gives), every table of it read with the reader the takeover
// uses, each in its child process. Prints wall and CPU time (this process and its children).
#include "FundSize.h"
#include "ParadoxBooks.h"

#include "legacy/ParadoxDirectory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    bench::takeFundSizeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString books = dir.filePath(QStringLiteral("paradox"));

    QElapsedTimer made;
    made.start();
    bench::makeParadoxBooks(books);
    std::printf("Paradox working directory written in %.1f s\n", double(made.elapsed()) / 1000.0);

    const legacy::ParadoxDirectory source(books);
    QStringList paths;
    for (const QString& t : source.tables(QString()))
        paths << t;
    for (const QString& t : source.tables(QStringLiteral("Kas1")))
        paths << QStringLiteral("Kas1/") + t;

    const double selfBefore = cpuSeconds(RUSAGE_SELF);
    const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer wall;
    wall.start();
    qint64 rows = 0;
    qint64 values = 0;
    for (const QString& path : paths) {
        QElapsedTimer one;
        one.start();
        qint64 tableRows = 0;
        const QString error = source.read(
            path, [](const legacy::TableHeader&) {},
            [&](const QList<legacy::Value>& row) {
                ++tableRows;
                values += row.size();
            });
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        rows += tableRows;
        if (tableRows >= 10000)
            std::printf("  %-22s %8lld rows %6.2f s\n", qPrintable(path), tableRows, double(one.elapsed()) / 1000.0);
    }
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double self = cpuSeconds(RUSAGE_SELF) - selfBefore;
    const double children = cpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
    std::printf("Read %lld tables, %lld rows, %lld values: wall %.2f s, CPU %.2f s (reader %.2f s, children %.2f s)\n",
                qlonglong(paths.size()), rows, values, seconds, self + children, self, children);
    return 0;
}
