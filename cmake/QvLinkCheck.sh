#!/usr/bin/env bash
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
readelf=$(command -v "$(dirname "$nm")/readelf" || command -v readelf || true)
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
        key=$cache/k${f//\//%}
        if [ ! -f "$key" ]; then
            # keep the strong definitions as "name file[:member]": global binding, defined in a section
            # (not undefined, absolute or common), code or data; readelf reads the symbol tables only,
            # several times faster than nm over objects that carry debug information
            if [ -n "$readelf" ]; then
                LC_ALL=C "$readelf" -Ws "$f" > "$cache/nm.out" || { echo "$readelf failed on $f"; exit 2; }
                awk -v file="$f" '
                    /^File: / { where = substr($0, 7); sub(/\(/, ":", where); sub(/\)$/, "", where); next }
                    NR == 1 { where = file }
                    $5 == "GLOBAL" && $7 != "UND" && $7 != "ABS" && $7 != "COM" && $4 != "IFUNC" && $8 != "" { print $8, where }
                ' "$cache/nm.out" > "$key" || exit 2
            else
                # "file[:member]:address type name"
                LC_ALL=C "$nm" -A -g --defined-only "$f" > "$cache/nm.out" || { echo "$nm failed on $f"; exit 2; }
                awk '{ n = split($1, p, ":"); where = p[1]; for (i = 2; i < n; ++i) where = where ":" p[i];
                       if ($2 ~ /^[TDBRGS]$/) print $3, where }' "$cache/nm.out" > "$key" || exit 2
            fi
            echo "$key" >> "$cache/keys.all"
        fi
        echo "$key" >> "$cache/$program.keys"
    done
    IFS=$old_ifs
    checked=$((checked + 1))
done < "$list"
[ "$checked" -gt 0 ] || { echo "no program listed in $list"; exit 2; }

# The names defined in two different files anywhere in the build; only these can clash.
xargs -d '\n' cat < "$cache/keys.all" | LC_ALL=C sort -u |
    awk '{ if ($1 == last && $2 != where) print $1; last = $1; where = $2 }' | LC_ALL=C sort -u > "$cache/twice"
if [ -s "$cache/twice" ]; then
    while IFS="$tab" read -r program files; do
        [ -n "$program" ] || continue
        clashes=$(xargs -d '\n' cat < "$cache/$program.keys" |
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
