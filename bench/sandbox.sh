#!/usr/bin/env bash
# What the grader's sandbox costs: a class of 30 submissions tested on 5 cases each
# (`tarvelo --testar`, every compile and every run in a bubblewrap box of its own) against the
# same class with --sem-isolamento (the older confinement), timed by farm-bench pair by pair.
# Run as the superuser, both commands run as "nobody" (the superuser may not go without the box).
# Usage: bench/sandbox.sh [build dir] [runs] [tasks]
#        KEEP=1 bench/sandbox.sh ...   keeps the folder and prints the two commands
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
runs="${2:-5}"
tasks="${3:-2}"
work="$(mktemp -d)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/program" "$work/home" "$work/tmp" "$work/turma" "$work/casos"
cp "$build/tarvelo" "$work/program/"
cp -r "$build/Source" "$work/program/"
cp -a "$build/bin" "$build/units" "$work/program/"

# Honest programs of a usual size: most right, some wrong, one with a runtime error on a case.
for i in $(seq -w 1 30); do
  op='+'
  [ $((10#$i % 7)) -eq 0 ] && op='-'
  cat >"$work/turma/aluno_$i.pas" <<PAS
program aluno_$i;
var
  a, b, c: integer;
  i: integer;
  total: longint;
begin
  readln(a, b);
  total := 0;
  for i := 1 to 1000 do
    total := total + (a $op b) mod 7;
  c := (a $op b) div b;
  writeln('soma: ', a $op b);
  writeln('total: ', total, ' ', c);
end.
PAS
done
for k in 1 2 3 4 5; do
  a=$((k * 3))
  b=$((k - 1))
  printf '%s %s\n' "$a" "$b" >"$work/casos/caso_$k.entrada"
  if [ "$b" -ne 0 ]; then
    printf 'soma: %s\ntotal: %s %s\n' $((a + b)) $(((a + b) % 7 * 1000)) $(((a + b) / b)) \
      >"$work/casos/caso_$k.saida"
  else
    printf 'soma: %s\n' $((a + b)) >"$work/casos/caso_$k.saida"
  fi
done

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$work"
  as_user=(runuser -u nobody --)
fi
run=(env HOME="$work/home" TMPDIR="$work/tmp" "$work/program/tarvelo" --testar "$work/turma"
  --casos "$work/casos" --tarefas "$tasks")
a="${as_user[*]} ${run[*]}"
b="${as_user[*]} ${run[*]} --sem-isolamento"
if [ -n "${KEEP:-}" ]; then
  printf 'A (sandbox):    %s\nB (no sandbox): %s\n' "$a" "$b"
  exit 0
fi
# Both must give the same verdicts before their times mean anything.
"${as_user[@]}" "${run[@]}" >/dev/null || true
cp "$work/turma/relatorio.csv" "$work/boxed.csv"
"${as_user[@]}" "${run[@]}" --sem-isolamento >/dev/null || true
if ! cmp -s "$work/boxed.csv" "$work/turma/relatorio.csv"; then
  echo "the two modes gave different reports:" >&2
  diff "$work/boxed.csv" "$work/turma/relatorio.csv" >&2 || true
  exit 1
fi
farm-bench -n "$runs" --timeout 900 --vs "$b" -- $a
