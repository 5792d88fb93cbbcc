#!/usr/bin/env bash
# Broken game folders as a new user may give them: each run says in one English line what is
# wrong with which file, and since no scene can start, the headless run ends with status 1.
set -u
src=$1 build=$2
prog=$build/marrowline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "broken_folder: $*"; exit 1; }

ini='#CAPTION="BROKEN"\r\n#SEEN_START=1\r\n#FOLDNAME.TXT="TXT"=1:"SEEN.TXT"\r\n'
printf '.scene 2\n#Z00:\ntext "b"\nend\n' >"$work/two.sasm"
"$build/sceneasm" --pack "$work/pack2.txt" "$work/two.sasm" || fail "sceneasm --pack"

# game NAME: a folder with the usual Gameexe.ini and the scene pack of scene 2 only.
game() {
  mkdir -p "$work/$1/TXT"
  printf "$ini" >"$work/$1/Gameexe.ini"
  cp "$work/pack2.txt" "$work/$1/TXT/SEEN.TXT"
}
# expect NAME TEXT: the run of the folder ends with 1 and says TEXT.
expect() {
  timeout 60 "$prog" --headless "$work/$1" </dev/null >/dev/null 2>"$work/$1.err"
  local rc=$?
  [ $rc -eq 1 ] || fail "$1: exit $rc, not 1"
  grep -qF -- "$2" "$work/$1.err" || fail "$1: said '$(cat "$work/$1.err")', not '$2'"
}

game empty_ini; : >"$work/empty_ini/Gameexe.ini"
expect empty_ini "Gameexe.ini is empty"
game garbage_ini; head -c 3000 /dev/urandom | tr -d '#' >"$work/garbage_ini/Gameexe.ini"
expect garbage_ini "/garbage_ini/Gameexe.ini"
game missing_scene
expect missing_scene "TXT/SEEN.TXT does not hold scene 1"
game half_pack; head -c 40000 "$work/pack2.txt" >"$work/half_pack/TXT/SEEN.TXT"
expect half_pack "TXT/SEEN.TXT is damaged: its index is cut short"
game random_pack; head -c 90000 /dev/urandom >"$work/random_pack/TXT/SEEN.TXT"
expect random_pack "TXT/SEEN.TXT is damaged"
for f in empty_ini garbage_ini missing_scene half_pack random_pack; do
  grep -q "no scene can start" "$work/$f.err" || fail "$f: no word of the scene that cannot start"
done

# Lines of Gameexe.ini an author may get wrong, each added as line 4 of the usual file, and what
# the run says of it: the key, what it takes and what is written instead. A file the reader does
# not read to its end (kept: y) leaves the settings file as it was.
stops=", and the settings after this line are not read"
n=0
while IFS='|' read -r kept line said; do
  n=$((n + 1))
  game "ini$n"
  printf '%s\r\n' "$line" >>"$work/ini$n/Gameexe.ini"
  expect "ini$n" "/ini$n/Gameexe.ini:4: $said"
  left="/ini$n/SAVEDATA/MARROWLINE.sav is left as it was"
  if [ "$kept" = y ]; then
    grep -qF "$left" "$work/ini$n.err" || fail "ini$n: the settings file kept was not said"
  else
    ! grep -qF "$left" "$work/ini$n.err" || fail "ini$n: a file read to its end kept the settings"
  fi
done <<EOF
y|#WINDOW.000.MOJI_SIZE=big|#WINDOW.000.MOJI_SIZE takes a number, not big$stops
y|#SE.000=HORN|#SE.000 takes a text in quotes, not HORN$stops
y|#SYSCOM.000=Y:"Save"|#SYSCOM.000 takes N, U or G (hidden, shown or greyed), a colon and a text in quotes, not Y:"Save"$stops
y|#WINDOW.000.MOJI_CNT=24.3|#WINDOW.000.MOJI_CNT takes whole numbers, not 24.3$stops
y|#WAKU.064.000.NAME="W"|#WAKU.064: the number 64 is out of range (0 to 63)$stops
n|#CAPTION="湖のデモ"|the file is UTF-8 text (its first character beyond ASCII is on this line), not Shift-JIS
y|#CAPTION="テスト"|a quoted text here is not closed on its line: the file is UTF-8 text where it must be Shift-JIS
EOF
echo "broken_folder: ok"
