#!/usr/bin/env bash
# Installs what the browser build and its test need, on top of install-deps.sh: Debian's
# emscripten, Debian's chromium, the tools to fetch and unpack Debian's library sources, and
# the source lines apt needs for `apt-get source`. A second run costs a few dpkg queries.
set -euo pipefail
packages=(
  emscripten dpkg-dev tcl8.6 chromium xz-utils python3-fonttools
)
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# `apt-get source` needs deb-src lines for the suites apt already reads packages from.
update=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  src=/etc/apt/sources.list.d/deadtown-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # Same archives as the binary packages, sources only.
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$src" > /dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/deadtown-src.list > /dev/null
  fi
  echo "added deb-src lines for apt-get source"
  update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ $update -eq 1 ]; then
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
