#!/usr/bin/env bash
# The floors of the house (docs/architecture.md): a file includes only rooms its floor may reach.
# The rule is by folder: the first folder of a file's path is its room, the first folder of an
# included path the room it reaches. main.cpp, tests, tools, benchmarks and fuzz targets stand
# above the house and may include anything; nothing in the house includes them. Every folder of
# sources is a room or above the house, so a new folder needs its floor here.
src=${1:-.}
cd "$src" || exit 1

# The rooms each room may include besides itself.
declare -A reach=(
  [platform]=""
  [resources]="platform"
  [core]="platform resources"
  [blit]="platform core"
  [effect]="platform core blit"
  # The game's shared state: the saved block and its records, the process stack, the run state,
  # the current command and its argument lists, the variables, the names, the bounded code reader
  # and the expressions.
  [state]="platform resources core blit effect"
  # The interpreter runs the scenes over every subsystem and asks the debug tools and the program's
  # life through its hooks (script/hooks.h).
  [script]="platform resources core blit effect state graphics message sound"
  # The graphics layer asks the message windows and the debug tools through its hooks
  # (graphics/hooks.h).
  [graphics]="platform resources core blit effect state sound"
  # The message windows ask the interpreter for its save slots and scenes through their hooks
  # (message/hooks.h).
  [message]="platform resources core blit effect state graphics sound"
  # Sound asks the rooms above it through its hooks (sound/hooks.h).
  [sound]="platform resources core blit effect state"
  [debug]="platform resources core blit effect state script graphics message sound"
  [life]="platform resources core blit effect state script graphics message sound debug"
)

above=" tests tools bench fuzz build "

status=0
for d in */; do
  d=${d%/}
  [[ -v reach[$d] || $above == *" $d "* || $d == build-* ]] && continue
  if [ -n "$(find "$d" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
    echo "$d/ holds sources but is no room of the house: give it its floor"
    status=1
  fi
done

while IFS=: read -r file _ line; do
  room=${file%%/*}
  target=$(sed -E 's/^\s*#\s*include\s*"([^"]+)".*/\1/' <<<"$line")
  [[ $target == */* ]] || continue
  to=${target%%/*}
  [[ $to == "$room" ]] && continue
  if [[ ! -v reach[$to] ]]; then
    # Above the house (tests, tools, benchmarks, fuzz targets) or no folder of it.
    echo "$file includes $target: the house does not include $to/"
    status=1
    continue
  fi
  [[ " ${reach[$room]} " == *" $to "* ]] && continue
  echo "$file includes $target: the $room room may not reach $to"
  status=1
done < <(grep -rnE '^\s*#\s*include\s*"' "${!reach[@]}" --include='*.cpp' --include='*.h' 2>/dev/null)

[ $status = 0 ] && echo "floors: clean"
exit $status
