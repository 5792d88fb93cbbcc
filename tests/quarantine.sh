#!/usr/bin/env bash
# Game code reaches the host only through platform/*.h: no host library or POSIX header may be
# included outside platform/ (tests, tools, benchmarks and fuzz targets, above the house, may use
# what they need). Every other folder of sources is game code, a new one too.
src=${1:-.}
cd "$src" || exit 1
above=" platform tests tools bench fuzz build "
folders=()
for d in */; do
  d=${d%/}
  [[ $above == *" $d "* || $d == build-* ]] && continue
  [ -n "$(find "$d" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ] && folders+=("$d")
done
pat='^\s*#\s*include\s*<(gtk/|gdk/|glib|cairo|SDL|ft2build|freetype/|fontconfig/|iconv\.h|mpg123\.h|libav|libsw|png\.h|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|sys/|dlfcn\.h|signal\.h|termios\.h|poll\.h|windows\.h)'
hits=$(grep -rnE "$pat" "${folders[@]}" main.cpp --include='*.cpp' --include='*.h' 2>/dev/null)
if [ -n "$hits" ]; then
  echo "host headers included outside platform/:"
  echo "$hits"
  exit 1
fi
echo "quarantine: clean (${folders[*]} main.cpp)"
