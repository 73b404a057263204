#!/usr/bin/env bash
# Formats the C++ sources with the project's clang-format settings; --check only reports.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 "${mode[@]}" 2>/dev/null || \
  git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format "${mode[@]}"
