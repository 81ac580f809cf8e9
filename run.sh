#!/usr/bin/env bash
# Installs what is missing, builds a Release build, lays out build/app and starts Lorvane.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
lorvane_install_packages
lorvane_build build Release -DLORVANE_TESTS=OFF -DLORVANE_BENCH=ON
if [ "${LORVANE_NO_START:-}" = "1" ]; then
  exit 0
fi
exec ./build/app/Lorvane
