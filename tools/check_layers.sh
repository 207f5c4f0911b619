#!/usr/bin/env bash
# Checks the include graph of the program's sources against the layers of
# docs/ARCHITECTURE.md: every #include "dir/file.h" must point to the same
# unit or to a lower layer, so there is no cycle and no arrow upwards.
# Tests, benchmarks, fuzz targets and tools are not checked.
#
#   0 platform   1 core   2 astro analysis   3 shell (all but the main
#   program)   4 observations   5 plots   6 output (the capture keys fill the
#   plot frame's hooks)   7 toolbox   8 shell/main_program   9 apps
# Exits 1 and names each include that breaks the order.
# Then checks that no unit writes another unit's record (below).
set -euo pipefail
cd "$(dirname "$0")/.."

unit_of() {  # file path -> unit name
  case "$1" in
    shell/main_program.*) echo main_program ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}
layer_of() {  # unit -> layer, empty for a folder outside the layers
  case "$1" in
    platform) echo 0 ;; core) echo 1 ;; astro | analysis) echo 2 ;; shell) echo 3 ;;
    observations) echo 4 ;; plots) echo 5 ;; output) echo 6 ;; toolbox) echo 7 ;;
    main_program) echo 8 ;; apps) echo 9 ;; *) echo "" ;;
  esac
}

status=0
checked=0
while IFS= read -r file; do
  from_unit=$(unit_of "$file")
  from=$(layer_of "$from_unit")
  [ -n "$from" ] || continue
  while IFS= read -r target; do
    to_unit=$(unit_of "$target")
    to=$(layer_of "$to_unit")
    [ -n "$to" ] || continue  # generated or outside headers
    checked=$((checked + 1))
    if [ "$to_unit" != "$from_unit" ] && [ "$to" -ge "$from" ]; then
      echo "layer order broken: $file ($from_unit, layer $from) includes $target ($to_unit, layer $to)"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\/[^"]*\)".*/\1/p' "$file")
done < <(find platform core astro analysis shell observations plots output toolbox apps \
           -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)

[ "$status" -eq 0 ] && echo "layers: $checked includes in order, no cycle and no upward arrow"

# Every mutable extern record (a header line "extern TYPE NAME;", not
# const) is written only by the unit whose header declares it: another
# unit reads it, or calls the owner's named functions. A write is an
# assignment to the record or a member of it (=, op=, ++, --), a mutating
# call on a member (clear, push_back, ...). Comments are skipped. Not
# seen: writes through a reference or a pointer (a call taking the record
# by non-const reference, an address taken, the store's records through
# Observations()), and writes inside macros.
# Known exceptions, to be removed (file:record, one a line):
known_writes="
"
records=0
excepted=""
while IFS=: read -r header name; do
  owner=$(unit_of "$header")
  records=$((records + 1))
  write="(^|[^A-Za-z0-9_.>])$name((\.|->)[A-Za-z_][A-Za-z0-9_]*|\[[^]]*\])*[[:space:]]*([-+*/%|&^]?=[^=]|\+\+|--|\.(clear|push_back|emplace_back|append|assign|swap|erase|insert|resize|pop_back)\()"
  prefix="(\+\+|--)[[:space:]]*$name\b"
  while IFS= read -r file; do
    [ "$(unit_of "$file")" = "$owner" ] && continue
    hits=$(sed 's://.*$::' "$file" | grep -nE "$write|$prefix" | grep -vE "^[0-9]+:[[:space:]]*extern " || true)
    [ -n "$hits" ] || continue
    if grep -qx "$file:$name" <<<"$known_writes"; then
      excepted+="$file:$name"$'\n'
      continue
    fi
    while IFS= read -r hit; do
      echo "record written outside its owner: $file:${hit%%:*} writes $name (owned by $owner, $header)"
    done <<<"$hits"
    status=1
  done < <(grep -rlwE "$name" platform core astro analysis shell observations plots output toolbox apps \
             --include='*.h' --include='*.cpp' 2>/dev/null | sort)
done < <(grep -rHE '^extern +[A-Za-z_][A-Za-z0-9_:<> ]* +[A-Za-z_][A-Za-z0-9_]*;' \
           platform core astro analysis shell observations plots output toolbox apps \
           --include='*.h' 2>/dev/null | grep -v 'extern const' |
         sed -E 's/^([^:]*):extern +.* +([A-Za-z_][A-Za-z0-9_]*);.*/\1:\2/' | sort)

while IFS= read -r known; do
  [ -n "$known" ] || continue
  grep -qx "$known" <<<"$excepted" || echo "note: the known exception $known writes no more: remove it from the list"
done <<<"$known_writes"
[ "$status" -eq 0 ] && echo "records: $records extern records, each written only by its owner" \
  "(known exceptions: $(grep -c . <<<"$excepted"))"
exit "$status"
