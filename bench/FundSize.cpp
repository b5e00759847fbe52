/*
 * Holds the one fund size that every benchmark program shares. The size is built on first use from
 * environment variables, and command-line options can then override it; those options are removed
 * from argv so the benchmark library never sees them. FundSize::of derives the row counts from
 * members, years and documents, and describe prints the totals. takeFundSizeArguments rewrites the
 * shared size in place, so values read from fundSize() before it runs are the environment's.
 */
#include "FundSize.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

FundSize& currentSize()
{
    // Function-local static: the lambda runs once, on the first call from either fundSize or
    // takeFundSizeArguments, so the environment is read only once.
    static FundSize size = [] {
        const auto number = [](const char* name, int fallback) {
            bool ok = false;
            const int value = qEnvironmentVariableIntValue(name, &ok);
            // A variable that is unset, not a number, zero or negative keeps the default:
            // KZP_BENCH_YEARS=-3 gives 10 years.
            return ok && value > 0 ? value : fallback;
        };
        return FundSize::of(number("KZP_BENCH_MEMBERS", 5000), number("KZP_BENCH_YEARS", 10),
                            number("KZP_BENCH_DOCUMENTS", 5000));
    }();
    return size;
}

} // namespace

FundSize FundSize::of(int members, int years, int documents)
{
    FundSize size;
    size.members = members;
    size.contributionMonths = 12 * years;
    // One loan for every forty months, at least one: 10 years gives 120 / 40 = 3, and 3 years
    // gives 36 / 40 = 0, raised to 1.
    size.loansPerMember = std::max(1, years * 12 / 40);
    size.documents = documents;
    return size;
}

QString FundSize::describe() const
{
    // The totals are multiplied as qint64, so 5,000 members times 120 months gives 600,000 and
    // larger funds do not overflow int.
    return QString("%1 members, %2 years (%3 contributions, %4 loans, %5 repayments), %6 documents a year")
        .arg(members)
        .arg(contributionMonths / 12)
        .arg(qint64(members) * contributionMonths)
        .arg(qint64(members) * loansPerMember)
        .arg(qint64(members) * loansPerMember * repaymentsPerLoan)
        .arg(documents);
}

const FundSize& fundSize()
{
    return currentSize();
}

void takeFundSizeArguments(int& argc, char** argv)
{
    FundSize& size = currentSize();
    // Years are recovered from the months so that --members alone keeps the environment's years
    // when of() rebuilds the size below.
    int years = size.contributionMonths / 12;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const auto valueOf = [&](const char* option, int& target) {
            if (!arg.startsWith(QLatin1String(option)))
                return false;
            // An option whose value is not positive (toInt gives 0 on text) is still taken out of
            // argv but leaves the value unchanged.
            const int value = arg.mid(int(qstrlen(option))).toInt();
            if (value > 0)
                target = value;
            return true;
        };
        // Only the first matching prefix consumes the argument; every other argument is kept for
        // Google Benchmark.
        if (valueOf("--members=", size.members) || valueOf("--years=", years) || valueOf("--documents=", size.documents))
            continue;
        argv[kept++] = argv[i];
    }
    argc = kept;
    // Rebuilt through of() so that contributionMonths and loansPerMember follow the years, which
    // may have changed; repaymentsPerLoan returns to its default.
    size = FundSize::of(size.members, years, size.documents);
    std::fprintf(stderr, "fund: %s\n", qPrintable(size.describe()));
}

} // namespace bench
