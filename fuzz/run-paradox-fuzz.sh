#!/usr/bin/env bash
# Builds the reader of the previous program's Paradox tables with libFuzzer and AddressSanitizer
# (clang-14 from Debian: apt-get install clang-14 libclang-rt-14-dev) and fuzzes it for the given
# seconds (600 when not given) on the seeds in fuzz/corpus/paradox and on tables kzp_legacy_demo
# writes (build/src/kzp_legacy_demo must be built). Crashes land in fuzz/crashes/; keep each one
# found, once fixed, in fuzz/corpus/paradox as a regression case. Not part of the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
out=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$out" fuzz/crashes fuzz/corpus/paradox
work="$out/corpus-paradox"
mkdir -p "$work"
cp -n fuzz/corpus/paradox/* "$work"/ 2>/dev/null || true
if [ -x build/src/kzp_legacy_demo ]; then
  fuzz/make-paradox-seeds.sh "$work" build/src/kzp_legacy_demo
fi

qt_flags=$(pkg-config --cflags Qt6Core)
qt_libs=$(pkg-config --libs Qt6Core)
sources=(src/hr/*.cpp src/legacy/*.cpp fuzz/ParadoxReaderFuzz.cpp)
clang++-14 -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DQT_NO_KEYWORDS -Isrc $qt_flags "${sources[@]}" -o "$out/paradox_fuzz" $qt_libs -lpx

"$out/paradox_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
  -artifact_prefix=fuzz/crashes/ -print_final_stats=1 "$work" fuzz/corpus/paradox
