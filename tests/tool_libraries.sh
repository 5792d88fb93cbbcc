#!/usr/bin/env bash
# The tools (tools/*.cpp) start where the desktop is not installed (a build server, a packager who
# ships them apart): none needs a desktop, sound or media library, none holds the platform's
# desktop front end, sound device, mixer, CD or optical-drive code, and none keeps the headless
# log of message boxes or any other object of static memory by the hundred kilobytes.
set -u
src=$1 build=$2
fail=0

# Shared libraries of the desktop (GTK and what it stands on, X11), of sound and of media.
host_libs='^lib(gtk|gdk|X11|xcb|SDL2|asound|pulse|mpg123|avformat|avcodec|avutil|swscale|swresample|freetype|fontconfig|pango|cairo|atk|harfbuzz|gio|gobject|glib)'
# Functions of the hosts: the desktop backend, the headless sound device, the mixer, the sound
# and CD entries and the optical drive.
host_code='^(Dt[A-Z][A-Za-z]*|HlSound[A-Za-z]*|Mix[A-Z][A-Za-z]*|CdAudio[A-Za-z]*|Optical[A-Z][A-Za-z]*|PlatSound[A-Za-z]*|PlatCd[A-Za-z]*|PlatMountOpticalDiscs|PlatInstallHosts)(\(|$)'
static_max=65536  # bytes of one object of initialised or zeroed static memory

for source in "$src"/tools/*.cpp; do
  tool=$(basename "$source" .cpp)
  bin=$build/$tool
  if [ ! -x "$bin" ]; then
    echo "tool_libraries: $tool not built in $build"
    fail=1
    continue
  fi
  needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  bad=$(printf '%s\n' "$needed" | grep -E "$host_libs")
  if [ -n "$bad" ]; then
    echo "tool_libraries: $tool needs" $bad
    fail=1
  fi
  code=$(nm -C --defined-only "$bin" | awk '$2 ~ /^[Tt]$/ { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' |
    grep -E "$host_code" | sed 's/(.*//' | sort -u)
  if [ -n "$code" ]; then
    echo "tool_libraries: $tool holds host code:" $code
    fail=1
  fi
  # The largest object of initialised or zeroed static memory.
  read -r _ size _ name < <(nm -C -S --size-sort "$bin" | awk '$3 ~ /^[bBdD]$/' | tail -n 1)
  size=$((16#${size:-0}))
  if [ "$size" -gt $static_max ]; then
    echo "tool_libraries: $tool holds $size bytes of static memory in $name (at most $static_max)"
    fail=1
  fi
  echo "$tool: $(printf '%s\n' "$needed" | tr '\n' ' ')(largest static object $size bytes)"
done
exit $fail
