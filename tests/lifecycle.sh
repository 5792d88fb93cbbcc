#!/usr/bin/env bash
# A game folder made with the scene assembler runs from start to end headless: Gameexe.ini is
# read, the start scene runs (it sets a global variable and passes a read-flag marker), and the
# end of the run leaves the global file, the read-flag file and the settings file in SAVEDATA.
# The registry and optical-drive options are taken, and a bad registry file is refused. A kill,
# Ctrl+C or a closed terminal mid-game ends through the same shut-down as the frame count does.
set -u
src=$1 build=$2
prog=$build/marrowline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "lifecycle: $*"; exit 1; }

mkdir -p "$work/game/TXT" "$work/disc"
printf '#CAPTION="E2E"\r\n#SEEN_START=1\r\n#FOLDNAME.TXT="TXT"=0:"SEEN.TXT"\r\n' >"$work/game/Gameexe.ini"
printf '#Z00:\nset G[0] = 7\nflag\ntext "a"\nend\n' >"$work/scene.sasm"
"$build/sceneasm" -o "$work/game/TXT/SEEN0001.TXT" "$work/scene.sasm" || fail "sceneasm"
touch "$work/disc/DISKMARK.env"
printf '[Software\\ZYV\\PRODUCT]\nDAT_EXIST="1"\n' >"$work/registry.txt"

timeout 120 "$prog" --headless --frames 10 --registry "$work/registry.txt" --cdrom "Q:$work/disc" \
  --cdrom-tracks Q:3 "$work/game" </dev/null >"$work/log" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/log"; fail "exit code $rc"; }
save=$work/game/SAVEDATA
[ "$(stat -c %s "$save/save999.sav" 2>/dev/null)" = 39168 ] || fail "no global file"
[ "$(od -An -tu4 -N4 "$save/save999.sav" | tr -d ' ')" = 7 ] || fail "G[0] is not 7"
[ -s "$save/read.sav" ] || fail "no read-flag file"
[ "$(stat -c %s "$save/MARROWLINE.sav" 2>/dev/null)" = 10216 ] || fail "no settings file"

# "/SEEN" on the game's command line names the start scene instead of #SEEN_START.
printf '#Z00:\nset G[0] = 9\nend\n' >"$work/scene2.sasm"
"$build/sceneasm" -o "$work/game/TXT/SEEN0002.TXT" "$work/scene2.sasm" || fail "sceneasm"
timeout 60 "$prog" --headless --frames 3 "$work/game" -- /SEEN0002 </dev/null >/dev/null 2>&1 ||
  fail "a run with /SEEN"
[ "$(od -An -tu4 -N4 "$save/save999.sav" | tr -d ' ')" = 9 ] || fail "/SEEN0002 did not start scene 2"

printf '[Software\\ZYV\\PRODUCT]\nDAT_EXIST=maybe\n' >"$work/bad.txt"
timeout 60 "$prog" --headless --frames 1 --registry "$work/bad.txt" "$work/game" </dev/null \
  >/dev/null 2>"$work/err"
[ $? -eq 2 ] && grep -q 'bad.txt:2' "$work/err" || fail "a bad registry file was not refused"
timeout 60 "$prog" --headless --frames 1 --cdrom "C:$work/disc" "$work/game" </dev/null \
  >/dev/null 2>&1
[ $? -eq 2 ] || fail "drive C was taken for a disc"
# Disc folders the mount table refuses, each with its reason: a letter given twice (the second
# folder would never be read), a sixteenth drive past the table's 16 mounts (the game folder
# holds one), a folder that is not there. Each case: its options, then the line it must say.
mkdir -p "$work/disc2"
many=()
for l in D E F G H I J K L M N O P Q R S; do many+=(--cdrom "$l:$work/disc"); done
while IFS='|' read -r options said; do
  read -ra args <<<"$options"
  timeout 60 "$prog" --headless --frames 1 "${args[@]}" "$work/game" </dev/null >/dev/null \
    2>"$work/err"
  rc=$?
  [ $rc -eq 2 ] && grep -qxF "marrowline: $said" "$work/err" ||
    fail "$options: exit $rc, $(cat "$work/err"), not: $said"
done <<CASES
--cdrom D:$work/disc --cdrom d:$work/disc2|$work/disc2 cannot be drive D: (drive D: is given another folder already)
${many[*]}|$work/disc cannot be drive S: (the limit of 16 mounts is reached: the game folder and 15 discs)
--cdrom E:$work/nodisc|the disc folder $work/nodisc does not exist (No such file or directory)
CASES
# A game that would run for ever (a timed wait in a loop), ended by its frame count and by each
# end signal once its fifth frame is on the screen: the same three files, the global variables
# alike, and 128 + the signal's number as the exit code, with one line that says so.
mkdir -p "$work/loop/TXT"
cp "$work/game/Gameexe.ini" "$work/loop/"
printf '#Z00:\nset G[0] = 5\nflag\nloop:\ncmd 1 4 100 0 (1000)\ngoto @loop\n' >"$work/loop.sasm"
"$build/sceneasm" -o "$work/loop/TXT/SEEN0001.TXT" "$work/loop.sasm" || fail "sceneasm"
timeout 60 "$prog" --headless --frames 20 "$work/loop" </dev/null >/dev/null 2>&1 || fail "the loop by its frames"
mkdir "$work/byframes" && mv "$work/loop/SAVEDATA/"* "$work/byframes/"
for sig in TERM INT HUP; do
  rm -f "$work/loop/SAVEDATA/"* "$work/frame5.png"
  "$prog" --headless --shot 5:"$work/frame5.png" "$work/loop" </dev/null >/dev/null 2>"$work/sig.err" &
  pid=$!
  for _ in $(seq 300); do [ -e "$work/frame5.png" ] && break; sleep 0.1; done
  kill -"$sig" $pid
  ( sleep 60; kill -9 $pid 2>/dev/null ) & watchdog=$!
  wait $pid; rc=$?
  kill $watchdog 2>/dev/null
  [ $rc -eq $((128 + $(kill -l $sig))) ] || { cat "$work/sig.err"; fail "SIG$sig: exit $rc"; }
  grep -q "SIG$sig (signal $(kill -l $sig)): the game ends" "$work/sig.err" || fail "SIG$sig: not said"
  for f in MARROWLINE.sav save999.sav read.sav; do
    [ "$(stat -c %s "$work/loop/SAVEDATA/$f" 2>/dev/null)" = "$(stat -c %s "$work/byframes/$f")" ] ||
      fail "SIG$sig: $f is not written as a run by its frames writes it"
  done
  cmp -s "$work/loop/SAVEDATA/save999.sav" "$work/byframes/save999.sav" || fail "SIG$sig: other globals"
done
# The files the end writes, when they cannot be written, are named with the system's reason and
# the exit code is 1: here a plain file stands where the save folder would be made.
mkdir -p "$work/nosave/TXT"
cp "$work/game/Gameexe.ini" "$work/nosave/"
cp "$work/game/TXT/SEEN0001.TXT" "$work/nosave/TXT/"
touch "$work/nosave/SAVEDATA"
timeout 60 "$prog" --headless --frames 3 "$work/nosave" </dev/null >/dev/null 2>"$work/nosave.err"
rc=$?
[ $rc -eq 1 ] || fail "a run without a save folder: exit $rc: $(cat "$work/nosave.err")"
real=$(cd "$work/nosave" && pwd -P)
for line in "cannot make the save folder $real/SAVEDATA (File exists)" \
  "cannot write the settings file $real/SAVEDATA/MARROWLINE.sav (Not a directory)" \
  "cannot write the file of global variables and names $real/SAVEDATA/save999.sav (Not a directory)" \
  "cannot write the read-flag file $real/SAVEDATA/read.sav (Not a directory)"; do
  grep -qxF "marrowline: $line" "$work/nosave.err" || fail "not said: $line: $(cat "$work/nosave.err")"
done
echo "lifecycle: ok"
