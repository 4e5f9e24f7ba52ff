#!/usr/bin/env bash
# kill -9 of the real program with three modified pages (one never saved, one of 100,000 lines,
# one in UTF-16 LE with its mark), typed into with real keys; the next start offers the three
# texts, Enter recovers them, "Salvar todos" writes them, and the files are compared byte for
# byte. Runs under run-under-x.sh. Usage: recovery-kill.sh TARVELO BUILD_DIR
set -u
exe=$1
build=$2
for tool in xdotool iconv cmp; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 0; }
done
root=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A throw-away installation and user folders, as the test support library lays them out.
mkdir -p "$root/prog/Source" "$root/prog/bin" "$root/home" "$root/data" "$root/config" \
  "$root/cache" "$root/files"
cp "$exe" "$root/prog/tarvelo"
cp "$build/Source/tii.rcc" "$root/prog/Source/"
: >"$root/prog/Source/primeira-execucao.ini" # a data folder in use: no welcome dialog
# A user who was offered the file types already: the welcome waits for a person otherwise.
mkdir -p "$root/config/Morvek Technology"
printf '[1.02]\nTipos%%20de%%20arquivo%%20oferecidos=true\n' >"$root/config/Morvek Technology/Tarvelo.ini"
for tool in "$build"/bin/*; do ln -s "$(readlink -f "$tool")" "$root/prog/bin/$(basename "$tool")"; done
ln -s "$(readlink -f "$build/units")" "$root/prog/units"
export HOME=$root/home XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config \
  XDG_CACHE_HOME=$root/cache LC_ALL=C.UTF-8
files=$root/files

big=$files/grande.pas
utf16=$files/acentos.pas
never=$files/Project1.tpr
{ printf 'program grande;\r\n'; seq 1 99998 | sed 's/.*/  x := x + &;\r/'; printf 'end.\r\n'; } >"$big"
[ "$(wc -l <"$big")" -eq 100000 ] || fail "the big file has $(wc -l <"$big") lines"
utf16Text='unit acentos;\r\n{ ação, ∑ }\r\ninterface\r\nimplementation\r\nend.\r\n'
{ printf '\xff\xfe'; printf "$utf16Text" | iconv -f UTF-8 -t UTF-16LE; } >"$utf16"
cp "$big" "$files/grande.orig"

# Polls `condition` (a command) until it holds or `seconds` pass.
waitFor() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}
windowNamed() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
noWindowNamed() { ! windowNamed "$1"; }
activate() { xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "$1" | head -1)"; }
typedRecords() { [ "$(grep -rlaF '{XYZ}' "$root/data/tarvelo/recuperacao" --include='*.rec' 2>/dev/null | wc -l)" -eq 3 ]; }
noRecords() { [ -z "$(find "$root/data/tarvelo/recuperacao" -name '*.rec' 2>/dev/null)" ]; }

openFile() {
  xdotool key ctrl+a
  waitFor 20 windowNamed '^Abrir' || fail "no open dialog"
  activate '^Abrir'
  xdotool type --delay 5 "$1"
  xdotool key Return
  waitFor 60 noWindowNamed '^Abrir' || fail "the open dialog stayed"
}

# First session: the blank page of the start-up, then the two files, each typed into at 1:1.
"$root/prog/tarvelo" >"$root/run1.log" 2>&1 &
pid=$!
waitFor 30 windowNamed '^Tarvelo$' || fail "no main window"
activate '^Tarvelo$'
xdotool type --delay 20 '{XYZ}'
openFile "$big"
xdotool type --delay 20 '{XYZ}'
openFile "$utf16"
xdotool type --delay 20 '{XYZ}'
waitFor 60 typedRecords || fail "the three recovery texts were not written"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=

# Second session: the dialog lists three texts; Enter recovers them.
"$root/prog/tarvelo" >"$root/run2.log" 2>&1 &
pid=$!
waitFor 30 windowNamed 'Recuperar textos não salvos' || fail "no recovery dialog"
activate 'Recuperar textos não salvos'
xdotool key Return
waitFor 30 noWindowNamed 'Recuperar textos não salvos' || fail "the dialog stayed"
activate '^Tarvelo$'
# No blank page is added: the three recovered pages are all there is.
# Arquivo > Salvar todos ("Fechar todos" shares its access letter, so t only selects it): the
# never-saved page asks for its name.
xdotool key alt+a
xdotool key t
xdotool key Return
waitFor 20 windowNamed '^Salvar como' || fail "no save dialog for the never-saved page"
activate '^Salvar como'
xdotool type --delay 5 "$never"
xdotool key Return
waitFor 30 noRecords || fail "recovery texts left after saving"

# Byte for byte: the typed text in front of what each file held. (A comment, so the never-saved
# page keeps its program header and a save does not add one.)
{ printf '{XYZ}'; cat "$files/grande.orig"; } | cmp - "$big" || fail "the 100,000-line page differs"
{ printf '\xff\xfe'; printf "{XYZ}$utf16Text" | iconv -f UTF-8 -t UTF-16LE; } | cmp - "$utf16" ||
  fail "the UTF-16 page differs"
[ "$(head -c 24 "$never")" = "$(printf '{XYZ}program Project1;\r\n')" ] ||
  fail "the never-saved page differs: $(head -c 40 "$never" | od -c | head -3)"
echo "PASS: three pages recovered after kill -9 and saved byte for byte"
