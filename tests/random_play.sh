#!/usr/bin/env bash
# Random plays: the demo and the author's guide's games (built as the guide says) are played
# headless with random keys, clicks, wheel notches, typed text and the right-click menu's saves
# and loads, each play from a seed of its own (which chooses the game, the part of the game's own
# scripted input it starts with and every event after it), under a time limit and with the
# sanitised player. A play fails when it does not end, exits with anything but 0, or leaves a
# sanitiser's report on the error stream or a script error in the debug log. A failing play
# prints its seed, the command that replays it and where its input and error stream are kept.
#   tests/random_play.sh SOURCE BUILD [PLAYS [FIRST-SEED]]
# PLAYS is 200 by default; the seeds run from FIRST-SEED (MARROWLINE_TEST_SEED, else a new one
# each run, printed at the top) on.
set -u
src=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
plays=${3:-200}
first=${4:-${MARROWLINE_TEST_SEED:-$((RANDOM * 32768 + RANDOM))}}
prog=$build/marrowline
kept=$build/random-play  # the inputs and error streams of failing plays
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "random_play: $*"; exit 1; }
jobs=${MARROWLINE_JOBS:-$(nproc)}
limit=120  # seconds a play may take under the sanitisers
err_mark=$(printf '\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46')  # "■ＥＲＲ：" in Shift-JIS
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/tests/lsan.supp}
echo "random_play: $plays plays from the seed $first"

# The games, each with debug mode on and a debug log, and the scripted input each comes with.
bash "$src/demo/build.sh" "$build" "$work/demo" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the demo does not build"; }
mkdir -p "$work/guide/build" "$work/inputs"
ln -s "$src/docs" "$work/guide/docs"
ln -s "$build" "$work/guide/build/release"
for steps in first-game story guest pictures; do
  awk -v n="$steps" '$0 == "<!-- steps: " n " -->" { s = 1; next }
    s && /^```$/ { if (c++) exit; next } s' "$src/docs/authoring.md" |
    grep -v '^\./run ' >"$work/steps"
  [ -s "$work/steps" ] || fail "docs/authoring.md has no $steps steps"
  (cd "$work/guide" && bash -e "$work/steps") >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; fail "the guide's $steps does not build"; }
done
mv "$work/guide/mygame" "$work/first-game"
for game in story guest pictures; do mv "$work/guide/$game" "$work/$game"; done
games=(demo first-game story guest pictures)
awk '!/^#/ && NF' "$src/demo/input.txt" | sed 's/ *#.*//' >"$work/inputs/demo"
for game in first-game story guest pictures; do
  awk '!/^#/ && NF' "$src/docs/authoring/$game/input.txt" | sed 's/ *#.*//' >"$work/inputs/$game"
done
for game in "${games[@]}"; do
  printf '\n#MEMORY=1\n#DEBUG_MESSAGE_LOG=1\n' >>"$work/$game/Gameexe.ini"
done

# events SEED GAME: the play's input. The seed chooses how much of the game's own input comes
# first (none, or up to a frame of it), the frames the run lasts, the milliseconds of a frame
# (the last line: "FRAMES frames MS") and the events after.
events() {
  awk -v seed="$1" -v own="$work/inputs/$2" '
    function pick(n) { return 1 + int(rand() * n) }
    function at(w, h) { return int(rand() * w) " " int(rand() * h) }
    BEGIN {
      srand(seed)
      frames = 600 + int(rand() * 2400)
      nsteps = split("16 16 16 17 10 33", steps, " ")
      step = steps[pick(nsteps)]
      cut = rand() < 0.5 ? 0 : int(rand() * frames)
      while ((getline line < own) > 0) {
        split(line, w, " ")
        if (w[1] + 0 < cut) print line
      }
      nkeys = split("enter enter enter enter esc space up down left right pageup pagedown " \
                    "home end tab backspace shift ctrl a z 1 f1", keys, " ")
      nchars = split("a b K e n z 7 あ カ 漢", chars, " ")
      nmenu = split("0 7937 10000 10001 10002 10003 10004 11000 11001 11002 11003 11004 7425 " \
                    "10000 11000 10001 11001", menu, " ")
      nanswers = split("yes yes no ok cancel", answers, " ")
      for (f = cut + 1 + int(rand() * 20); f < frames; f += 1 + int(rand() * 30)) {
        r = rand()
        if (r < 0.35) {
          k = keys[pick(nkeys)]
          print f, "key down", k
          print f + (k == "ctrl" ? pick(120) : pick(3)), "key up", k
        } else if (r < 0.6) {
          print f, "click", at(640, 480), (rand() < 0.9 ? "left" : "middle")
        } else if (r < 0.68) {
          print f, "wheel", int(rand() * 7) - 3
        } else if (r < 0.78) {
          print f, "char", chars[pick(nchars)]
        } else if (r < 0.83) {
          print f, "move", at(640, 480)
        } else {
          print f, "popup", menu[pick(nmenu)]
          if (rand() < 0.8) print f, "answer", answers[pick(nanswers)]
          xy = at(640, 480)
          print f, "press", xy, "right"
          print f + 1, "release", xy, "right"
        }
      }
      print frames, "frames", step
    }' | sort -s -n -k 1,1
}

# play SEED: one play; says what went wrong, and keeps its input and error stream.
play() {
  local seed=$1 games=($GAMES) game dir frames step rc problem=""
  game=${games[$((seed % ${#games[@]}))]}
  dir=$work/run/$seed
  mkdir -p "$dir"
  cp -al "$work/$game/." "$dir/"
  events "$seed" "$game" >"$dir.all"
  read -r frames step < <(awk '$2 == "frames" { print $1, $3 }' "$dir.all")
  grep -v ' frames ' "$dir.all" >"$dir.input"
  # In a subshell, so that the shell's "Killed" line for a play stopped at its limit stays out.
  (timeout -k 10 $limit "$prog" --headless --frames "$frames" --step-ms "$step" \
    --input "$dir.input" "$dir" </dev/null >/dev/null 2>"$dir.err") 2>/dev/null
  rc=$?
  if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
    problem="it did not end within $limit s"
  elif grep -q -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: .*Sanitizer' \
    "$dir.err"; then
    problem="a sanitiser reports: $(grep -m 1 -E 'Sanitizer|runtime error:' "$dir.err")"
  elif [ $rc -ne 0 ]; then
    problem="it exits with $rc: $(tail -n 1 "$dir.err")"
  elif cat "$dir"/_DebugMessageLog/* 2>/dev/null | grep -aq "$err_mark"; then
    problem="the debug log holds a script error: $(cat "$dir"/_DebugMessageLog/* |
      grep -a -A 1 "$err_mark" | iconv -f CP932 -t UTF-8 2>/dev/null | head -n 2 | tr '\n' ' ')"
  fi
  if [ -n "$problem" ]; then
    mkdir -p "$KEPT"
    cp "$dir.input" "$KEPT/$game-$seed.input"
    cp "$dir.err" "$KEPT/$game-$seed.err"
    echo "the seed $seed ($game, $frames frames of $step ms, input $KEPT/$game-$seed.input," \
      "error stream $KEPT/$game-$seed.err; replay: tests/random_play.sh $SRC $BUILD 1 $seed):" \
      "$problem"
  fi
  rm -rf "$dir" "$dir.all" "$dir.input" "$dir.err"
}
export -f events play
export work prog limit err_mark
export GAMES="${games[*]}" KEPT=$kept SRC=$src BUILD=$build

mkdir -p "$work/run"
seq "$first" $((first + plays - 1)) | xargs -P "$jobs" -n 1 bash -c 'play "$@"' _ >"$work/problems"
if [ -s "$work/problems" ]; then
  sort -n -t ' ' -k 3 "$work/problems"
  fail "$(wc -l <"$work/problems") of $plays plays fail"
fi
echo "random_play: ok ($plays plays)"
