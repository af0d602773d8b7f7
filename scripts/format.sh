#!/usr/bin/env bash
# Formats the C++ sources with the house style of .clang-format (clang-format 16 or newer: it adds
# the braces of one-line bodies). Without arguments: every tracked .cpp/.h; else the files named.
set -euo pipefail
cd "$(dirname "$0")/.."
CF=${CLANG_FORMAT:-}
if [ -z "$CF" ]; then
  for c in clang-format-19 clang-format-18 clang-format-17 clang-format-16 clang-format; do
    if command -v "$c" >/dev/null && [ "$("$c" --version | sed -E 's/.*version ([0-9]+).*/\1/')" -ge 16 ]; then
      CF=$c; break
    fi
  done
fi
if [ -z "$CF" ]; then
  echo "clang-format 16 or newer is needed: sudo apt-get install clang-format-16" >&2
  exit 1
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc 2>/dev/null || echo 2)" "$CF" -i --style=file
