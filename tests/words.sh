#!/usr/bin/env bash
# The tree speaks of the system in its own terms: no source, test, script or document names the
# papers the system was written from or the steps it was built in (their parts and pieces by
# number, their numbered subsystems, "the specification", stand-ins for what was not there yet,
# what is "built so far"). Folders of third-party code (third_party/, vendor/) are left out, and
# so are this file, which names the words, and the check of the guards, which plants them.
src=${1:-.}
cd "$src" || exit 1
own='tests/(words|guards)\.sh'
files=$(git ls-files --cached --others --exclude-standard 2>/dev/null ||
  find . -type f -not -path './build*' -not -path './.git/*' | sed 's|^\./||')
files=$(printf '%s\n' "$files" | grep -vE "^(build[^/]*/|(.*/)?(third_party|vendor)/)|^$own\$")

# Words of the kind, as they are written: the case counts where a plain word shares the letters
# (the parts of a picture, a piece of music).
exact='\bParts? ([0-9]|one|two|three|four|five|six|seven|eight|nine|ten)\b|\bthe Parts?\b|\bPart [0-9]+(\.[0-9]+)*\b|\bBuilt:'
# Words of the kind in any case.
any='\bpieces?[- ]?0*[0-9]+\b|\bsubsystems? [0-9]+\b|\bthe spec\b|\bspec says\b|\bspec'"'"'s\b|\bspecification\b|\bstand-?ins?\b|\bbuilt so far\b'

hits=$(printf '%s\n' "$files" | xargs -d '\n' grep -nIE "$exact" -- 2>/dev/null
  printf '%s\n' "$files" | xargs -d '\n' grep -nIiE "$any" -- 2>/dev/null)
if [ -n "$hits" ]; then
  echo "words of how the system was written, not of the system (say it in the system's terms):"
  printf '%s\n' "$hits" | sort -u
  exit 1
fi
echo "words: clean ($(printf '%s\n' "$files" | wc -l) files)"
