#!/usr/bin/env bash
# The desktop backend under a virtual X display: a real GTK window shows a known pattern, and a
# screenshot read back from the display matches it pixel for pixel; a dialog from a template shows
# its controls with their texts and takes clicks. Then the game itself opens its window on the
# display and runs its frames. Skipped (exit 0 with a note) without Xvfb.
set -u
src=$1 build=$2
prog=$build/marrowline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop: $*"; exit 1; }

if ! command -v Xvfb >/dev/null; then
  echo "desktop: Xvfb is not installed; skipped"
  exit 0
fi
# Leak detection is on. What the system libraries keep to the end of the process is named in the
# suppression file; the accessibility bridge, which keeps its session-bus state to the end, is
# not loaded (the virtual display has no accessibility bus anyway).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/tests/lsan.supp}
export NO_AT_BRIDGE=1
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
. "$src/tests/support/xdisplay.sh"
xrun() { xdisplay_run 120 "$@"; }

xrun "$prog" --window-test "$work/shot.png" >"$work/log" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/log"; fail "window test exit code $rc"; }
[ -s "$work/shot.png" ] || fail "no screenshot"

# A picture loaded into bank 0 is what the display shows, read back from it pixel for pixel.
MARROWLINE_DESKTOP_TEST=1 xrun "$build/test_graphics" --gtest_filter='ScreenTest.*' >"$work/log3" 2>&1 ||
  { tail -n 30 "$work/log3"; fail "the screen test under the display failed"; }

# A tool window moved and sized at the display, closed and opened again, through a restart and a
# new run, comes back where and as large as the person left it.
MARROWLINE_DESKTOP_TEST=1 xrun "$build/test_debug" --gtest_filter='DbgLayoutKept.*' >"$work/log7" 2>&1 ||
  { tail -n 30 "$work/log7"; fail "the tool window's place under the display was not kept"; }
# The same, and the restart's first frame, under a window manager where one is installed (it
# reparents the window into a frame of its own and passes it through places of its own while it
# takes it on; the window's timing there differs from run to run, so the place is tried thrice).
if command -v openbox >/dev/null; then
  cat >"$work/wm.sh" <<'INNER'
ready=$1; shift
openbox --startup "touch $ready" >/dev/null 2>&1 & wm=$!
for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
[ -e "$ready" ] || { echo "the window manager did not start"; kill "$wm"; exit 1; }
"$@"; rc=$?
kill "$wm"
exit $rc
INNER
  MARROWLINE_DESKTOP_TEST=1 xrun bash "$work/wm.sh" "$work/wm.ready" "$build/test_debug" --gtest_repeat=3 \
    --gtest_filter='DbgLayoutKept.*:DbgMenu.TheRestartPaintsTheNewGamesFirstFrame' >"$work/log9" 2>&1 ||
    { tail -n 30 "$work/log9"; fail "a tool window's place or the restart under a window manager"; }
else
  echo "desktop: openbox is not installed; the tool windows are not tried under a window manager"
fi
# The debug message window shows its newest row whole, and no row cut, in the toolkit's own rows;
# the debug menu's restart paints the new game's first frame.
MARROWLINE_DESKTOP_TEST=1 xrun "$build/test_debug" \
  --gtest_filter='DbgMsgWindow.TheNewestMessageIsShownWholeAndNoRowIsCut:DbgMenu.TheRestartPaintsTheNewGamesFirstFrame' \
  >"$work/log8" 2>&1 || { tail -n 30 "$work/log8"; fail "a debug list or the restart under the display"; }

# The screen-saver settings dialog opened from its template on the display: every control shows
# the template's text, and clicks made at the display reach the dialog.
xrun "$prog" --dialog-test 104 "$work/dialog.png" >"$work/log4" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/log4"; fail "dialog test exit code $rc"; }
[ -s "$work/dialog.png" ] || fail "no dialog screenshot"

# The debug tools' dialogs come on the display the same way, each from its template.
cat >"$work/tools.sh" <<'INNER'
prog=$1 out=$2
for res in 164 165 174 176 188 195 197 200 201 204 205; do
  "$prog" --dialog-test "$res" "$out/tool$res.png" || { echo "dialog $res failed"; exit 1; }
  [ -s "$out/tool$res.png" ] || { echo "dialog $res: no screenshot"; exit 1; }
done
INNER
xrun bash "$work/tools.sh" "$prog" "$work" >"$work/log5" 2>&1 || { cat "$work/log5"; fail "a debug tool dialog failed its test"; }

# A real display has no scripted answers for message boxes: the game folder holds a small
# Gameexe.ini and a scene that waits for ever, so that start-up has nothing to complain about.
mkdir -p "$work/game/TXT"
printf '; a game with little in it\r\n#CAPTION="GAME"\r\n#SEEN_START=1\r\n#FOLDNAME.TXT="TXT"=0:"SEEN.TXT"\r\n' \
  >"$work/game/Gameexe.ini"
printf '#Z00:\nwait:\ncmd 1 4 100 0 (1000)\ngoto @wait\n' >"$work/wait.sasm"
"$build/sceneasm" -o "$work/game/TXT/SEEN0001.TXT" "$work/wait.sasm" || fail "sceneasm"
xrun "$prog" --frames 20 --shot 19:"$work/game.png" "$work/game" >"$work/log2" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/log2"; fail "game run exit code $rc (124: it waited, e.g. on a message box)"; }
[ -s "$work/game.png" ] || fail "no game screenshot"
# The sound library's own lines never reach the error stream; without a sound card one line of
# ours says the game plays without sound.
grep -q '^ALSA lib' "$work/log2" && fail "the sound library's lines: $(grep -m 3 '^ALSA lib' "$work/log2")"
if [ ! -e /dev/snd ]; then
  [ "$(grep -c 'no sound device: playing without sound' "$work/log2")" -eq 1 ] ||
    fail "no single line about playing without sound: $(cat "$work/log2")"
fi
# One window per game folder: a second start of the same folder (by its own path or through a
# link to it) finds the first through the runtime folder, says so in one line and ends at once
# (it runs no frame limit, so only finding the first lets it end); the same folder under another
# name, and another folder of the same name, run beside it; once the first is gone (killed, so
# without cleaning up) a new copy runs again.
mkdir "$work/other"
cp -r "$work/game/Gameexe.ini" "$work/game/TXT" "$work/other/"
ln -s "$work/game" "$work/link"
cat >"$work/twice.sh" <<'INNER'
prog=$1 game=$2 other=$3 link=$4
"$prog" "$game" & first=$!
for i in $(seq 100); do ls "$XDG_RUNTIME_DIR"/marrowline/*.lock >/dev/null 2>&1 && break; sleep 0.1; done
timeout 20 "$prog" "$game" 2>"$game/../second.err"; second=$?
timeout 20 "$prog" "$link" 2>"$game/../linked.err"; linked=$?
timeout 20 "$prog" --name OTHER.EXE --frames 10 "$game"; named=$?
timeout 20 "$prog" --frames 10 --shot 9:"$game/../beside.png" "$other"; beside=$?
kill "$first"; wait "$first" 2>/dev/null
# The killed copy left its files behind; they count for nothing (the shot shows the game ran).
timeout 20 "$prog" --frames 10 --shot 9:"$game/../after.png" "$game"; after=$?
echo "second=$second linked=$linked named=$named beside=$beside after=$after"
INNER
out=$(xrun bash "$work/twice.sh" "$prog" "$work/game" "$work/other" "$work/link" 2>&1 | tail -n 1)
[ "$out" = "second=0 linked=0 named=0 beside=0 after=0" ] || fail "running copies: $out"
[ -s "$work/beside.png" ] && [ -s "$work/after.png" ] || fail "a copy beside or after the first did not run"
real=$(cd "$work/game" && pwd -P)
for f in second linked; do
  grep -v '^ALSA' "$work/$f.err" | grep -qxF "marrowline: the game in $real is running already: its window is brought to the front" ||
    fail "the $f start said: $(grep -v '^ALSA' "$work/$f.err")"
done
# The orderly end on the desktop: a game that would run for ever ends through its own shut-down
# (the settings, the global variables and the read flags written) when it is sent SIGTERM (exit
# 143), when its window's connection to the display is killed (xkill; exit 1) and when its window
# is destroyed by another program (exit 0).
mkdir -p "$work/loop/TXT"
printf '#CAPTION="LOOP"\r\n#SEEN_START=1\r\n#FOLDNAME.TXT="TXT"=0:"SEEN.TXT"\r\n' >"$work/loop/Gameexe.ini"
printf '#Z00:\nset G[0] = 5\nflag\nloop:\ncmd 1 4 100 0 (1000)\ngoto @loop\n' >"$work/loop.sasm"
"$build/sceneasm" -o "$work/loop/TXT/SEEN0001.TXT" "$work/loop.sasm" || fail "sceneasm"
if command -v xdotool >/dev/null; then
  cat >"$work/ends.sh" <<'INNER'
prog=$1 game=$2
for how in term kill destroy; do
  rm -rf "$game/SAVEDATA"
  "$prog" "$game" 2>"$game/../end_$how.err" & pid=$!
  wid=
  for _ in $(seq 150); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  sleep 1  # a few frames of the game
  case $how in
    term) kill -TERM "$pid" ;;
    kill) xdotool windowkill "$wid" ;;
    destroy) xdotool windowclose "$wid" ;;
  esac
  ( sleep 60; kill -9 "$pid" 2>/dev/null ) & watchdog=$!
  wait "$pid"; rc=$?
  kill "$watchdog" 2>/dev/null
  files=$(cd "$game/SAVEDATA" 2>/dev/null && ls MARROWLINE.sav save999.sav read.sav 2>/dev/null | wc -l)
  echo "$how rc=$rc files=$files"
done
INNER
  out=$(xdisplay_run 300 bash "$work/ends.sh" "$prog" "$work/loop" 2>&1 | grep -E '^(term|kill|destroy) ')
  [ "$out" = "$(printf 'term rc=143 files=3\nkill rc=1 files=3\ndestroy rc=0 files=3')" ] ||
    { echo "$out"; cat "$work"/end_*.err | grep -v '^ALSA' | tail -n 20; fail "the orderly end on the desktop"; }
  grep -q "SIGTERM (signal 15): the game ends" "$work/end_term.err" || fail "SIGTERM not said"
  grep -q "the connection to the display was lost: the game ends" "$work/end_kill.err" ||
    fail "the display lost not said"
  grep -q "the window was destroyed from outside: the game ends" "$work/end_destroy.err" ||
    fail "the window destroyed not said"
fi
# Where the window would show nothing more, a box says why, once, in the player's own words: a
# folder that holds no game (after the game's own box about its settings file; the run then ends
# with 1 and makes nothing in the folder), and a script that halted on an error outside debug mode
# (the window stays; no second box comes). Each box seen is answered with Enter.
if command -v xdotool >/dev/null; then
  # game NAME CAPTION SOURCE: a one-scene game in $work/NAME.
  game() {
    mkdir -p "$work/$1/TXT"
    printf '#CAPTION="%s"\r\n#SEEN_START=1\r\n#FOLDNAME.TXT="TXT"=0:"SEEN.TXT"\r\n' "$2" \
      >"$work/$1/Gameexe.ini"
    printf '%b' "$3" >"$work/$1.sasm"
    "$build/sceneasm" -o "$work/$1/TXT/SEEN0001.TXT" "$work/$1.sasm" || fail "sceneasm"
  }
  mkdir -p "$work/nogame"
  game halt HALT '#Z00:\nline 3\nset A[0] =\n'
  cat >"$work/boxes.sh" <<'INNER'
prog=$1 game=$2 polls=$3
"$prog" "$game" 2>"$game.err" & pid=$!
seen= answered=" "
for _ in $(seq "$polls"); do
  kill -0 "$pid" 2>/dev/null || break
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    name=$(xdotool getwindowname "$w" 2>/dev/null)
    case $name in
      INI* | marrowline)
        # A box still shown at the next look is the same box: counted once, answered again.
        case $answered in *" $w "*) ;; *) seen="$seen[$name]"; answered="$answered$w " ;; esac
        xdotool windowfocus --sync "$w" key Return 2>/dev/null; sleep 0.3 ;;
    esac
  done
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill -TERM "$pid"; echo "running"; }
wait "$pid"; echo "rc=$? $seen"
INNER
  out=$(xrun bash "$work/boxes.sh" "$prog" "$work/nogame" 300 2>&1 | tail -n 1)
  [ "$out" = "rc=1 [INIﾌｧｲﾙｴﾗｰ][marrowline]" ] || { cat "$work/nogame.err"; fail "a folder without a game: $out"; }
  [ -z "$(ls -A "$work/nogame")" ] || fail "a folder without a game got $(ls "$work/nogame")"
  out=$(xrun bash "$work/boxes.sh" "$prog" "$work/halt" 60 2>&1 | tail -n 1)
  [ "$out" = "rc=143 [marrowline]" ] || { cat "$work/halt.err"; fail "a halted script: $out"; }
  grep -qF "scene 1 line 3: the script stops: the assignment is cut short" "$work/halt.err" ||
    fail "the halt was not said: $(grep -v '^ALSA' "$work/halt.err")"
  # A save the script makes into a slot that cannot be written (a folder stands in its place, which
  # no user may replace): the box names the file and the reason, and the game goes on.
  game nosave NOSAVE '#Z00:\ncmd 1 4 3105 0 (0)\nloop:\ncmd 1 4 100 0 (1000)\ngoto @loop\n'
  mkdir -p "$work/nosave/SAVEDATA/save000.sav/x"
  out=$(xrun bash "$work/boxes.sh" "$prog" "$work/nosave" 60 2>&1 | tail -n 1)
  [ "$out" = "rc=143 [marrowline]" ] || { cat "$work/nosave.err"; fail "a save not written: $out"; }
  grep -qF "cannot write the save slot $work/nosave/SAVEDATA/save000.sav (" "$work/nosave.err" ||
    fail "the save not written was not said: $(grep -v '^ALSA' "$work/nosave.err")"
  # A game that ends by itself where its save folder cannot be made (a plain file stands there):
  # the settings, global and read-flag files its end cannot write are said in one box before the
  # window goes, and the exit code is 1.
  game noend NOEND '#Z00:\ncmd 1 4 100 0 (500)\nflag\ncmd 1 4 1200 0\n'
  touch "$work/noend/SAVEDATA"
  out=$(xrun bash "$work/boxes.sh" "$prog" "$work/noend" 100 2>&1 | tail -n 1)
  [ "$out" = "rc=1 [marrowline]" ] || { cat "$work/noend.err"; fail "the end's files not written: $out"; }
  for f in "settings file $work/noend/SAVEDATA/MARROWLINE.sav" \
    "file of global variables and names $work/noend/SAVEDATA/save999.sav" \
    "read-flag file $work/noend/SAVEDATA/read.sav"; do
    grep -qF "cannot write the $f (Not a directory)" "$work/noend.err" ||
      fail "not said: $f: $(grep -v '^ALSA' "$work/noend.err")"
  done
fi
# Debug mode: the menu bar carries the debug menus, and "show all windows" opens the twenty tool
# windows as GTK windows beside the game; the one opened last is read back as a picture.
mkdir "$work/debug"
printf '#MEMORY=1\r\n#CAPTION="marrowline"\r\n' >"$work/debug/Gameexe.ini"
printf '2 menu 40154\n' >"$work/debug.input"
xrun "$prog" --frames 12 --input "$work/debug.input" --dialog-shot 10:"$work/tools.png" \
  "$work/debug" >"$work/log5" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/log5"; fail "debug-mode run exit code $rc"; }
[ -s "$work/tools.png" ] || { cat "$work/log5"; fail "no tool window was open"; }
# The demo in its window, played at the display as a person would (xdotool, where installed):
# Enter through the pages up to the name box, the name typed into the box's entry, a click on
# the picture, then a right-click that opens the menu and a save slot chosen from the keyboard.
# Each step waits for what the game shows outside: the caption carries the save title, which the
# demo sets when the box takes the focus and again, with the name, once the game has read the
# box; the save file appears once the menu has saved. The player must still be running. (The
# pointer moved over the window meanwhile is the demo's own animated cursor.)
if command -v xdotool >/dev/null; then
  bash "$src/demo/build.sh" "$build" "$work/demo" >"$work/log6" 2>&1 || { cat "$work/log6"; fail "demo build"; }
  cat >"$work/demo.sh" <<'INNER'
prog=$1 game=$2
say() { echo "demo: $*"; }
"$prog" "$game" & pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
# Polls a condition every 0.2 s for at most $1 tries; each try first runs $2 (a step to make).
until_() {
  local tries=$1 step=$2; shift 2
  for _ in $(seq "$tries"); do "$@" && return 0; eval "$step"; sleep 0.2; done
  return 1
}
caption() { xdotool getwindowname "$wid" 2>/dev/null | grep -q "$1"; }
wid=
for _ in $(seq 150); do
  wid=$(xdotool search --onlyvisible --name "Marrowline demo" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { say "no window"; exit 1; }
xdotool windowfocus "$wid" 2>/dev/null
until_ 600 'xdotool windowfocus "$wid"; xdotool key Return' caption "At the lake" ||
  { say "the name box never came"; exit 1; }
sleep 0.5
xdotool type --delay 80 Ken
until_ 300 'xdotool mousemove --window "$wid" 320 60 click 1' caption "with Ken" ||
  { say "the name typed did not reach the game: $(xdotool getwindowname "$wid")"; exit 1; }
# The right-click menu: S (Save's access key) opens the slots with the first one selected, Enter
# saves into it. Save stays greyed until the page has been typed out (the game has no save point
# before); the keys then do nothing, so the menu is opened again until a slot is saved. Keys go
# only once the popup is on the display; one left open is closed with Escape.
shown() { [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt 1 ]; }
saved() { ls "$game"/SAVEDATA/save00[0-3].sav >/dev/null 2>&1; }
for _ in $(seq 20); do
  xdotool mousemove --window "$wid" 320 60 click 3
  if until_ 50 : shown; then
    for k in s Return; do sleep 0.3; xdotool key "$k"; done
  fi
  until_ 10 : saved && break
  shown && xdotool key Escape Escape
done
saved || { say "the menu saved nothing"; exit 1; }
kill -0 "$pid" 2>/dev/null || { say "the player is gone"; exit 1; }
say "ok"
INNER
  # Its own time limit: the steps wait on the game, which a loaded machine slows down.
  out=$(xdisplay_run 300 \
    bash "$work/demo.sh" "$prog" "$work/demo" 2>&1)
  echo "$out" | grep -q "^demo: ok$" || { echo "$out" | tail -n 20; fail "the demo in the window"; }
else
  echo "desktop: xdotool is not installed; the demo in the window is not played"
fi
echo "desktop: ok"
