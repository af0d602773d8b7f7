#!/bin/sh
# QvLinkCheck.sh NM LIST CACHE: for each line "program<TAB>file;file;..." of LIST, fails when one
# global strong symbol (code, data, read-only data, bss) is defined in two different object files
# among those files. Weak definitions (inline functions, templates) may repeat. nm's output of each
# file is kept in CACHE, so a library shared by many programs is read once.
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
while IFS="$tab" read -r program files; do
    [ -n "$program" ] || continue
    symbols=$cache/$program.all
    : > "$symbols"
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
        fi
        cat "$key" >> "$symbols"
    done
    IFS=$old_ifs
    clashes=$(LC_ALL=C sort -u "$symbols" | awk '{ if ($1 == last) { print $1 " in " where " and " $2 } last = $1; where = $2 }')
    if [ -n "$clashes" ]; then
        echo "$program links two definitions of:"
        # the files by name only: their folders are the build's
        echo "$clashes" | "$demangle" | sed -E 's#(^| )/[^ ]*/#\1#g; s/^/    /'
        status=1
    fi
    checked=$((checked + 1))
done < "$list"
[ "$checked" -gt 0 ] || { echo "no program listed in $list"; exit 2; }
echo "$checked programs checked"
exit $status
