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
echo "broken_folder: ok"
