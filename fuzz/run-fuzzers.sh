#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on
# its committed seed corpus. Skipped when clang is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-5}"
clangxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clangxx" ]; then
  echo "fuzz: clang not found, skipped"
  exit 0
fi
targets=$(ls fuzz/*.cpp 2>/dev/null | xargs -r -n1 basename | sed 's/\.cpp$//')
[ -n "$targets" ] || { echo "fuzz: no targets"; exit 0; }
scripts/configure.sh build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clangxx" \
  -DPELM_FUZZ=ON -DPELM_WERROR=ON -DPELM_BUILD_TESTS=OFF
for t in $targets; do
  cmake --build build/fuzz --target "fuzz_$t"
  corpus="fuzz/corpus/$t"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $t for ${seconds}s"
  build/fuzz/fuzz/"fuzz_$t" -max_total_time="$seconds" -print_final_stats=0 "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
