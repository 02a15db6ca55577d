#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELM_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build/release --target pelm-vusk
exec build/release/app/pelm-vusk "$@"
