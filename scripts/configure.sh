#!/usr/bin/env bash
# Configures a build folder with Ninja, through ccache when it is present.
# Usage: scripts/configure.sh BUILD_DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"
shift
launcher=()
if command -v ccache >/dev/null; then
  # Paths relative to the clone, so clones in other folders share the cache.
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1;ccache")
fi
cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
