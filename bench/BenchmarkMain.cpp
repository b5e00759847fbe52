// The main of the benchmark programs without windows: the fund's size taken from the arguments,
// then Google Benchmark's own run.
#include "FundSize.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    bench::takeFundSizeArguments(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
