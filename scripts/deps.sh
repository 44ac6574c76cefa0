#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail
# rapidjson-dev and nlohmann-json3-dev are only for the JSON benchmark's comparison.
need=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
      libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core zlib1g-dev libssl-dev
      libepoxy-dev libegl-dev libgl1-mesa-dri  # OpenGL through libepoxy; EGL on Mesa for offscreen tests
      libcurl4-openssl-dev libsqlite3-dev
      libsdl2-mixer-dev       # the sound card, through SDL2_mixer
      libcpp-httplib-dev      # cpp-httplib only serves loopback HTTP in the tests
      xvfb xauth              # a scripted run in a window on a virtual screen (a test)
      rapidjson-dev nlohmann-json3-dev)  # benchmark comparisons only
# Playing also opens links (the feedback mail) through xdg-open.
[ "${1:-}" = "play" ] && need+=(xdg-utils)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
