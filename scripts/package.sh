#!/usr/bin/env bash
# Builds the release programs and the Debian package build-release/tallowin_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLOWIN_TESTS=OFF -DTALLOWIN_BENCH=OFF >/dev/null
cmake --build build-release
(cd build-release && cpack -G DEB)
ls build-release/*.deb
