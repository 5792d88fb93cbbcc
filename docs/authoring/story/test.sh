#!/usr/bin/env bash
# The story's own test: plays the game folder headless along input.txt and checks what the play
# must leave behind. Run from the marrowline folder:
#   docs/authoring/story/test.sh GAMEDIR OUTDIR
# OUTDIR gets the screenshots, the sound and the menus shown. Exit 0 when all holds.
set -u
here=$(dirname "$0")
game=$1 out=$2
player=build/release/marrowline
fail() { echo "story: $*"; exit 1; }

rm -rf "$game/SAVEDATA"           # start as a new player does: no saves, no settings
mkdir -p "$out"
# timeout: a wait that the input file does not answer would hold the run for ever.
timeout 300 "$player" --headless --input "$here/input.txt" \
  --shot 290:"$out/choice.png" --shot 470:"$out/woods.png" --shot 610:"$out/diary.png" \
  --audio-out "$out/sound.wav" --popup-log "$out/menu.txt" "$game"
rc=$?
[ $rc -eq 0 ] || fail "the player ended with exit code $rc"

saves=$game/SAVEDATA
[ -s "$saves/save000.sav" ] || fail "no save in slot 0"
# save999.sav starts with G[0] .. G[1999], four bytes each: G[1] is the woods' ending.
[ "$(od -An -tu4 -j4 -N4 "$saves/save999.sav" | tr -d ' ')" = 1 ] || fail "the woods' ending was not reached"
grep -q 'menu: Save' "$out/menu.txt" || fail "the right-click menu has no Save"
# sound.wav is a header of 44 bytes, then the samples: silence would be zero bytes only.
[ "$(tail -c +45 "$out/sound.wav" | tr -d '\000' | wc -c)" -gt 0 ] || fail "no sound was heard"
echo "story: ok"
