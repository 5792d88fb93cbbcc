#!/usr/bin/env bash
# Saves load back to where the player made them: the demo and the author's guide's story (built
# as the guide says) are played headless along their scripted input, and once more with Ctrl
# held to skip a stretch of text; at many moments of each play, one run a moment, the player
# saves into a free slot from the right-click menu. Every different save is then loaded from the
# menu in a new run of a fresh game folder, and the game must play on from there to its own end,
# driven by clicks, the down arrow and Enter, with no script error in the debug log.
#   tests/resume.sh SOURCE BUILD
set -u
src=$1 build=$2
prog=$build/marrowline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "resume: $*"; exit 1; }
jobs=${MARROWLINE_JOBS:-$(nproc)}
slot=2                # a slot neither game's own script or input saves into
menu_at='320 60'      # the right-click: on the picture, away from the windows and the answers
err_mark=$(printf '\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46')  # "■ＥＲＲ：" in Shift-JIS

# The games, each with debug mode on and one debug log a run.
bash "$src/demo/build.sh" "$build" "$work/demo" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the demo does not build"; }
mkdir -p "$work/guide/build"
ln -s "$src/docs" "$work/guide/docs"
ln -s "$build" "$work/guide/build/release"
steps=$(awk '/^<!-- steps: story -->$/ { s = 1; next } s && /^```$/ { if (n++) exit; next } s' \
  "$src/docs/authoring.md" | grep -v '^\./run ')
[ -n "$steps" ] || fail "docs/authoring.md has no story steps"
(cd "$work/guide" && bash -e -c "$steps") >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the guide's story does not build"; }
mv "$work/guide/story" "$work/story"
for game in demo story; do
  printf '\n#MEMORY=1\n#DEBUG_MESSAGE_LOG=1\n' >>"$work/$game/Gameexe.ini"
done

# The plays, each with its input in plays/PLAY. A skipping play is the game's own
# with Ctrl held from frame to frame.
mkdir -p "$work/plays"
events() { awk '!/^#/ && NF' "$1"; }
events "$src/demo/input.txt" >"$work/plays/demo"
events "$src/docs/authoring/story/input.txt" >"$work/plays/story"
{ events "$work/plays/demo"; echo "240 key down ctrl"; echo "330 key up ctrl"; } |
  sort -s -n -k 1,1 >"$work/plays/demo-skip"
{ events "$work/plays/story"; echo "130 key down ctrl"; echo "190 key up ctrl"; } |
  sort -s -n -k 1,1 >"$work/plays/story-skip"
# "PLAY GAME FROM": a skipping play is probed from where Ctrl goes down, as before it is the
# game's own play.
plays=("demo demo 16" "demo-skip demo 240" "story story 16" "story-skip story 130")

# fresh GAME DIR: a game folder of its own for one run (the files linked, no saves, no logs).
fresh() {
  mkdir -p "$2"
  cp -al "$work/$1/." "$2/"
  rm -rf "$2/SAVEDATA" "$2/_DebugMessageLog"
}

# before PLAY FRAME: the events of the play before the frame.
before() { awk -v f="$2" '$1 < f' "$work/plays/$1"; }

# probe PLAY GAME FRAME: plays up to FRAME and saves from the menu; probe/PLAY/FRAME names the
# save by its bytes but the header's time (so the same save point gives the same name), or says
# "none" when the menu saved nothing, and saves/GAME/NAME.sav keeps the slot.
probe() {
  local play=$1 game=$2 f=$3 dir=$work/run/$1-$3 name=none
  fresh "$game" "$dir"
  { before "$play" "$f"
    echo "$f popup $((10000 + slot))"
    echo "$f press $menu_at right"
    echo "$((f + 1)) release $menu_at right"
  } >"$dir.input"
  timeout 300 "$prog" --headless --frames $((f + 30)) --input "$dir.input" "$dir" \
    </dev/null >/dev/null 2>&1
  local saved=$dir/SAVEDATA/$(printf 'save%03d.sav' $slot)
  if [ -s "$saved" ]; then
    name=$(tail -c +153 "$saved" | md5sum | cut -c1-16)
    cp "$saved" "$work/saves/$game/$name.sav"
  fi
  echo "$name" >"$work/probe/$play/$f"
  rm -rf "$dir" "$dir.input"
}

# load GAME SAVE: plays the game's own input up to the first moment its menu saved at, loads the
# save from the menu there in a new run and plays on; says what went wrong.
load() {
  local game=$1 save=$2 name dir at
  name=$(basename "$save" .sav)
  dir=$work/run/load-$game-$name
  at=$(grep -Lx none "$work/probe/$game"/* | xargs -n 1 basename | sort -n | head -n 1)
  fresh "$game" "$dir"
  mkdir -p "$dir/SAVEDATA"
  cp "$save" "$dir/SAVEDATA/$(printf 'save%03d.sav' $slot)"
  { before "$game" "$at"
    echo "$at popup $((11000 + slot))"
    echo "$at answer yes"
    echo "$at press $menu_at right"
    echo "$((at + 1)) release $menu_at right"
    for t in $(seq $((at + 80)) 60 $((at + 4000))); do
      echo "$t click $menu_at"
      echo "$((t + 20)) key down down"
      echo "$((t + 21)) key up down"
      echo "$((t + 40)) key down enter"
      echo "$((t + 41)) key up enter"
    done
  } >"$dir.input"
  timeout 300 "$prog" --headless --input "$dir.input" --popup-log "$dir.popups" "$dir" \
    </dev/null >"$dir.log" 2>&1
  local rc=$? problem=""
  if ! grep -q "popup answered $((11000 + slot))" "$dir.popups" 2>/dev/null; then
    problem="the menu did not load it"
  elif cat "$dir"/_DebugMessageLog/* 2>/dev/null | grep -aq "$err_mark"; then
    problem="the debug log holds an error: $(cat "$dir"/_DebugMessageLog/* |
      grep -a -A 1 "$err_mark" | iconv -f CP932 -t UTF-8 2>/dev/null | head -n 2 | tr '\n' ' ')"
  elif [ $rc -ne 0 ]; then
    problem="the play did not go on to its end (exit code $rc): $(tail -n 1 "$dir.log")"
  fi
  if [ -n "$problem" ]; then
    echo "the save $name of the $game, made at $(cd "$work/probe" && grep -lx "$name" */* |
      sort -t / -k 1,1 -k 2n | tr '\n' ' '): $problem"
  fi
  rm -rf "$dir" "$dir.input" "$dir.popups" "$dir.log"
}
export -f fresh before probe load
export work prog slot menu_at err_mark

# The moments of each play: first every 64 frames from its first moment to its last input, then,
# between two moments with different results, the one halfway, until the two are neighbours: so
# every save point the menu can store is found, however few frames it lasts.
mkdir -p "$work/run" "$work/saves/demo" "$work/saves/story"
for entry in "${plays[@]}"; do
  set -- $entry
  mkdir -p "$work/probe/$1"
  last=$(tail -n 1 "$work/plays/$1" | cut -d ' ' -f 1)
  for f in $(seq "$3" 64 "$last") "$last"; do echo "$1 $2 $f"; done
done >"$work/todo"
while [ -s "$work/todo" ]; do
  sort -u "$work/todo" | xargs -P "$jobs" -L 1 bash -c 'probe "$@"' _
  for entry in "${plays[@]}"; do
    set -- $entry
    for f in $(ls "$work/probe/$1" | sort -n); do echo "$f $(cat "$work/probe/$1/$f")"; done |
      awk -v play="$1" -v game="$2" '
        NR > 1 && $2 != v && $1 - f > 1 { print play, game, int((f + $1) / 2) }
        { f = $1; v = $2 }'
  done >"$work/todo"
done

: >"$work/loads"
for game in demo story; do
  n=$(ls "$work/saves/$game" | wc -l)
  [ "$n" -ge 3 ] || fail "the $game: only $n different saves were made from the menu"
  echo "the $game: $n different saves"
  for save in "$work/saves/$game"/*.sav; do echo "$game $save" >>"$work/loads"; done
done
xargs -P "$jobs" -L 1 bash -c 'load "$@"' _ <"$work/loads" >"$work/problems"
[ -s "$work/problems" ] && { sort "$work/problems"; fail "$(wc -l <"$work/problems") saves do not play on"; }
echo "resume: ok"
