#!/usr/bin/env bash
# cmake --install of the build dir $1 into a scratch root: every file the desktop needs is in
# place, the desktop entry and metainfo validate, and the installed tallowin-cli runs Create BOM.
set -euo pipefail
build="$1" examples="$2"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for f in bin/tallowin-cli bin/tallowin share/applications/org.tallowin.Tallowin.desktop \
         share/icons/hicolor/scalable/apps/tallowin.svg share/metainfo/org.tallowin.Tallowin.metainfo.xml \
         share/man/man1/tallowin-cli.1 share/man/man1/tallowin.1; do
  [ -f "$root/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.tallowin.Tallowin.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.tallowin.Tallowin.metainfo.xml" >/dev/null
fi
grep -q 'Icon=tallowin$' "$root/usr/share/applications/org.tallowin.Tallowin.desktop"
grep -q 'Exec=tallowin %F$' "$root/usr/share/applications/org.tallowin.Tallowin.desktop"
cd "$root"
"$root/usr/bin/tallowin-cli" create-bom --software Protel99se --netlist "$examples/board.net" \
  --prefix-mode 0 -o "$root/board-bom.xlsx" >/dev/null
[ -s "$root/board-bom.xlsx" ] || { echo "no workbook from the installed tallowin-cli"; exit 1; }
echo "install tree complete"
