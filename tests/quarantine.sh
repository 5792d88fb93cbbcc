#!/usr/bin/env bash
# Game code reaches the host only through platform/*.h: no host library or POSIX header may be
# included outside platform/ (tests, tools and benchmarks may use what they need).
src=${1:-.}
cd "$src" || exit 1
pat='^\s*#\s*include\s*<(gtk/|gdk/|glib|cairo|SDL|ft2build|freetype/|fontconfig/|iconv\.h|mpg123\.h|libav|libsw|png\.h|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|sys/|dlfcn\.h|signal\.h|termios\.h|poll\.h|windows\.h)'
hits=$(grep -rnE "$pat" core script blit effect graphics message sound debug resources main.cpp 2>/dev/null)
if [ -n "$hits" ]; then
  echo "host headers included outside platform/:"
  echo "$hits"
  exit 1
fi
echo "quarantine: clean"
