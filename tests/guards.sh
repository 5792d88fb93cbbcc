#!/usr/bin/env bash
# The house's guards have no gaps: on a small tree of their own, the host-header quarantine refuses
# a host header in life/, in main.cpp and in a folder it has never heard of, and the floor check
# refuses an include of tests/, tools/, bench/ or fuzz/ from the house, a folder of sources
# without a floor and a room above floor 3 reaching the one above it. What they allow (platform/ and tools/ on the host, a tool including tests/)
# passes. The check of words finds the words of how the system was written in code, tests and docs,
# and passes the plain words that share their letters.
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "guards: $*"; exit 1; }

# put FILE LINE: a source file holding one line.
put() { mkdir -p "$work/tree/$(dirname "$1")"; echo "$2" >"$work/tree/$1"; }
# check NAME EXPECTED...: the guard fails and names every expected text, one a line.
check() {
  local name=$1; shift
  bash "$src/tests/$name.sh" "$work/tree" >"$work/out" 2>&1 && fail "$name passed: $(cat "$work/out")"
  for text in "$@"; do
    grep -qF -- "$text" "$work/out" || fail "$name did not say '$text': $(cat "$work/out")"
  done
}

put platform/sys.cpp '#include <unistd.h>'
put tools/tool.cpp '#include <unistd.h>'
put tools/test_of_tool.cpp '#include "tests/support/writers.h"'
bash "$src/tests/quarantine.sh" "$work/tree" >/dev/null || fail "quarantine refused platform/ or tools/"

put life/startup.cpp '#include <signal.h>'
put main.cpp '#include <sys/stat.h>'
put newroom/a.h '#include <pthread.h>'
check quarantine life/startup.cpp main.cpp newroom/a.h

rm -rf "$work/tree"
put graphics/a.cpp '#include "tools/lib/picwrite.h"'
put life/b.cpp '#include "tests/support/save_records.h"'
put sound/c.cpp '#include "bench/harness.h"'
put core/d.h '#include "fuzz/anm_common.h"'
put newroom/e.cpp 'int e;'
check floors "graphics/a.cpp includes tools/lib/picwrite.h" "life/b.cpp includes tests/support/save_records.h" \
  "sound/c.cpp includes bench/harness.h" "core/d.h includes fuzz/anm_common.h" "newroom/ holds sources"

# Above floor 3 each room stands on the one below it: a reach one floor up is refused, the reach
# from the top room to the bottom one is allowed.
floors=(state sound graphics message script debug life)
rm -rf "$work/tree"
expected=()
for ((i = 0; i + 1 < ${#floors[@]}; i++)); do
  low=${floors[i]} high=${floors[i + 1]}
  put "$low/up.cpp" "#include \"$high/x.h\""
  expected+=("$low/up.cpp includes $high/x.h: the $low room may not reach $high")
done
check floors "${expected[@]}"
rm -rf "$work/tree"
put life/down.cpp '#include "state/x.h"'
put message/down.cpp '#include "graphics/x.h"'
bash "$src/tests/floors.sh" "$work/tree" >"$work/out" || fail "floors refused a reach down: $(cat "$work/out")"

# The words' check finds each kind in code, tests and docs, and lets the plain words through.
rm -rf "$work/tree"
# The words are put together here as the check puts them, so that this file holds none of them.
section=Par""t numbered=sub""system paper=spe""c chapter=pie""ce made=Buil""t substitute=stand""-in
put script/frame.cpp "// Runs the handler of a wait of $section two's own table."
put docs/architecture.md "| \`message/\` | $numbered 6. $made: fonts. No $substitute is left |"
put tests/a_test.cpp "// As the $paper says, the reader follows $chapter-02."
put core/b.h "// The ${paper}ification of the format."
check words "script/frame.cpp:1:" "docs/architecture.md:1:" "tests/a_test.cpp:1:" "core/b.h:1:"
rm -rf "$work/tree"
put message/waku.h '// A frame picture cut into twelve parts: corners and edge pieces, each piece one copy.'
put sound/bgm.h '// The script names a piece of music. Part of saved state.'
put tests/c_test.cpp 'WavSpec spec; spec.rate = 44100;'
bash "$src/tests/words.sh" "$work/tree" >"$work/out" || fail "words refused plain words: $(cat "$work/out")"
echo "guards: clean"
