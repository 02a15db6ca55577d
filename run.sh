#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
scripts/configure.sh build/release -DCMAKE_BUILD_TYPE=Release -DPELM_BUILD_TESTS=OFF
cmake --build build/release --target pelm-vusk
exec build/release/app/pelm-vusk "$@"
