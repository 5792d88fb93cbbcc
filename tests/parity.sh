#!/usr/bin/env bash
# The desktop and a headless run answer the player alike. Each row of the table below is played
# twice on a small game: in a window under a virtual display, through xdotool, as a person would,
# and headless, through an input file. What the game did is compared: the answers of its popup
# menus, the message boxes that came, and its global variables and names (the file save999.sav,
# which its shut-down writes), and whether it ended by itself. The window's picture is not
# compared: the desktop's frames run on the real clock, so no frame number names the same moment,
# and its text-input box is the toolkit's own entry. Skipped (exit 0 with a note) without
# Xvfb, xdotool or python3.
set -u
src=$1 build=$2
prog=$build/marrowline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "parity: $*"; exit 1; }

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "parity: $tool is not installed; skipped"; exit 0; }
done
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/tests/lsan.supp}
export NO_AT_BRIDGE=1
. "$src/tests/support/xdisplay.sh"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The game: a menu with save and load over four slots, hiding the windows and the end in a
# sub-menu; the save title in the caption tells the desktop's driver where the game stands.
mkdir -p "$work/base/TXT"
cat >"$work/base/Gameexe.ini" <<'INI'
#CAPTION="PARITY"
#SUBTITLE=1
#SEEN_START=1
#INIT_SCREENMODE=1
#FOLDNAME.TXT="TXT"=0:"SEEN.TXT"
#SYSCOM_USE=1
#SAVE_CNT=4
#SAVE_FORMAT=1
#SAVE_NODATA="(empty)"
#SYSCOM.000=U:"&Save"
#SYSCOM.001=U:"&Load"
#SYSCOM.031=U:"&Hide the window"
#SYSCOM.029=U:"&Quit"
#SYSCOM.029.000="Not yet"
#SYSCOM.029.001="Quit the game"
#LOADMESSAGE_TITLE_STR="Load"
#LOADMESSAGE_MESS_STR="Load this slot?"
#INIT_MESSAGE_SPEED=2
#WINDOW.000.POS=2:8,8
#WINDOW.000.MOJI_SIZE=24
#WINDOW.000.MOJI_REP=0,6
#WINDOW.000.MOJI_CNT=22,3
#WINDOW.000.MOJI_POS=8,8,12,12
INI
# Every scene saves into the first slot (so a save is there to load), counts its starts in G[1]
# and G[2] (a load comes back between the two), says "ready" (in the caption, through the save
# title), waits for what the row tries, keeps the store register in G[0] and says "done".
ready='cmd 1 4 0 0 ("ready")'
prelude='#Z00:
set G[1] += 1
cmd 1 4 3105 0 (0)
set G[2] += 1'
finale='set G[0] = store
cmd 1 4 0 0 ("done")
done:
quoted "Done."
cmd 0 3 210 0
goto @done'
# page: a page waits for a key or a click (the right-click opens the menu there).
printf '%s\n%s\nquoted "A page to wait at."\ncmd 0 3 210 0\n%s\n' "$prelude" "$ready" "$finale" \
  >"$work/page.sasm"
# picker: the script's slot picker; its answer is the store register.
# (A short wait first: a headless run's scripted events reach the game from its second frame on.)
printf '%s\ncmd 1 4 100 0 (300)\n%s\ncmd 1 4 3002 0\n%s\n' "$prelude" "$ready" "$finale" \
  >"$work/picker.sasm"
# name: a text-input box with the keyboard focus over a page; once the page ends, its text
# becomes name 0.
printf '%s\ncmd 1 4 1700 0 (0, 40, 270, 200, 32, 20, 40, 30, 60, 255, 250, 235)
cmd 1 4 1703 0 (0)\n%s\nquoted "Type a name, then click the picture."\ncmd 0 3 210 0
cmd 1 4 1711 0 (0, S[0])\ncmd 1 4 1301 0 (0, S[0])\ncmd 1 4 1701 0 (0)\n%s\n' \
  "$prelude" "$ready" "$finale" >"$work/name.sasm"
for s in page picker name; do
  mkdir -p "$work/$s/TXT"
  cp "$work/base/Gameexe.ini" "$work/$s/"
  "$build/sceneasm" -o "$work/$s/TXT/SEEN0001.TXT" "$work/$s.sasm" || fail "sceneasm $s"
done

# The rows: name | what both must do (how the game ended, the popups' answers, the boxes) | scene |
# the desktop's steps | the headless input. The desktop's steps are the
# driver's words (below), each waiting on what the display shows; the headless events come at
# frames after the page is shown. A right-click is at (320, 100); the menu opens there.
# Headless, a popup takes the answer given before it (0: dismissed) and a box the answer given
# (none: its default); on the desktop, Escape on a question box is its dismissal, which gives
# No, as `answer no` does.
rc='101 press 320 100 right;102 release 320 100 right'
ends='200 key down enter;201 key up enter;230 key down enter;231 key up enter;260 key down enter;261 key up enter'
rows=(
  "menu Escape|waiting | popups: 0 | boxes: none|page|menu; key Escape; finish|100 popup 0;$rc;$ends"
  "menu click outside|waiting | popups: 0 | boxes: none|page|menu; click 100 400; finish|100 popup 0;$rc;$ends"
  "menu Escape held|waiting | popups: 0 | boxes: none|page|menu; hold Escape; finish|100 popup 0;$rc;$ends"
  "item by click|waiting | popups: 7937 | boxes: none|page|menu; itemclick; finish|100 popup 7937;$rc;$ends"
  "item by access key|waiting | popups: 7937 | boxes: none|page|menu; key h; finish|100 popup 7937;$rc;$ends"
  "item by arrows and Enter|waiting | popups: 7425 | boxes: none|page|menu; key Down Down Down Down Right Return; finish|100 popup 7425;$rc;$ends"
  "Load's newest slot, Yes|waiting | popups: 11000 | boxes: [Load]|page|menu; key l Return; box Load alt+y; finish|100 popup 11000;100 answer yes;$rc;$ends"
  "Load's newest slot, No|waiting | popups: 11000 | boxes: [Load]|page|menu; key l Return; box Load alt+n; finish|100 popup 11000;100 answer no;$rc;$ends"
  "Load's newest slot, Escape|waiting | popups: 11000 | boxes: [Load]|page|menu; key l Return; box Load Escape; finish|100 popup 11000;100 answer no;$rc;$ends"
  "Load's newest slot, Enter|waiting | popups: 11000 | boxes: [Load]|page|menu; key l Return; box Load Return; finish|100 popup 11000;$rc;$ends"
  "slot picker chosen|waiting | popups: 1 | boxes: none|picker|popup; key Down Return; waitdone|1 popup 1;300 move 1 1"
  "slot picker Escape|waiting | popups: 0 | boxes: none|picker|popup; key Escape; waitdone|1 popup 0;300 move 1 1"
  "slot picker Cancel|waiting | popups: 5 | boxes: none|picker|popup; key Up Return; waitdone|1 popup 5;300 move 1 1"
  "name typed, Enter, click outside|waiting | popups: none | boxes: none|name|type Ken; key Return; type ji; clickdone 320 100|100 char K;101 char e;102 char n;110 key down enter;111 key up enter;120 char j;121 char i;130 click 320 100;300 move 1 1"
  "name box left empty, click outside|waiting | popups: none | boxes: none|name|clickdone 320 100|130 click 320 100;300 move 1 1"
  "close button, Yes|ended | popups: none | boxes: [確認]|page|close; box 確認 alt+y; gone|100 answer yes;100 close;300 move 1 1"
  "close button, No|waiting | popups: none | boxes: [確認]|page|close; box 確認 alt+n; finish|100 answer no;100 close;$ends"
)

# The desktop's driver, run inside the virtual display: plays the steps of one row on the game in
# folder $1, then ends the game with SIGTERM unless it ended by itself, and prints what it saw.
cat >"$work/drive.sh" <<'INNER'
prog=$1 game=$2 steps=$3 log=$4
"$prog" --popup-log "$game/popups" "$game" 2>"$game/stderr" & pid=$!
boxes=
say() { echo "driver: $*" >>"$log"; }
# Polls a condition every 0.1 s for at most $1 tries; each try first runs $2 (a step to make).
until_() {
  local tries=$1 step=$2; shift 2
  for _ in $(seq "$tries"); do "$@" && return 0; eval "$step"; sleep 0.1; done
  return 1
}
caption() { xdotool getwindowname "$wid" 2>/dev/null | grep -q "$1"; }
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null; }
# A window of the game's other than its own: a popup menu or a box.
other() { [ "$(windows | wc -l)" -gt 1 ]; }
named() { local w; for w in $(windows); do [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && return 0; done; return 1; }
alive() { kill -0 "$pid" 2>/dev/null; }
wid=
until_ 300 : eval 'wid=$(xdotool search --onlyvisible --name "^PARITY" 2>/dev/null | head -n 1); [ -n "$wid" ]' ||
  { say "no window"; kill "$pid"; wait "$pid"; echo "rc=none"; exit; }
xdotool windowfocus --sync "$wid" 2>/dev/null
until_ 300 : caption ready || say "never ready"
# The toolkit takes the focus in after the display has moved it; a popup opened in between loses
# the keyboard to it.
sleep 0.5
xdotool mousemove --window "$wid" 320 100
IFS=';' read -ra list <<<"$steps"
for step in "${list[@]}"; do
  read -ra w <<<"$step"
  case ${w[0]} in
    menu)  # a right-click on the picture, once more only when no menu came within 5 s
      until_ 3 'xdotool mousemove --window "$wid" 320 100 click 3; until_ 50 : other' other ||
        say "no menu" ;;
    popup) until_ 300 : other || say "no popup" ;;
    key) sleep 0.2; xdotool key --delay 150 "${w[@]:1}" ;;
    hold) sleep 0.2; xdotool keydown "${w[1]}"; sleep 1; xdotool keyup "${w[1]}" ;;
    type) sleep 0.2; xdotool type --delay 80 "${w[1]}" ;;
    click) sleep 0.2; xdotool mousemove --window "$wid" "${w[1]}" "${w[2]}" click 1 ;;
    itemclick) sleep 0.2; xdotool mousemove --window "$wid" 360 114 click 1 ;;
    close) python3 "$(dirname "$0")/close.py" "$wid" ;;
    box)  # the box of that caption comes; the keys answer it
      if until_ 100 : named "${w[1]}"; then
        boxes="$boxes[${w[1]}]"
        sleep 0.3; xdotool key "${w[2]}"
        until_ 100 : eval '! named "${w[1]}"' || say "the box stayed"
      else
        say "no box ${w[1]}"
      fi ;;
    finish) until_ 100 'other || xdotool key Return' caption done || say "never done: $(xdotool getwindowname "$wid")" ;;
    waitdone) until_ 100 : caption done || say "never done" ;;
    clickdone)  # clicks there until the game says "done" (a click while the text still comes
      # shows it whole, the next ends the page)
      until_ 20 'xdotool mousemove --window "$wid" "${w[1]}" "${w[2]}" click 1; sleep 0.4' caption done ||
        say "never done: $(xdotool getwindowname "$wid")" ;;
    gone) until_ 100 : eval '! alive' || say "still running" ;;
  esac
done
# Any box still shown is one the row did not expect.
for w in $(windows); do [ "$w" = "$wid" ] || boxes="$boxes[$(xdotool getwindowname "$w" 2>/dev/null)]"; done
alive && kill -TERM "$pid"
wait "$pid"; echo "rc=$? boxes=$boxes"
INNER
# The close button: the window manager's request to close the window (WM_DELETE_WINDOW), which
# xdotool does not send, through the X library itself.
cat >"$work/close.py" <<'INNER'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
d = x.XOpenDisplay(None)
win = int(sys.argv[1])
class Message(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]
m = Message()
m.type = 33  # ClientMessage
m.window = win
m.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
m.format = 32
m.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XSendEvent(d, win, 0, 0, ctypes.byref(m))
x.XFlush(d)
INNER

# What a run did, in one line: how it ended (by itself, or still waiting at the end), the popups'
# answers, the boxes and the global file's digest.
outcome() {
  local game=$1 rc=$2 boxes=$3 how=waiting
  [ "$rc" = 0 ] && how=ended
  local answers
  answers=$(grep -o 'popup answered [-0-9]*' "$game/popups" 2>/dev/null | awk '{print $3}' | paste -sd ' ')
  local globals
  globals=$(md5sum <"$game/SAVEDATA/save999.sav" 2>/dev/null | cut -c1-8)
  echo "$how | popups: ${answers:-none} | boxes: ${boxes:-none} | globals: ${globals:-missing}"
}

failed=0 n=0  # rows that failed, rows played
for row in "${rows[@]}"; do
  IFS='|' read -r name want_how want_popups want_boxes scene steps input <<<"$row"
  want="$want_how|$want_popups|$want_boxes"
  # PARITY_ROWS: only the rows whose names match it (to look at one row).
  [[ $name =~ ${PARITY_ROWS:-.} ]] || continue
  n=$((n + 1)) bad=0
  # Headless.
  h=$work/h$n d=$work/d$n
  cp -r "$work/$scene" "$h"
  tr ';' '\n' <<<"$input" >"$h.input"
  timeout 120 "$prog" --headless --popup-log "$h/popups" --input "$h.input" "$h" 2>"$h/stderr"
  hrc=$?
  [ "$hrc" = 3 ] && hrc=143  # used up its input while the game waited: as the desktop's end
  hboxes=$(grep -o '^marrowline: message box "[^"]*"' "$h/stderr" | sed 's/.*"\(.*\)"/[\1]/' | tr -d '\n')
  headless=$(outcome "$h" "$hrc" "$hboxes")
  # The desktop.
  # A virtual display that the toolkit could not open (seen rarely on a loaded machine, with the
  # server up) says nothing of the game: the row is played again on a new one, at most thrice.
  for _ in 1 2 3; do
    rm -rf "$d" "$d.log"
    cp -r "$work/$scene" "$d"
    out=$(xdisplay_run 150 bash "$work/drive.sh" "$prog" "$d" "$steps" \
      "$d.log" 2>/dev/null | tail -n 1)
    grep -q '^marrowline: the display .* cannot be opened' "$d/stderr" || break
  done
  drc=$(sed -n 's/^rc=\([^ ]*\).*/\1/p' <<<"$out")
  dboxes=$(sed -n 's/.* boxes=//p' <<<"$out")
  desktop=$(outcome "$d" "$drc" "$dboxes")
  if [ "${desktop% | globals:*}" != "$want" ]; then
    bad=1
    echo "parity: $name: the desktop did not do what the player asked"
    echo "  wanted:   $want"
    echo "  desktop:  $desktop (exit $drc)"
  fi
  # A step the driver could not make (the menu never came, the game never said "done") fails it.
  if [ -s "$d.log" ]; then
    bad=1
    echo "parity: $name: the desktop's steps did not go through"
    sed 's/^/  /' "$d.log"
  fi
  if [ "$headless" != "$desktop" ]; then
    bad=1
    echo "parity: $name: the desktop and the headless run differ"
    echo "  desktop:  $desktop (exit $drc)"
    echo "  headless: $headless (exit $hrc)"
    grep -v "^ALSA" "$d/stderr" | tail -n 8 | sed "s/^/  desktop said: /"
  fi
  # Leak and sanitiser reports fail a row on either side.
  for f in "$h/stderr" "$d/stderr"; do
    if grep -q 'Sanitizer' "$f"; then
      bad=1
      echo "parity: $name: a sanitiser report"; grep -A 12 'Sanitizer' "$f" | head -n 30
    fi
  done
  failed=$((failed + bad))
done
[ "$failed" = 0 ] || fail "$failed of $n rows failed"
echo "parity: ok ($n rows)"
