#!/usr/bin/env bash
# The headless runner end to end: a small game runs its frames, ends by itself with 0 and leaves
# a 640 x 480 PNG of the screen; an empty folder says what it lacks and ends with 1; a bad command
# line or input file is refused.
set -u
src=$1 build=$2
prog=$build/marrowline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "runner: $*"; exit 1; }

# The width and height from a PNG's header (bytes 16-23, big-endian).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

mkdir -p "$work/game/TXT" "$work/empty"
printf '#CAPTION="RUN"\r\n#SEEN_START=1\r\n#FOLDNAME.TXT="TXT"=0:"SEEN.TXT"\r\n' >"$work/game/Gameexe.ini"
printf '#Z00:\ntext "a"\nend\n' >"$work/scene.sasm"
"$build/sceneasm" -o "$work/game/TXT/SEEN0001.TXT" "$work/scene.sasm" || fail "sceneasm"
printf '5 key down 13\n6 key up 13\n10 click 320 240\n12 wheel 1\n' >"$work/input.txt"
timeout 120 "$prog" --headless --frames 30 --input "$work/input.txt" --shot 29:"$work/out.png" \
  --shot 0:"$work/first.png" --audio-out "$work/out.wav" "$work/game" </dev/null >"$work/log" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/log"; fail "exit code $rc"; }
for f in out first; do
  [ -s "$work/$f.png" ] || fail "no $f.png"
  [ "$(head -c 8 "$work/$f.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$f.png is no PNG"
  [ "$(png_size "$work/$f.png")" = "640 480" ] || fail "$f.png is $(png_size "$work/$f.png")"
done

# The sound capture is a WAV file whose header gives the sizes of what was played.
u32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
[ "$(head -c 4 "$work/out.wav")" = RIFF ] || fail "out.wav is no RIFF file"
[ "$(u32 "$work/out.wav" 40)" -eq $(($(stat -c %s "$work/out.wav") - 44)) ] || fail "out.wav sizes"
[ "$(u32 "$work/out.wav" 4)" -eq $(($(stat -c %s "$work/out.wav") - 8)) ] || fail "out.wav RIFF size"

# A second run of the same folder and input writes the same screens, byte for byte.
timeout 120 "$prog" --headless --frames 30 --input "$work/input.txt" --shot 29:"$work/again.png" \
  "$work/game" </dev/null >/dev/null 2>&1 || fail "second run"
cmp -s "$work/out.png" "$work/again.png" || fail "two runs of the same input differ"

# The close button with the question answered: "no" plays on (the late shot is written), "yes"
# ends the game at once (the late shot never comes, which the exit code reports).
for answer in no yes; do
  printf '3 answer %s\n3 close\n' $answer >"$work/close_$answer.txt"
  timeout 120 "$prog" --headless --frames 100 --input "$work/close_$answer.txt" \
    --shot 50:"$work/late_$answer.png" "$work/game" </dev/null >/dev/null 2>"$work/close_$answer.err"
  rc=$?
  if [ $answer = no ]; then
    [ $rc -eq 0 ] && [ -s "$work/late_no.png" ] || fail "answering no: exit $rc"
  else
    [ $rc -eq 1 ] && [ ! -e "$work/late_yes.png" ] || fail "answering yes: exit $rc"
    # The shot not written is named, with why.
    grep -q "the shot $work/late_yes.png of frame 50 was not written: the run ended after [0-9]* frames, before that frame" \
      "$work/close_yes.err" || fail "the late shot was not named: $(cat "$work/close_yes.err")"
  fi
done
# A shot whose file cannot be written is named with the reason; the run ends with 1.
timeout 60 "$prog" --headless --frames 3 --shot 1:"$work/missing/shot.png" "$work/game" \
  </dev/null >/dev/null 2>"$work/unwritable.err"
[ $? -eq 1 ] || fail "an unwritable shot did not end with 1"
grep -qF "the shot $work/missing/shot.png of frame 1 was not written: cannot write it (No such file or directory)" \
  "$work/unwritable.err" || fail "the unwritable shot was not named: $(cat "$work/unwritable.err")"

# Refused, each with one line that names what is wrong: a missing folder, an unknown option, a bad
# value, a bad input line, an input file holding a NUL byte.
expect_refused() {
  local text=$1; shift
  timeout 60 "$prog" "$@" </dev/null >/dev/null 2>"$work/refused"
  local rc=$?
  [ $rc -eq 2 ] || fail "not refused (exit $rc): $*"
  [ "$(wc -l <"$work/refused")" -eq 1 ] && grep -qF -- "$text" "$work/refused" ||
    fail "$*: said '$(cat "$work/refused")', not '$text'"
}
expect_refused "the game folder $work/missing does not exist (No such file or directory)" --headless \
  --frames 1 "$work/missing"
touch "$work/plain"
expect_refused "the game folder $work/plain is not a folder (Not a directory)" --headless --frames 1 \
  "$work/plain"
expect_refused "cannot read $work/keys.txt (No such file or directory)" --headless --frames 1 \
  --input "$work/keys.txt" "$work/game"
expect_refused "cannot read $work/empty (Is a directory)" --headless --frames 1 --input "$work/empty" \
  "$work/game"
expect_refused "unknown option --bogus" --headless --bogus "$work/game"
expect_refused "--shot nope: not FRAME:FILE.png" --headless --shot nope "$work/game"
expect_refused "--name SUB\GAME.EXE: not a file name" --headless --name 'SUB\GAME.EXE' "$work/game"
expect_refused "--screen 640: not WIDTHxHEIGHT" --headless --screen 640 "$work/game"
expect_refused "--screen 0x480: not WIDTHxHEIGHT" --headless --screen 0x480 "$work/game"
expect_refused "--frames needs a value" --headless "$work/game" --frames
expect_refused "a second game folder" --headless "$work/game" "$work/game"
expect_refused "no game folder given" --headless
printf '0 fly away\n' >"$work/bad.txt"
expect_refused 'bad.txt:1: not an input event (cannot read "fly")' --headless --frames 1 --input "$work/bad.txt" "$work/game"
printf '0 key down 13\n1 click 10\n' >"$work/short.txt"
expect_refused "short.txt:2: not an input event (the line ends early)" --headless --frames 1 \
  --input "$work/short.txt" "$work/game"
printf '0 char 0x81\n' >"$work/lead.txt"
expect_refused "lead.txt:1: not a Shift-JIS character: 0x81" --headless --frames 1 \
  --input "$work/lead.txt" "$work/game"
printf '0 key down 13\n0 key\0 up 13\n' >"$work/nul.txt"
expect_refused "cannot write $work/missing/out.wav (No such file or directory)" --headless --frames 1 --audio-out "$work/missing/out.wav" \
  "$work/game"
expect_refused "nul.txt:2: a NUL byte" --headless --frames 1 --input "$work/nul.txt" "$work/game"

# A folder without Gameexe.ini and scenes says what it lacks, naming the folder by its real path,
# and since no scene can start, the headless run ends at once with 1.
timeout 60 "$prog" --headless "$work/empty" </dev/null >"$work/empty_log" 2>&1
[ $? -eq 1 ] || fail "an empty folder did not end with 1"
real=$(cd "$work/empty" && pwd -P)
grep -qF "no Gameexe.ini in the game folder $real: the built-in settings are used" "$work/empty_log" ||
  fail "no word of the missing Gameexe.ini: $(cat "$work/empty_log")"
# One line says what is missing, and where; nothing more of the scenes.
grep -qxF "marrowline: nothing to play: no scene pack $real/TXT/SEEN.TXT and no SeenNNNN.txt in $real" \
  "$work/empty_log" || fail "no word of the missing scenes: $(cat "$work/empty_log")"
[ "$(grep -c "scene" "$work/empty_log")" -eq 1 ] || fail "more than one line of the scenes: $(cat "$work/empty_log")"
# A folder that holds no game gets no save folder, and no "cannot write" of the files of one.
[ ! -e "$work/empty/SAVEDATA" ] || fail "a save folder was made in a folder without a game"
grep -q "cannot write" "$work/empty_log" && fail "the end wrote into a folder without a game: $(cat "$work/empty_log")"
# Without a display the run says it is headless.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$prog" --frames 1 "$work/game" </dev/null \
  >/dev/null 2>"$work/nodisplay" || fail "run without a display"
grep -q "no display (DISPLAY is not set); running headless" "$work/nodisplay" ||
  fail "no word of the headless run: $(cat "$work/nodisplay")"

# A screen of 640 x 480 for the screen saver, whose window covers the whole screen.
timeout 60 "$prog" --headless --screen 640x480 --name GAME.SCR --frames 3 --shot 2:"$work/saver.png" \
  "$work/game" -- /s </dev/null >/dev/null 2>&1 || fail "screen saver run"
[ "$(png_size "$work/saver.png")" = "640 480" ] || fail "saver.png is $(png_size "$work/saver.png")"

# The screen saver's settings dialog answered from the input file: it is shown and reported, its
# picture is written while it is open, and a choice made with OK ends it with 1. Without any
# input (and no frame limit) it is closed for want of input, ending with 0.
printf '2 dialog@104 click 1004\n3 dialog click 1\n' >"$work/saver_in.txt"
timeout 60 "$prog" --headless --name GAME.SCR --input "$work/saver_in.txt" \
  --dialog-shot 2:"$work/saver_dialog.png" "$work/game" -- /c </dev/null >"$work/saver_log" 2>&1 ||
  { cat "$work/saver_log"; fail "settings dialog run"; }
grep -q 'dialog 104 ".*" opened' "$work/saver_log" || fail "the settings dialog was not reported"
grep -q 'dialog 104 ended -> 1' "$work/saver_log" || fail "the settings dialog did not end with OK"
[ "$(head -c 8 "$work/saver_dialog.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "no picture of the settings dialog"
timeout 60 "$prog" --headless --name GAME.SCR "$work/game" -- /c </dev/null >"$work/idle_log" 2>&1 ||
  fail "settings dialog without input"
grep -q 'dialog 104 ended -> 0' "$work/idle_log" || fail "the idle settings dialog did not end"
# A dialog shot with no dialog open is a shot not written.
timeout 60 "$prog" --headless --frames 3 --dialog-shot 1:"$work/none.png" "$work/game" \
  </dev/null >/dev/null 2>&1
[ $? -eq 1 ] && [ ! -e "$work/none.png" ] || fail "a dialog shot without a dialog was written"
printf '0 dialog@104 fly 3\n' >"$work/bad_dialog.txt"
expect_refused 'bad_dialog.txt:1: not an input event (cannot read "fly")' --headless --frames 1 --input "$work/bad_dialog.txt" \
  "$work/game"

"$prog" --help | grep -q -- '--shot N:FILE.png' || fail "--help lacks the options"
echo "runner: ok"
