#!/usr/bin/env bash
# Installs, idempotently, everything a fresh Debian machine needs to build and test the installer.
set -euo pipefail

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64
  cmake make wine64 xvfb xauth x11-utils fonts-wqy-microhei imagemagick python3 file
  python3-pil python3-numpy liblnk-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Wine runs as an unprivileged user when we are root: as root nothing stops a write, so
# read-only files and unwritable folders could not be tested.
if [ "$(id -u)" -eq 0 ] && ! id kestro-wine >/dev/null 2>&1; then
  useradd --system --create-home --home-dir /var/lib/kestro-wine --shell /usr/sbin/nologin kestro-wine
fi
