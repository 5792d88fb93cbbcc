#!/usr/bin/env bash
# No dead code: every function of the product (the game code, the platform layer, main.cpp and
# the tools with tools/lib) is reached from the player or from a tool, or stands in
# tests/unreached.txt with the reason it is kept. The programs are built in a tree of their own
# (build/unreached: unoptimised, each function in a section of its own, every library of the house
# a program links linked whole, all of them in the player) and the linker lists the sections that
# no entry of a program reaches; a function unreached in every program and kept in none is
# unreached. A lambda counts with its function; the standard library's own templates are left out.
set -u
src=$1 build=$2
tree=$(dirname "$build")/unreached
list=$src/tests/unreached.txt
jobs=${MARROWLINE_JOBS:-4}
fail() { echo "unreached: $*"; exit 1; }

programs=(marrowline)
for tool in "$src"/tools/*.cpp; do programs+=("$(basename "$tool" .cpp)"); done

cmake -S "$src" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DMARROWLINE_TESTS=OFF \
  -DMARROWLINE_UNREACHED=ON >"$tree.configure.log" 2>&1 || fail "configure: $(tail -n 5 "$tree.configure.log")"
# Linked again every time: the linker's list is what the check reads.
for p in "${programs[@]}"; do rm -f "$tree/$p"; done
cmake --build "$tree" -j "$jobs" --target "${programs[@]}" >"$tree/build.log" 2>&1 ||
  fail "build: $(grep -E 'error|Error' "$tree/build.log" | head -n 5)"

# Sections the linker dropped: "symbol object" for the functions of the house's objects.
grep -h "removing unused section '\.text\." "$tree/build.log" |
  sed -E "s/.*section '\.text\.([^'[]*)(\[[^']*\])?' in file '([^']*)'.*/\1 \3/" |
  awk '$2 ~ /(^|\/)libml_[a-z_]+\.a\(|CMakeFiles\/[a-z]+\.dir\//' | sort -u >"$tree/dropped.txt"
# Functions some program kept (an inline function dropped in one object may be kept from another).
for p in "${programs[@]}"; do nm --defined-only "$tree/$p" | awk '{print $3}'; done | sort -u >"$tree/kept.txt"

# name: the demangled name without its parameters; a function of internal linkage is named with
# its file ("file.cpp: name"), since another file may have one of the same name.
found=$(awk '{print $1}' "$tree/dropped.txt" | sort -u | comm -23 - "$tree/kept.txt" |
  grep -Ev '^_ZN[rVKRO]*(St|9__gnu_cxx)|^_ZN?[rVKRO]*St' |
  while read -r symbol; do
    name=$(c++filt -p "$symbol")
    [[ $name == *"{lambda"* ]] && continue
    if [[ $symbol == _ZL* || $symbol == *_GLOBAL__N_* || $symbol != _Z* ]]; then
      object=$(awk -v s="$symbol" '$1 == s {print $2; exit}' "$tree/dropped.txt")
      object=${object##*/}
      object=${object##*(}
      object=${object%.o)}
      object=${object%.o}
      name="$object: $name"
    fi
    echo "$name"
  done | sort -u)

# The allow-list: "name | reason" a line; lines starting with # are comments.
allowed=$(grep -v '^\s*\(#\|$\)' "$list" | sed -E 's/ \| .*//' | sort -u)
status=0
if grep -v '^\s*\(#\|$\)' "$list" | grep -qv ' | .'; then
  echo "entries of tests/unreached.txt without a reason:"
  grep -v '^\s*\(#\|$\)' "$list" | grep -v ' | .'
  status=1
fi
unlisted=$(comm -23 <(echo "$found") <(echo "$allowed") | grep -v '^$')
if [ -n "$unlisted" ]; then
  echo "functions that neither the player nor a tool reaches (remove them, or give the reason in"
  echo "tests/unreached.txt):"
  echo "$unlisted"
  status=1
fi
stale=$(comm -13 <(echo "$found") <(echo "$allowed") | grep -v '^$')
if [ -n "$stale" ]; then
  echo "listed in tests/unreached.txt but reached or gone (take them off the list):"
  echo "$stale"
  status=1
fi
[ $status = 0 ] && echo "unreached: clean ($(echo "$allowed" | grep -c .) kept with their reasons)"
exit $status
