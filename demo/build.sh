#!/usr/bin/env bash
# Builds the demo game folder from the sources in demo/ with the project's own tools:
#   demo/build.sh TOOLS GAMEDIR
# TOOLS is the build folder that holds demogen and sceneasm. GAMEDIR gets Gameexe.ini, the
# pictures in G00/, the animation in ANM/ and the tune in BGM/ (drawn and written by demogen),
# and the scene pack TXT/SEEN.TXT (assembled from demo/scenes/*.sasm). A SAVEDATA folder already
# there is kept, so the saves of an earlier play survive a rebuild.
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)
tools=$1 game=$2
for tool in demogen sceneasm; do
  [ -x "$tools/$tool" ] || { echo "demo: $tools/$tool is not built" >&2; exit 1; }
done
mkdir -p "$game"
rm -rf "$game/G00" "$game/ANM" "$game/BGM" "$game/TXT"
mkdir -p "$game/TXT"
cp "$src/Gameexe.ini" "$game/Gameexe.ini"
"$tools/demogen" "$game"
"$tools/sceneasm" --pack "$game/TXT/SEEN.TXT" "$src"/scenes/*.sasm
