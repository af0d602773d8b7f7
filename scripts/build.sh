#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache).
#   build.sh [--target NAME]... [cmake configure arguments]
# Without --target everything is built (tests and benchmarks too). A test's name (tst_CBillService)
# builds the program of its folder (tst_client_documents), which ctest runs it with.
# CMake configures build/ when it is new or an argument changes a setting it holds; otherwise the
# build re-runs CMake by itself when a CMakeLists.txt or a folder of sources changed.
# QV_FIRST_CONFIGURE holds cmake arguments taken only when build/ is new.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QV_JOBS:-$(nproc 2>/dev/null || echo 2)}
targets=()
while [ $# -ge 2 ] && [ "$1" = --target ]; do
  targets+=("$2")
  shift 2
done

# every argument a -DNAME=VALUE (or -DNAME:TYPE=VALUE) that the cache already holds
settings_held() {
  local arg name value
  for arg in "$@"; do
    case $arg in
      -D*=*) ;;
      *) return 1 ;;
    esac
    name=${arg#-D}
    value=${name#*=}
    name=${name%%=*}
    name=${name%%:*}
    awk -v n="$name" -v v="$value" 'index($0, n ":") == 1 { sub(/^[^=]*=/, ""); found = ($0 == v) }
                                    END { exit !found }' build/CMakeCache.txt || return 1
  done
}

if [ ! -f build/build.ninja ] || [ ! -f build/CMakeCache.txt ]; then
  echo "== 配置构建目录 build/ (cmake, 约半分钟) ..."
  # shellcheck disable=SC2086
  cmake -S . -B build -G Ninja ${QV_FIRST_CONFIGURE:-} "$@" >/dev/null
elif ! settings_held "$@"; then
  echo "== 重新配置构建目录 build/ (cmake) ..."
  cmake -S . -B build -G Ninja "$@" >/dev/null
fi

# a test builds as part of its folder's program
if [ ${#targets[@]} -gt 0 ] && [ -f build/tests/programs.txt ]; then
  for t in "${targets[@]}"; do
    program=$(awk -v t="$t" '$1 == t { print $2; exit }' build/tests/programs.txt)
    [ -n "$program" ] && targets+=("$program")
  done
fi

# how much there is to do: ninja's dry run counts the steps without running them (on a copy of the
# build file: on build.ninja itself a dry run stops at re-checking the folders CMake globs)
cp build/build.ninja build/.count.ninja
steps=$(cd build && ninja -f .count.ninja -n "${targets[@]}" 2>/dev/null | sed -n 's#^\[[0-9]*/\([0-9]*\)\].*#\1#p' | tail -n 1)
rm -f build/.count.ninja
steps=${steps:-0}
if [ "$steps" -gt 1 ]; then
  what=${targets[*]:-全部 (程序、测试和性能测试)}
  # about 8 s of processor time a step on a cold build (no compiler cache), spread over the cores
  minutes=$(( (steps * 8 + jobs * 60 - 1) / (jobs * 60) ))
  echo "== 构建 $what: 还有 $steps 步, $jobs 个并行任务; 没有编译缓存时约需 $minutes 分钟"
fi
start=$(date +%s)
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build build -j"$jobs" --target "${targets[@]}"
else
  cmake --build build -j"$jobs"
fi
if [ "$steps" -gt 1 ]; then
  echo "== 构建完成, 用时 $(( $(date +%s) - start )) 秒"
fi
