#!/usr/bin/env bash
# Builds Tallowin and runs Create BOM on the bundled example netlist.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-example -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLOWIN_TESTS=OFF -DTALLOWIN_BENCH=OFF -DTALLOWIN_GUI=OFF >/dev/null
ninja -C build-example tallowin-cli
mkdir -p out
./build-example/tallowin-cli create-bom --software Protel99se --netlist examples/board.net --prefix-mode 0 -o out/board-bom.xlsx
echo "The BOM workbook is $(pwd)/out/board-bom.xlsx"
