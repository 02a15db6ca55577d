#!/usr/bin/env bash
# Builds Release and runs every benchmark, or those whose name contains $1.
# Each ends with "figure ..." lines (see bench/Figures.h); at the end every
# figure of the run is printed again, together, for scripts to read:
#   figure NAME VALUE UNIT baseline VALUE UNIT ratio R
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh bench
scripts/configure.sh build/bench -DCMAKE_BUILD_TYPE=Release -DPELM_BUILD_TESTS=OFF -DPELM_BUILD_BENCH=ON
cmake --build build/bench
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"
figures="$(mktemp)"
trap 'rm -f "$figures"' EXIT
failed=""
for b in build/bench/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  case "$(basename "$b")" in *"${1:-}"*) ;; *) continue ;; esac
  echo "== $(basename "$b")"
  # One benchmark that fails leaves the others their figures.
  "$b" --benchmark_min_time=0.2 | tee -a "$figures" || failed="$failed $(basename "$b")"
done
echo "== figures ($(uptime | sed 's/.*load average/load average/'))"
grep '^figure ' "$figures" || true
if [ -n "$failed" ]; then
  echo "== failed:$failed" >&2
  exit 1
fi
