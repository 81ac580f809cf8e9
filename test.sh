#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
lorvane_install_packages
lorvane_build build-test Debug -DLORVANE_SANITIZE=ON -DLORVANE_TESTS=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-test
# A time limit guards against a hang, not a busy machine: no test starts while the load is
# above the cores, whatever else runs beside the suite.
ctest --output-on-failure -j "$(lorvane_jobs)" --test-load "$(lorvane_jobs)" "$@"
