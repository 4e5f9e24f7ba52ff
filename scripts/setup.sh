#!/usr/bin/env bash
# Installs the Debian packages Tarvelo needs (when missing) and builds it incrementally in build/.
# Sourced by run-ide.sh and run-tests.sh.
set -euo pipefail

TARVELO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TARVELO_BUILD="${TARVELO_BUILD:-$TARVELO_ROOT/build}"

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libqscintilla2-qt6-dev
  libcurl4-openssl-dev libbenchmark-dev
  fp-compiler fp-units-rtl binutils bubblewrap util-linux gdb
  fonts-liberation
  python3-pyftpdlib python3-pyte poppler-utils xvfb xauth openbox xdotool x11-utils
  xterm
  xdg-utils shared-mime-info libglib2.0-bin
  dpkg-dev file lintian appstream desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando pacotes: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$TARVELO_BUILD/build.ninja" ]; then
  cmake -S "$TARVELO_ROOT" -B "$TARVELO_BUILD" -G Ninja
fi
cmake --build "$TARVELO_BUILD" -j "$(nproc)"
