#!/usr/bin/env bash
# What opening a large file and typing in it cost the real program: the peak resident memory
# after opening it, and the interface thread's CPU time per key typed at its end, keys sent by
# xdotool through the X server as a user's keys travel. Runs on a private Xvfb display with
# openbox, on a copy of the build's installation and a fresh HOME.
# Usage: bench/typing.sh [build dir] [lines of the file, 100000] [keys, 200]
# Several sizes in one go: bench/typing.sh build "10 100000"
# With PERF_DATA=file, perf records the interface thread while it types (the last size's run).
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
sizes="${2:-100000}"
keys="${3:-200}"
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "typing.sh needs $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program"
cp "$build/tarvelo" "$work/program/"
cp -r "$build/Source" "$work/program/"
cp -a "$build/bin" "$build/units" "$work/program/"
# A data folder in use: the first run's welcome dialog waits for a person.
: >"$work/program/Source/primeira-execucao.ini"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

# A Pascal unit of about 95 bytes a line, like the sources users open: code, comments, strings.
make_file() {
  awk -v n="$1" 'BEGIN {
    b[0] = "{ Rotina de cálculo do saldo: soma os depósitos do mês e desconta as tarifas cobradas. }"
    b[1] = "procedure Calcular(var Conta: TConta; const Valor: Double; Quantidade: Integer); overload;"
    b[2] = "var i, Total: Integer; Nome: string; Taxa: Double; { variáveis locais da rotina }"
    b[3] = "begin { início do corpo da rotina: nenhum valor negativo é aceito, nem quantidade zero }"
    b[4] = "  for i := 1 to Quantidade do Total := Total + i mod 3 + $FF and %1010; // acumula o total"
    b[5] = "  Nome := '\''Saldo do cliente: '\'' + Conta.Nome + #13#10 + '\''fim do cálculo do mês'\'';"
    b[6] = "  if Valor > 0.0 then Conta.Saldo := Conta.Saldo + Valor * 1.5e3 else Exit; (* só positivos *)"
    b[7] = "  while Total <> 0 do begin Total := Total div 2; writeln(Nome, Total, Taxa:8:2); end;"
    b[8] = "end; { fim de Calcular: o saldo da conta já foi atualizado e as tarifas descontadas }"
    for (i = 0; i < n; i++) print b[i % 9]
  }' >"$2"
}

# Main-thread CPU time in nanoseconds (the first field of schedstat).
cpu_ns() { cut -d' ' -f1 "/proc/$1/task/$1/schedstat"; }
# The whole process's CPU time in nanoseconds (threads that ended included), in 10 ms steps.
all_cpu_ns() { awk '{printf "%d", ($14 + $15) * 10000000}' "/proc/$1/stat"; }

# Waits until the main thread has used less than 5 ms of CPU over half a second.
settle() {
  local before after
  for _ in $(seq 240); do
    before=$(cpu_ns "$1"); sleep 0.5; after=$(cpu_ns "$1")
    [ $((after - before)) -lt 5000000 ] && return 0
  done
  echo "typing.sh: the program never settled" >&2
  return 1
}

printf '%8s %9s %11s %12s %14s %16s\n' lines bytes peak-MB at-rest-MB ui-ms/key all-threads-ms/key
for lines in $sizes; do
  file="$work/grande$lines.pas"
  make_file "$lines" "$file"
  rm -rf "$work/home" && mkdir -p "$work/home/.config/Morvek Technology"
  # A user who was offered the file types already: the welcome waits for a person otherwise.
  printf '[1.02]\nTipos%%20de%%20arquivo%%20oferecidos=true\n' \
    >"$work/home/.config/Morvek Technology/Tarvelo.ini"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    QT_QPA_PLATFORM=xcb "$work/program/tarvelo" "$file" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  settle "$pid"
  peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  rest_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")

  win=$(xdotool search --sync --onlyvisible --pid "$pid" --name 'Tarvelo' | head -n1)
  xdotool windowactivate --sync "$win"
  xdotool key --clearmodifiers ctrl+End
  settle "$pid"

  # What the idle program costs over the same time, taken off the typing figure.
  delay=40
  span=$(awk -v k="$keys" -v d="$delay" 'BEGIN {printf "%.2f", k * d / 1000}')
  idle0=$(cpu_ns "$pid"); sleep "$span"; idle1=$(cpu_ns "$pid")
  text=$(head -c "$keys" /dev/zero | tr '\0' 'a')
  ui0=$(cpu_ns "$pid"); all0=$(all_cpu_ns "$pid")
  if [ -n "${PERF_DATA:-}" ]; then
    perf record -q -F 499 --call-graph dwarf,32768 -t "$pid" -o "$PERF_DATA" >/dev/null 2>&1 &
    perfpid=$!
  fi
  xdotool type --delay "$delay" "$text"
  settle "$pid"
  if [ -n "${PERF_DATA:-}" ]; then
    kill -INT "$perfpid"
    wait "$perfpid" 2>/dev/null || true
  fi
  ui1=$(cpu_ns "$pid"); all1=$(all_cpu_ns "$pid")

  awk -v l="$lines" -v b="$(stat -c %s "$file")" -v p="$peak_kb" -v r="$rest_kb" \
      -v ui=$((ui1 - ui0)) -v all=$((all1 - all0)) -v idle=$((idle1 - idle0)) -v k="$keys" \
      'BEGIN {printf "%8d %9d %11.1f %12.1f %14.2f %16.2f\n", l, b, p / 1024, r / 1024,
              (ui - idle) / k / 1e6, (all - idle) / k / 1e6}'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
