#!/usr/bin/env bash
# A load from the right-click menu while a long piece of music plays ends by its frame: the demo's
# tune is longer than one chunk of the file layer, and the load starts it again, reading a ring
# ahead under the sound channels' lock. The demo is played headless up to its menu save, then the
# save is loaded back at each of a few frames, each run under a time limit, so a run that never
# ends fails this test instead of hanging it.
#   tests/music_load.sh SOURCE BUILD
set -u
src=$1 build=$2
prog=$build/marrowline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "music_load: $*"; exit 1; }

bash "$src/demo/build.sh" "$build" "$work/demo" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the demo does not build"; }
tune=$(stat -c %s "$work/demo/BGM/TUNE.WAV")
[ "$tune" -gt 524288 ] || fail "the demo's tune ($tune bytes) is no longer than a chunk"

# The frames the load is chosen at, at 17 ms a frame: 1082 is where a load once never ended.
problems=()
for at in 1080 1081 1082 1083 1084; do
  game=$work/game-$at
  cp -r "$work/demo" "$game"
  { awk '!/^#/ && NF && $1 <= 1002' "$src/demo/input.txt" | sed 's/ *#.*//'
    echo "$at popup 11000"
    echo "$at answer yes"
    echo "$((at + 1)) press 320 60 right"
    echo "$((at + 2)) release 320 60 right"
  } >"$game.input"
  timeout -k 10 120 "$prog" --headless --step-ms 17 --frames $((at + 100)) --input "$game.input" \
    --popup-log "$game.popups" "$game" </dev/null >"$game.log" 2>&1
  rc=$?
  if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
    problems+=("the load at frame $at never ends")
  elif [ $rc -ne 0 ]; then
    problems+=("the load at frame $at exits with $rc: $(tail -n 1 "$game.log")")
  elif ! grep -q "^frame $((at + 2)) popup answered 11000" "$game.popups"; then
    problems+=("the menu at frame $at did not load: $(grep answered "$game.popups" | tr '\n' ' ')")
  fi
done
[ ${#problems[@]} -eq 0 ] || fail "$(printf '%s; ' "${problems[@]}")"
echo "music_load: ok"
