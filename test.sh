#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
lorvane_install_packages
lorvane_build build-test Debug -DLORVANE_SANITIZE=ON -DLORVANE_TESTS=ON
export QT_QPA_PLATFORM=offscreen
# The sanitizer keeps the memory it frees for reuse instead of handing pages back to the system
# every few seconds: that hand-back holds a lock of its allocator, and on a busy machine a
# window's thread (painting, measuring a text) waited on it for a fifth of a second.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_release_to_os_interval_ms=-1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-test
# A time limit guards against a hang, not a busy machine: no test starts while the suite's own
# tests would take the machine past its cores. What runs beside the suite is counted in, for
# ctest starts nothing at all while the load stays above its bound: other work at up to three
# times the cores, or what already ran when the suite began if that was more. Work that comes
# in after the start would otherwise hold every test back until it ended.
cores="$(lorvane_jobs)"
load_before="$(awk '{ printf "%d", $1 + 0.999 }' /proc/loadavg 2>/dev/null || echo 0)"
beside=$((3 * cores > load_before ? 3 * cores : load_before))
ctest --output-on-failure -j "$cores" --test-load "$((cores + beside))" "$@"
