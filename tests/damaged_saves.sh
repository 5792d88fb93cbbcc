#!/usr/bin/env bash
# Damaged save slots as a player meets them: the demo game played headless saves into two slots,
# then one file is cut short, the other's snapshot is replaced by bytes that unpack to no saved
# game, and a third gets a nonsense month. The right-click menu lists the cut slot as damaged
# and greyed for loading and the third without a time; choosing the other slot is refused with
# the game's box and a line naming the file on the host, and the game goes on.
set -u
src=$1 build=$2
prog=$build/marrowline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "damaged_saves: $*"; exit 1; }

bash "$src/demo/build.sh" "$build" "$work/game" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "demo build"; }
# The demo's own play saves into the first slot; a second save follows it.
sed -e 's/^1040 popup 11000.*/1040 popup 10001/' -e '/^1040 answer yes/d' "$src/demo/input.txt" |
  awk '$1 <= 1100' >"$work/save.txt"
timeout 120 "$prog" --headless --frames 1100 --input "$work/save.txt" "$work/game" </dev/null \
  >/dev/null 2>&1 || fail "the saving run"
saves=$work/game/SAVEDATA
[ -s "$saves/save000.sav" ] && [ -s "$saves/save001.sav" ] || fail "the demo saved no two slots"
cp "$saves/save001.sav" "$saves/save002.sav"
size=$(stat -c %s "$saves/save000.sav")
head -c $((size - 50)) "$saves/save000.sav" >"$work/cut" && mv "$work/cut" "$saves/save000.sav"
size=$(stat -c %s "$saves/save001.sav")
{ head -c 296 "$saves/save001.sav"; head -c $((size - 296)) /dev/zero | tr '\0' '\377'; } >"$work/junk"
mv "$work/junk" "$saves/save001.sav"
printf 'M\0' | dd of="$saves/save002.sav" bs=1 seek=10 conv=notrunc status=none  # month 77

# The menu opened and dismissed, then the load of slot 1 chosen and confirmed.
sed -e 's/^1000 popup 10000.*/1000 popup 0/' -e 's/^1040 popup 11000.*/1040 popup 11001/' \
  "$src/demo/input.txt" | awk '$1 <= 1300' >"$work/load.txt"
timeout 120 "$prog" --headless --frames 1300 --input "$work/load.txt" --popup-log "$work/popups.txt" \
  "$work/game" </dev/null >/dev/null 2>"$work/err"
rc=$?
[ $rc -eq 0 ] || { cat "$work/err"; fail "the loading run: exit $rc"; }
grep -q '^    item 11000[a-z ]*greyed: .*（破損）' "$work/popups.txt" || fail "the cut slot is not listed as damaged: $(grep 1100 "$work/popups.txt" | head -n 4)"
grep -q '^    item 10000\( checked\)\{0,1\}: .*（破損）' "$work/popups.txt" || fail "the cut slot cannot be saved over"
grep -q '^    item 11002[a-z ]*: --/--(--:--) ' "$work/popups.txt" || fail "the nonsense month is shown"
real=$(cd "$saves" && pwd -P)
grep -qF "$real/save001.sav is damaged: its saved game does not unpack whole, or holds values out of range; it is not loaded, and the game goes on" \
  "$work/err" || fail "the refused load named no file: $(cat "$work/err")"
grep -q 'message box "ロード": ロードに失敗しました。データが異常です。' "$work/err" || fail "no box said the load failed"
echo "damaged_saves: ok"
