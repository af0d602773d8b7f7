#!/bin/sh
# QvLinkCheck.sh NM LIST CACHE: for each line "program<TAB>file;file;..." of LIST, fails when one
# global strong symbol (code, data, read-only data, bss) is defined in two different object files
# among those files. Weak definitions (inline functions, templates) may repeat. nm's output of each
# file is kept in CACHE, so a library shared by many programs is read once; and only the names
# that two files of the whole build define are looked for in each program, so a clean build costs
# one pass over the symbols rather than one per program.
nm=$1
list=$2
cache=$3
demangle=$(command -v c++filt || echo cat)
set -f   # file names are split at ';', never globbed
rm -rf "$cache"
mkdir -p "$cache" || exit 2
status=0
checked=0
tab=$(printf '\t')
: > "$cache/keys.all"
while IFS="$tab" read -r program files; do
    [ -n "$program" ] || continue
    : > "$cache/$program.keys"
    old_ifs=$IFS
    IFS=';'
    for f in $files; do
        [ -n "$f" ] || continue
        if [ ! -f "$f" ]; then
            echo "$program: $f is missing (build first)"
            status=1
            continue
        fi
        key=$cache/$(printf '%s' "$f" | cksum | tr ' ' '_')
        if [ ! -f "$key" ]; then
            # "file[:member]:address type name"; keep the strong definitions as "name file[:member]"
            LC_ALL=C "$nm" -A -g --defined-only "$f" > "$cache/nm.out" || { echo "$nm failed on $f"; exit 2; }
            awk '{ n = split($1, p, ":"); where = p[1]; for (i = 2; i < n; ++i) where = where ":" p[i];
                   if ($2 ~ /^[TDBRGS]$/) print $3, where }' "$cache/nm.out" > "$key" || exit 2
            echo "$key" >> "$cache/keys.all"
        fi
        echo "$key" >> "$cache/$program.keys"
    done
    IFS=$old_ifs
    checked=$((checked + 1))
done < "$list"
[ "$checked" -gt 0 ] || { echo "no program listed in $list"; exit 2; }

# The names defined in two different files anywhere in the build; only these can clash.
while read -r key; do cat "$key"; done < "$cache/keys.all" | LC_ALL=C sort -u |
    awk '{ if ($1 == last && $2 != where) print $1; last = $1; where = $2 }' | LC_ALL=C sort -u > "$cache/twice"
if [ -s "$cache/twice" ]; then
    while IFS="$tab" read -r program files; do
        [ -n "$program" ] || continue
        clashes=$(while read -r key; do cat "$key"; done < "$cache/$program.keys" |
            awk 'NR == FNR { twice[$1]; next } ($1 in twice)' "$cache/twice" - | LC_ALL=C sort -u |
            awk '{ if ($1 == last) { print $1 " in " where " and " $2 } last = $1; where = $2 }')
        if [ -n "$clashes" ]; then
            echo "$program links two definitions of:"
            # the files by name only: their folders are the build's
            echo "$clashes" | "$demangle" | sed -E 's#(^| )/[^ ]*/#\1#g; s/^/    /'
            status=1
        fi
    done < "$list"
fi
echo "$checked programs checked"
exit $status
