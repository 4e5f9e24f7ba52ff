#!/usr/bin/env bash
# Start-up time of the whole program, from launch until the main window is ready (splash done,
# installation checked, first page open), on a copy of the build's installation and a fresh HOME.
# Usage: bench/startup.sh [build dir] [runs] [file to open]   (uses xvfb-run when there is no DISPLAY)
# Runs after the first find the settings file that the first one wrote.
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
runs="${2:-10}"
file="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/home"
cp "$build/tarvelo" "$work/program/"
cp -r "$build/Source" "$work/program/"
cp -a "$build/bin" "$build/units" "$work/program/"
# A data folder in use: the first run's welcome dialog waits for a person.
: >"$work/program/Source/primeira-execucao.ini"
# A user who was offered the file types already: the welcome waits for a person otherwise.
mkdir -p "$work/home/.config/Morvek Technology"
printf '[1.02]\nTipos%%20de%%20arquivo%%20oferecidos=true\n' >"$work/home/.config/Morvek Technology/Tarvelo.ini"

run_once() {
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    TARVELO_QUIT_WHEN_READY=1 "$work/program/tarvelo" ${file:+"$file"} 2>&1 | sed -n 's/.*ready after \([0-9]*\) ms.*/\1/p'
}
export -f run_once
export work file

measure() {
  for i in $(seq "$runs"); do
    start=$(date +%s%N)
    inside=$(run_once)
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 )) $inside"
  done
}

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  results=$(xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f measure run_once); runs=$runs work=$work build=$build file=$file measure")
else
  results=$(measure)
fi
echo "run  whole-process-ms  launch-to-ready-ms"
echo "$results" | nl -w3 -s'  '
echo "$results" | awk '{w+=$1; r+=$2; if (NR==1 || $1<mw) mw=$1; if (NR==1 || $2<mr) mr=$2}
  END {printf "mean: whole %.0f ms, ready %.0f ms; best: whole %d ms, ready %d ms (%d runs)\n", w/NR, r/NR, mw, mr, NR}'
