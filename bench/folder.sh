#!/usr/bin/env bash
# The folder mode on 40 copies of a small program (`tarvelo --compilar PASTA`, two tasks unless
# told otherwise) against 40 bare compiler calls one after another, each into its own folder, and
# against 40 calls with the switches the fresh settings give (what the folder mode runs).
# Both are whole commands timed from outside: wall time per run, then the median of each.
# Usage: bench/folder.sh [build dir] [runs] [tasks]
#        KEEP=1 bench/folder.sh ...   prints the two commands and keeps the folder, to time
#                                     them with another tool
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
runs="${2:-5}"
tasks="${3:-2}"
work="$(mktemp -d)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/home" "$work/turma"
cp "$build/tarvelo" "$work/program/"
cp -r "$build/Source" "$work/program/"
cp -a "$build/bin" "$build/units" "$work/program/"

for i in $(seq -w 1 40); do
  cat >"$work/turma/aluno_$i.pas" <<PAS
program aluno_$i;
var
  notas: array[1..5] of real;
  i: integer;
  soma, media: real;
begin
  soma := 0;
  for i := 1 to 5 do
  begin
    readln(notas[i]);
    soma := soma + notas[i];
  end;
  media := soma / 5;
  if media >= 6 then
    writeln('Aprovado com média ', media:0:2)
  else
    writeln('Reprovado com média ', media:0:2);
end.
PAS
done

# The bare calls: the compiler alone, one file after another, each with its own output folder.
cat >"$work/bare.sh" <<'SH'
#!/bin/sh
dir="$(dirname "$0")"
for f in "$dir"/turma/*.pas; do
  out="$dir/bare/$(basename "$f" .pas)"
  mkdir -p "$out"
  "$dir/program/bin/ppcx64" -FE"$out" -FU"$out" "$f" >/dev/null || exit 1
done
SH
chmod +x "$work/bare.sh"
# The same with the fresh settings' switches, as the folder mode passes them.
cat >"$work/same.sh" <<'SH'
#!/bin/sh
dir="$(dirname "$0")"
u="$dir/program/units"
for f in "$dir"/turma/*.pas; do
  n="$(basename "$f" .pas)"
  out="$dir/same/$n"
  mkdir -p "$out"
  "$dir/program/bin/ppcx64" "$f" -S2 -o"$n" -Fu"$dir/turma" -Fu"$u" -Fu"$u/api" -Fu"$u/fcl" \
    -Fu"$u/paszlib" -Fu"$u/rtl" -vw -vh -Rintel -O1 -FE"$out" -FU"$out" >/dev/null || exit 1
done
SH
chmod +x "$work/same.sh"
cat >"$work/folder.sh" <<SH
#!/bin/sh
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  exec "$work/program/tarvelo" --compilar "$work/turma" --tarefas $tasks >/dev/null
SH
chmod +x "$work/folder.sh"

if [ -n "${KEEP:-}" ]; then
  echo "folder mode: $work/folder.sh"
  echo "bare calls:  $work/bare.sh"
  echo "same switches: $work/same.sh"
  exit 0
fi

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
time_ms() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
"$work/folder.sh" && "$work/bare.sh" && "$work/same.sh" # warm-up: caches, the settings file
folder=() bare=() same=()
for _ in $(seq "$runs"); do
  folder+=("$(time_ms "$work/folder.sh")")
  bare+=("$(time_ms "$work/bare.sh")")
  same+=("$(time_ms "$work/same.sh")")
done
echo "40 files, $runs runs, $tasks tasks, $(nproc) processors"
echo "folder mode (tarvelo --compilar PASTA): median $(printf '%s\n' "${folder[@]}" | median) ms  (${folder[*]})"
echo "40 bare compiler calls:                 median $(printf '%s\n' "${bare[@]}" | median) ms  (${bare[*]})"
echo "40 calls with the settings' switches:   median $(printf '%s\n' "${same[@]}" | median) ms  (${same[*]})"
