#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a fixed time, all at once.
#   fuzz/run.sh [seconds] [target...]   (default: 30 seconds, every target)
# The corpus of each target grows under build-fuzz/corpus/<target> across runs; a finding lands
# in build-fuzz/findings/<target>/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
dir="${TALLOWIN_FUZZ_BUILD_DIR:-build-fuzz}"
samples="${TALLOWIN_SAMPLES:-$(pwd)/../shared/samples}"

CXX="${CXX_FUZZ:-clang++-14}" cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALLOWIN_FUZZ=ON -DTALLOWIN_TESTS=OFF -DTALLOWIN_BENCH=OFF -DTALLOWIN_GUI=OFF >/dev/null
# Quiet unless the build fails: then what failed, not a silent exit.
if ! built=$(ninja -C "$dir" 2>&1); then
  printf '%s\n' "$built" | grep -v '^\[' | tail -60
  echo "fuzz: the fuzz targets do not build" >&2
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(text-decoder pads-ascii xlsx-reader netlist-protel99se netlist-protel2 netlist-allegro
           netlist-mentor netlist-pcad netlist-pads2k)
fi

seed() { # target dir: copies the seed files that fit the target
  local target="$1" out="$2"
  mkdir -p "$out"
  local files=()
  case "$target" in
    netlist-*) files=("$samples"/netlists/*/* tests/data/*.net tests/data/*.cmp tests/data/*.asc examples/*.net) ;;
    pads-ascii) files=("$samples"/pads/*.asc "$samples"/pads/*.txt tests/data/*.asc tests/data/*.txt) ;;
    text-decoder) files=("$samples"/*/* "$samples"/netlists/*/* tests/data/*) ;;
    xlsx-reader) files=(tests/data/*.xlsx) ;;
  esac
  for f in "${files[@]}"; do
    [ -f "$f" ] && case "$f" in *.md|*PROVENANCE.txt) ;; *) cp -n "$f" "$out/" ;; esac
  done
  if [ "$target" = xlsx-reader ]; then
    # A workbook Create BOM writes, whole and as the NUL-separated parts the target assembles.
    local book="$out/../create-bom-example.xlsx"
    "$dir/tallowin-cli" create-bom --software Protel99se --netlist examples/board.net --prefix-mode 0 \
      -o "$book" >/dev/null 2>&1 || true
    if [ -f "$book" ]; then
      cp "$book" "$out/create-bom-example.xlsx"
      python3 - "$book" "$out/create-bom-example.parts" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = ["xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml"]
open(sys.argv[2], "wb").write(b"\0".join(z.read(n) if n in z.namelist() else b"" for n in names))
PY
    fi
  fi
}

pids=()
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  findings="$dir/findings/$t"
  seeds="$dir/seeds/$t"
  seed "$t" "$seeds"
  mkdir -p "$corpus" "$findings"
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/fuzz/fuzz-$t" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$dir/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

status=0
passed=0
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/fuzz-$t.log" | tail -1)
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz $t: FINDING (see $dir/fuzz-$t.log and $dir/findings/$t/)"
    tail -40 "$dir/fuzz-$t.log"
    status=1
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
