#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache).
#   build.sh [--target NAME]... [cmake configure arguments]
# Without --target everything is built (tests and benchmarks too).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
targets=()
while [ $# -ge 2 ] && [ "$1" = --target ]; do
  targets+=("$2")
  shift 2
done
cmake -S . -B build -G Ninja "$@" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build build -j"$jobs" --target "${targets[@]}"
else
  cmake --build build -j"$jobs"
fi
