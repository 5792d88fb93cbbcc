#!/usr/bin/env bash
# The README's headless example, typed as it stands in a folder laid out as the checkout after
# `./run demo` (demo/ the source tree's, build/release/ the program built beside the tests,
# build/demo/game the demo's folder with a player's saves in it): it plays a copy of the demo,
# writes its picture and its sound into build/, and leaves the player's saves and the checkout
# as they were.
set -u
src=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=$work/checkout
fail() { echo "readme: $*"; exit 1; }

# The indented lines after the paragraph that introduces the example.
example=$(awk '/this plays a copy of the demo/ { found = 1; next }
  found && /^    / { print substr($0, 5); started = 1; next }
  started { exit }' "$src/README.md")
[ "$(printf '%s\n' "$example" | wc -l)" -eq 2 ] || fail "no example of two lines: $example"

mkdir -p "$top/build/demo"
ln -s "$src/demo" "$top/demo"
ln -s "$(cd "$build" && pwd)" "$top/build/release"
bash "$src/demo/build.sh" "$build" "$top/build/demo/game" >"$work/demo.log" 2>&1 ||
  { cat "$work/demo.log"; fail "the demo's build"; }
mkdir "$top/build/demo/game/SAVEDATA"
printf 'the player' >"$top/build/demo/game/SAVEDATA/save000.sav"
before=$(cd "$top" && ls -A)

(cd "$top" && timeout 300 bash -e -c "$example") >"$work/log" 2>&1 ||
  { tail -n 20 "$work/log"; fail "the example ended with exit code $?"; }
[ "$(head -c 8 "$top/build/hills.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "no picture in build/hills.png"
[ -s "$top/build/sound.wav" ] || fail "no sound in build/sound.wav"
[ "$(cat "$top/build/demo/game/SAVEDATA/save000.sav")" = "the player" ] ||
  fail "the player's save was overwritten"
[ "$(ls -A "$top/build/demo/game/SAVEDATA")" = save000.sav ] ||
  fail "the player's saves got: $(ls "$top/build/demo/game/SAVEDATA")"
[ "$(cd "$top" && ls -A)" = "$before" ] || fail "files beside the checkout's: $(cd "$top" && ls -A)"
echo "readme: ok"
