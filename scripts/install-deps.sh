#!/usr/bin/env bash
# Installs the Debian packages Tallowin needs to build, test and run. Safe to run again.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config git clang-format
  # libraries
  libxlsxwriter-dev libzip-dev zlib1g-dev libpugixml-dev qt6-base-dev
  # the shown texts' translations: lupdate, lrelease and CMake's Qt6::LinguistTools
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  # the parts catalogue: SQLite for a file, libpq for a team's PostgreSQL server
  libsqlite3-dev libpq-dev
  # fuzz targets: clang with its libFuzzer and sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # tests and benchmark
  googletest libgtest-dev libbenchmark-dev libexpat1-dev python3 python3-openpyxl xvfb xauth
  # the catalogue's tests start a real PostgreSQL server in a temporary folder (initdb, pg_ctl)
  postgresql
  # the man pages read back as man shows them
  man-db
  # the print test: LibreOffice's headless Calc prints the workbooks to PDF, poppler-utils reads
  # the pages back; Carlito has Calibri's metrics, the workbooks' font
  libreoffice-calc-nogui poppler-utils fonts-crosextra-carlito
  # the assembly view's checks in a real browser, driven through the DevTools protocol
  chromium python3-websockets
  # Chinese text in the window and the sheets
  fonts-noto-cjk
  # the window's SVG icon; xdg-open, which hands reports and workbooks to the desktop's viewers
  libqt6svg6 xdg-utils
  # the Debian package's dependencies (dpkg-shlibdeps) and the checks of its desktop files
  dpkg-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
