#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer (a warning stops the build) and runs every test. Exits non-zero
# on any failure.
# The benchmarks are built too (not run), so one that no longer builds fails here. The build is
# installed into a staging root to check the layout and the install manifest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
scripts/format.sh --check
scripts/configure.sh build/debug -DCMAKE_BUILD_TYPE=Debug -DPELM_SANITIZE=ON -DPELM_BUILD_BENCH=ON -DPELM_WERROR=ON
cmake --build build/debug
scripts/check-install.sh build/debug
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: the runtime's guess at a thread's dynamic TLS block reads the 16 bytes
# in front of it as glibc's old block header. When the block is its own heap chunk starting 16
# bytes into a page, those bytes are the chunk's header, so the leak check at exit scans from a
# wild address and its tracer dies (signal 11 near 0x3000), now and then, after a passing test.
# Off, the blocks are still scanned: the leak check counts what the dynamic linker allocates as
# reachable.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"
# Most tests spend their time waiting on the paced line or on timers, not on a core: twice as many
# at once as there are cores keeps the cores busy, and the tests are meant to hold at that load.
ctest --test-dir build/debug --output-on-failure -j "$(($(nproc) * 2))"
fuzz/run-fuzzers.sh
