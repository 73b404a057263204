#!/usr/bin/env bash
# Builds Tallowin (the window and tallowin-cli) and runs Create BOM on the bundled example netlist.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-example -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLOWIN_TESTS=OFF -DTALLOWIN_BENCH=OFF -DTALLOWIN_GUI=ON >/dev/null
ninja -C build-example
mkdir -p out
./build-example/tallowin-cli create-bom --software Protel99se --netlist examples/board.net --prefix-mode 0 -o out/board-bom.xlsx
echo "The BOM workbook is $(pwd)/out/board-bom.xlsx"
if [ -x build-example/src/app/qt/tallowin ]; then
  echo "The window is $(pwd)/build-example/src/app/qt/tallowin"
fi
