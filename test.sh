#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster, runs every test, stops it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# a build/ made here first carries line tables only as debug information (-g1), as run.sh's does:
# a quarter faster to compile, and failing tests still print their stack with file and line
QV_FIRST_CONFIGURE=${QV_FIRST_CONFIGURE:--DCMAKE_CXX_FLAGS_DEBUG=-g1} scripts/build.sh -DQV_WERROR=ON

PGDIR=$(mktemp -d /tmp/qv-test-pg.XXXXXX)
trap 'scripts/pgcluster.sh drop "$PGDIR" >/dev/null 2>&1 || true' EXIT
eval "$(QV_PG_FAST=1 scripts/pgcluster.sh start "$PGDIR")"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/qv-xdg-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

set +e
CI=true ctest --test-dir build --output-on-failure -j"$(nproc 2>/dev/null || echo 2)" --timeout 600
status=$?
set -e
exit $status
