#!/usr/bin/env bash
# The layer check on small trees of its own: a unit that writes another
# unit's record is named with the line, while reads, comparisons, comments
# and the owner's own writes pass; an include upwards is named too.
#
#   check_layers_test.sh PATH_TO_check_layers.sh
set -euo pipefail
script="$1"
fail() {
  echo "check_layers_test: FAIL: $*" >&2
  exit 1
}
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

make_tree() {  # a fresh tree with one record owned by shell/
  rm -rf "$tree"/*
  mkdir -p "$tree/tools" "$tree/shell" "$tree/plots"
  cp "$script" "$tree/tools/check_layers.sh"
  printf 'struct ConfigRecord { int Port = 1; };\nextern ConfigRecord ProgramConfig;\nvoid SetPort(int port);\n' \
    >"$tree/shell/config.h"
  printf '#include "shell/config.h"\nConfigRecord ProgramConfig = {};\nvoid SetPort(int port) { ProgramConfig.Port = port; }\n' \
    >"$tree/shell/config.cpp"
}
run() { bash "$tree/tools/check_layers.sh" 2>&1 && echo "rc=0" || echo "rc=$?"; }

make_tree
cat >"$tree/plots/reader.cpp" <<'CPP'
#include "shell/config.h"
// ProgramConfig.Port = 2; in a comment is no write
int Port() { return ProgramConfig.Port == 1 ? ProgramConfig.Port : 0; }
void Change() { SetPort(3); }
CPP
out=$(run)
grep -q "rc=0" <<<"$out" || fail "reads and the owner's function were refused: $out"

for write in 'ProgramConfig.Port = 2;' 'ProgramConfig.Port += 2;' '++ProgramConfig.Port;' \
  'ProgramConfig.Port--;' 'ProgramConfig = {};'; do
  make_tree
  printf '#include "shell/config.h"\nvoid Change() {\n  %s\n}\n' "$write" >"$tree/plots/writer.cpp"
  out=$(run)
  grep -q "rc=1" <<<"$out" || fail "'$write' was not refused: $out"
  grep -q "plots/writer.cpp:3 writes ProgramConfig (owned by shell" <<<"$out" ||
    fail "'$write' was not named with its line: $out"
done

# A record of a type of two words.
make_tree
printf 'extern long double SharedPeriod;\n' >"$tree/shell/period.h"
printf '#include "shell/period.h"\nvoid Change() {\n  SharedPeriod = 2;\n}\n' >"$tree/plots/writer.cpp"
out=$(run)
grep -q "plots/writer.cpp:3 writes SharedPeriod (owned by shell" <<<"$out" || fail "a long double record was not checked: $out"

make_tree
printf '#include "plots/reader.h"\n' >>"$tree/shell/config.cpp"
: >"$tree/plots/reader.h"
out=$(run)
grep -q "layer order broken: shell/config.cpp (shell, layer 3) includes plots/reader.h" <<<"$out" ||
  fail "an include upwards was not named: $out"
echo "check_layers_test: ok"
