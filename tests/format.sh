#!/usr/bin/env bash
# Every C++ file of the tree is in the house style that .clang-format states.
src=${1:-.}
cd "$src" || exit 1
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h' | grep -v '^./build')
off=$(printf '%s\n' $files | xargs clang-format --style=file --dry-run 2>&1 | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u)
if [ -n "$off" ]; then
  echo "not in the house style (clang-format -i --style=file FILE mends it):"
  echo "$off"
  exit 1
fi
echo "format: clean"
