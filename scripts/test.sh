#!/usr/bin/env bash
# Builds Tallowin with its tests and runs them all.
# TALLOWIN_BUILD_DIR, TALLOWIN_WERROR=ON and TALLOWIN_SANITIZE=ON choose the build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
dir="${TALLOWIN_BUILD_DIR:-build}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${TALLOWIN_BUILD_TYPE:-RelWithDebInfo}" \
  -DTALLOWIN_TESTS=ON -DTALLOWIN_WERROR="${TALLOWIN_WERROR:-OFF}" -DTALLOWIN_SANITIZE="${TALLOWIN_SANITIZE:-OFF}" >/dev/null
ninja -C "$dir"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
