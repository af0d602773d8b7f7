#!/usr/bin/env bash
# Runs a benchmark on the processors that are quiet now, for a figure of the program and not of its
# neighbours. On a virtual machine some processors share their cache with another machine's work,
# which the load average does not show: the same statement then takes half as long again there.
#   benchquiet.sh <cluster dir> <bench> [args...]
# A probe reads 8 MB at random on each processor this script may run on (its caller's affinity, as
# taskset or a container gave it); the QV_QUIET_CORES (default 2) fastest carry the cluster's
# postmaster (and so the session the bench opens) and the bench. The probe's figures are printed
# before and after; the postmaster gets its own processors back at the end. Run it as the cluster's
# owner or root (the postmaster's processors are changed).
set -euo pipefail
dir=${1:?usage: benchquiet.sh <cluster dir> <bench> [args...]}
shift
[ $# -gt 0 ] || { echo "usage: benchquiet.sh <cluster dir> <bench> [args...]" >&2; exit 2; }
cd "$(dirname "$0")/.."
eval "$(scripts/pgcluster.sh env "$dir")"
postmaster=$(head -n 1 "$dir/data/postmaster.pid" 2>/dev/null) || { echo "no cluster runs in $dir" >&2; exit 2; }

# "0-3,6" -> one processor a line
cpu_list() {
  local part
  local IFS=,
  for part in $1; do
    case $part in
      *-*) seq "${part%-*}" "${part#*-}" ;;
      *) echo "$part" ;;
    esac
  done
}
given=$(cpu_list "$(awk '/^Cpus_allowed_list:/ { print $2 }' "/proc/$$/status")")
[ -n "$given" ] || { echo "cannot read the processors this script may use" >&2; exit 2; }
postmaster_cpus=$(taskset -pc "$postmaster" | sed 's/.*: *//') \
  || { echo "cannot read the processors of the postmaster $postmaster" >&2; exit 2; }

work=$(mktemp -d)
trap 'taskset -pc "$postmaster_cpus" "$postmaster" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cat > "$work/probe.c" <<'EOF'
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
/* nanoseconds per dependent read of a random walk over 8 MB, the mean of three rounds */
int main(void)
{
    const size_t n = 8u << 20 >> 3;
    uint64_t *order = malloc(n * 8), *next = malloc(n * 8), p = 0;
    for (size_t i = 0; i < n; ++i) order[i] = i;
    srand(1);
    for (size_t i = n - 1; i > 0; --i) {
        size_t j = (size_t)rand() % i;
        uint64_t t = order[i]; order[i] = order[j]; order[j] = t;
    }
    for (size_t i = 0; i < n; ++i) next[order[i]] = order[(i + 1) % n];
    for (int k = 0; k < 1000000; ++k) p = next[p];
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    for (int k = 0; k < 6000000; ++k) p = next[p];
    clock_gettime(CLOCK_MONOTONIC, &b);
    printf("%.1f\n", ((b.tv_sec - a.tv_sec) * 1e9 + (b.tv_nsec - a.tv_nsec)) / 6e6);
    return p == UINT64_MAX; /* the walk is used, so it is made */
}
EOF
cc -O2 -o "$work/probe" "$work/probe.c"

probe() {
  local c
  for c in $given; do
    echo "$(taskset -c "$c" "$work/probe") $c"
  done | sort -n
}
readings=$(probe)
quiet=$(echo "$readings" | head -n "${QV_QUIET_CORES:-2}" | awk '{ print $2 }' | sort -n | paste -sd,)
echo "probe (ns per read, processor): $(echo "$readings" | paste -sd' ') -> $quiet"
taskset -pc "$quiet" "$postmaster" >/dev/null
echo "== $(date +%T), load $(cut -d' ' -f1 /proc/loadavg)"
status=0
taskset -c "$quiet" "$@" || status=$?
echo "probe after: $(probe | paste -sd' ')"
exit "$status"
