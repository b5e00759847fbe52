#!/usr/bin/env bash
# Builds the payroll table reader with libFuzzer and AddressSanitizer (clang-14 from Debian:
# apt-get install clang-14 libclang-rt-14-dev) and fuzzes it for the given seconds (600 when not
# given) on the seeds in fuzz/corpus/dbf. Crashes land in fuzz/crashes/; keep each one found, once
# fixed, in fuzz/corpus/dbf as a regression case. Not part of the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
out=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$out" fuzz/crashes fuzz/corpus/dbf
work="$out/corpus"
mkdir -p "$work"
cp -n fuzz/corpus/dbf/* "$work"/ 2>/dev/null || true

qt_flags=$(pkg-config --cflags Qt6Core)
qt_libs=$(pkg-config --libs Qt6Core)
sources=(src/xbase/*.cpp src/cycle/logic/PayrollImportFiles.cpp fuzz/DbfReaderFuzz.cpp)
clang++-14 -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DQT_NO_KEYWORDS -Isrc $qt_flags "${sources[@]}" -o "$out/dbf_fuzz" $qt_libs -lshp

"$out/dbf_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix=fuzz/crashes/ -print_final_stats=1 "$work" fuzz/corpus/dbf
