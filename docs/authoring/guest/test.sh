#!/usr/bin/env bash
# The guest book's own test: two visits played headless, and what each must leave behind.
# Run from the marrowline folder:
#   docs/authoring/guest/test.sh GAMEDIR OUTDIR
# OUTDIR gets the screenshots, the sound, the menus shown and the error stream of each visit.
set -u
here=$(dirname "$0")
game=$1 out=$2
player=build/release/marrowline
saves=$game/SAVEDATA
fail() { echo "guest: $*"; exit 1; }
# G[n] of save999.sav (four bytes each from byte 0) and name n (33 bytes each from byte 16000).
global() { od -An -tu4 -j $(($1 * 4)) -N4 "$saves/save999.sav" | tr -d ' '; }
name() { dd if="$saves/save999.sav" bs=1 skip=$((16000 + $1 * 33)) count=33 2>/dev/null | tr -d '\000'; }
# The bytes of a WAV file after its 44-byte header that are not silence.
loud() { tail -c +45 "$1" | tr -d '\000' | wc -c; }

rm -rf "$saves"
mkdir -p "$out"
timeout 300 "$player" --headless --input "$here/input.txt" --shot 140:"$out/visit1.png" \
  --shot 160:"$out/name.png" --shot 499:"$out/thanks.png" --shot 750:"$out/loaded.png" \
  --audio-out "$out/visit1.wav" --popup-log "$out/menu.txt" "$game" 2>"$out/visit1.log" ||
  fail "the first visit ended with exit code $?"
[ "$(global 0)" = 1 ] || fail "the first visitor is not number 1"
[ "$(name 0)" = Ken ] || fail "the name typed is not name 0"
[ "$(global 1)" = 1 ] || fail "the bell was not rung in time"
[ "$(loud "$out/visit1.wav")" -gt 0 ] || fail "the bell was not heard"
grep -q 'menu: Save…' "$out/menu.txt" || fail "the menu has no Save…: is Gameexe.ini Shift-JIS?"
grep -q 'message box "Save": Save over this slot?' "$out/visit1.log" || fail "no question before the save over slot 0"
grep -q 'message box "Load": Load this slot?' "$out/visit1.log" || fail "no question before the load"
cmp -s "$out/thanks.png" "$out/loaded.png" || fail "the page loaded back is not the page saved"

timeout 300 "$player" --headless --input "$here/late.txt" --shot 140:"$out/visit2.png" \
  --audio-out "$out/visit2.wav" "$game" 2>"$out/visit2.log" ||
  fail "the second visit ended with exit code $?"
[ "$(global 0)" = 2 ] || fail "the second visitor is not number 2"
[ "$(name 0)" = Ivy ] || fail "the second name is not name 0"
[ "$(global 1)" = 0 ] || fail "the bell's three seconds did not run out"
[ "$(loud "$out/visit2.wav")" -eq 0 ] || fail "a bell was heard, though none was rung"
echo "guest: ok"
