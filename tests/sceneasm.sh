#!/usr/bin/env bash
# The scene assembler's command line: what it refuses says so in one line on the error stream
# and exits 1 without writing: a folder as the source, an output it cannot write, two sources of
# one scene in a pack, and a fault in a source (FILE:N:, or FILE:N:C: at a character). A good pack is written; --help prints
# the usage.
set -u
src=$1 build=$2
asm=$build/sceneasm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "sceneasm: $*"; exit 1; }

printf '.scene 5\nset A[0] = 1\n' >"$work/five.sasm"
printf '.scene 5\nset A[0] = 2\n' >"$work/five_again.sasm"
printf '.scene 6\nset A[0] = 3\n' >"$work/six.sasm"
mkdir "$work/folder"

# refused OUT EXPECTED-TEXT ARGS...: exit 1, one line holding the text, OUT not written.
refused() {
  local out=$1 text=$2; shift 2
  "$asm" "$@" 2>"$work/err"
  local rc=$?
  [ $rc -eq 1 ] || fail "$*: exit $rc"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q -- "$text" "$work/err" ||
    fail "$*: said '$(cat "$work/err")', not '$text'"
  [ ! -e "$out" ] || fail "$*: wrote $out"
}
refused "$work/a.txt" "$work/folder is a folder" -o "$work/a.txt" "$work/folder"
refused "$work/b.txt" "$work/none.sasm does not exist" -o "$work/b.txt" "$work/none.sasm"
refused "$work/no/such/c.txt" "cannot write $work/no/such/c.txt (No such file or directory)" -o "$work/no/such/c.txt" "$work/five.sasm"
refused "$work/pack.txt" "scene 5 is given by $work/five.sasm already" \
  --pack "$work/pack.txt" "$work/five.sasm" "$work/six.sasm" "$work/five_again.sasm"

# A fault in a source is named as FILE:N: with what was expected.
printf '.scene 7\nset A[0] = 1\ncmd 1 300 0 0\n' >"$work/wide.sasm"
refused "$work/d.txt" "^$work/wide.sasm:3: cmd's MODULE takes a number from 0 to 255, not 300$" \
  -o "$work/d.txt" "$work/wide.sasm"
# A source saved in Shift-JIS, and a character that Shift-JIS lacks: FILE:N:C: names the place.
printf '.scene 7\n  text "\x82\xb1\x82\xf1"\n' >"$work/sjis.sasm"
refused "$work/e.txt" "^$work/sjis.sasm:2:9: the source is not UTF-8 (the byte 0x82 here): save it as UTF-8$" \
  -o "$work/e.txt" "$work/sjis.sasm"
printf '.scene 7\ntext "ok \xf0\x9f\x98\x80"\n' >"$work/emoji.sasm"
refused "$work/f.txt" "^$work/emoji.sasm:2:10: \"$(printf '\xf0\x9f\x98\x80')\" (U+1F600) has no Shift-JIS form$" \
  -o "$work/f.txt" "$work/emoji.sasm"
# A lead byte that would take the closing quote as its second, at the column of its escape.
printf '.scene 7\nquoted "a\\x81"\n' >"$work/lead.sasm"
refused "$work/g.txt" "^$work/lead.sasm:2:10: the Shift-JIS lead byte 0x81 ends the text: its second byte is missing$" \
  -o "$work/g.txt" "$work/lead.sasm"
printf '\xef\xbb\xbf.scene 8\nset A[0] = 1\n' >"$work/marked.sasm"
"$asm" -o "$work/marked.txt" "$work/marked.sasm" || fail "a source with a byte-order mark was refused"

# --help: the usage on the output stream, exit 0, nothing written.
"$asm" --help >"$work/help" 2>"$work/err" || fail "--help: exit $?"
grep -q "^usage: sceneasm" "$work/help" && [ ! -s "$work/err" ] || fail "--help: no usage on stdout"

"$asm" --pack "$work/pack.txt" "$work/five.sasm" "$work/six.sasm" || fail "a good pack was refused"
[ "$(stat -c %s "$work/pack.txt")" -gt 80000 ] || fail "the pack holds no scene"
echo "sceneasm: ok"
