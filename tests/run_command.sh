#!/usr/bin/env bash
# The project's entry point, ./run: --help prints the usage on the output stream and exits 0
# without building or installing anything; an unknown command says so, with the usage, on the
# error stream and exits 2.
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "run_command: $*"; exit 1; }

for arg in --help -h help; do
  (cd "$work" && "$src/run" "$arg") >"$work/out" 2>"$work/err" || fail "$arg: exit $?"
  head -n 1 "$work/out" | grep -q '^usage: ./run' || fail "$arg: printed '$(head -n 2 "$work/out")'"
  grep -q 'set -euo' "$work/out" && fail "$arg: printed the script's own lines"
  [ ! -s "$work/err" ] || fail "$arg: said '$(cat "$work/err")' on the error stream"
done
"$src/run" no-such-command >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 2 ] || fail "an unknown command: exit $rc, not 2"
grep -q 'unknown command no-such-command' "$work/err" && grep -q '^usage: ./run' "$work/err" ||
  fail "an unknown command said '$(cat "$work/err")'"
echo "run_command: ok"
