#!/usr/bin/env bash
# The tree speaks of the system in its own terms: no source, test, script or document names the
# papers the system was written from or the steps of its making: their numbered sections and
# chapters, their own name for themselves, the temporary substitutes of an unfinished tree, or how
# far the work had come. Folders of third-party code (third_party/, vendor/) are left out. The
# words are put together from their syllables when the check runs, so that no file of the tree
# holds them, this one and the check of the guards, which plants them, included.
src=${1:-.}
cd "$src" || exit 1
files=$(git ls-files --cached --others --exclude-standard 2>/dev/null ||
  find . -type f -not -path './build*' -not -path './.git/*' | sed 's|^\./||')
files=$(printf '%s\n' "$files" | grep -vE "^(build[^/]*/|(.*/)?(third_party|vendor)/)|^$")

section=Par""t
chapter=pie""ce
numbered=sub""system
paper=spe""c
substitute=stand""-?ins?
made=buil""t
# Words of the kind, as they are written: the case counts where a plain word shares the letters
# (the parts of a picture, a piece of music).
exact="\b${section}s? ([0-9]|one|two|three|four|five|six|seven|eight|nine|ten)\b|\bthe ${section}s?\b"
exact+="|\b${section} [0-9]+(\.[0-9]+)*\b|\b${made^}:"
# Words of the kind in any case.
any="\b${chapter}s?[- ]?0*[0-9]+\b|\b${numbered}s? [0-9]+\b|\bthe ${paper}\b|\b${paper} says\b"
any+="|\b${paper}'s\b|\b${paper}ification\b|\b${substitute}\b|\b${made} so far\b"

hits=$(printf '%s\n' "$files" | xargs -d '\n' grep -nIE "$exact" -- 2>/dev/null
  printf '%s\n' "$files" | xargs -d '\n' grep -nIiE "$any" -- 2>/dev/null)
if [ -n "$hits" ]; then
  echo "words of how the system was written, not of the system (say it in the system's terms):"
  printf '%s\n' "$hits" | sort -u
  exit 1
fi
echo "words: clean ($(printf '%s\n' "$files" | wc -l) files)"
