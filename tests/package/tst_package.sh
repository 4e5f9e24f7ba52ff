#!/usr/bin/env bash
# The Debian package as a school gets it: made by CPack from this build, checked by lintian and
# the desktop's validators, laid out as the install rules say, then unpacked into a throw-away
# root and run in place by an ordinary user with the program folder read-only: the user nobody
# when the test runs as root, otherwise the user running it.
# Usage: tst_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- the package ---------------------------------------------------------------------------
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not make the package"
  exit 1
fi
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^project(Tarvelo VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
deb="$work/out/tarvelo_${version}_${arch}.deb"
[ -f "$deb" ] || { ls -l "$work/out"; echo "FAIL: no $deb"; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Its relations: the libraries found by dpkg-shlibdeps and the tools the program drives.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for need in fp-compiler fp-units-rtl binutils bubblewrap gdb libcurl4 qt6-qpa-plugins \
            libqt6widgets6 libqscintilla2-qt6-15 libc6; do
  grep -Eq "(^|, )${need}( |,|$)" <<<"$depends" || fail "Depends does not name $need"
done
grep -q "x-terminal-emulator" <<<"$recommends" || fail "Recommends names no terminal"

# --- layout ----------------------------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents"
# "type path[ -> target]" for every entry, owner and modes checked apart.
awk '{ t = substr($1, 1, 1); p = $6; for (i = 7; i <= NF; i++) p = p " " $i; print t " " p }' \
  "$work/contents" >"$work/layout"
expect() { grep -qxF -- "$1" "$work/layout" || fail "the package has no '$1'"; }
expect "- ./usr/bin/tarvelo"
expect "- ./usr/lib/tarvelo/tarvelo"
expect "- ./usr/lib/tarvelo/Source/tii.rcc"
expect "- ./usr/lib/tarvelo/Source/implantacao.ini"
expect "- ./usr/lib/tarvelo/guia/index.html"
expect "- ./usr/lib/tarvelo/exercicios/01-ola-mundo/enunciado.md"
expect "- ./usr/lib/tarvelo/exercicios/01-ola-mundo/exercicio.ini"
expect "- ./usr/lib/tarvelo/exercicios/34-arquivo-soma/1.entrada"
expect "l ./usr/lib/tarvelo/bin/as -> $(sed -n 's/^TARVELO_AS:FILEPATH=//p' "$build/CMakeCache.txt")"
expect "l ./usr/lib/tarvelo/bin/ld -> $(sed -n 's/^TARVELO_LD:FILEPATH=//p' "$build/CMakeCache.txt")"
compiler=$(sed -n 's/^TARVELO_NATIVE_COMPILER:INTERNAL=//p' "$build/CMakeCache.txt")
expect "l ./usr/lib/tarvelo/bin/$compiler -> $(sed -n 's/^TARVELO_NATIVE_COMPILER_PATH:INTERNAL=//p' "$build/CMakeCache.txt")"
grep -Eq '^l \./usr/lib/tarvelo/units -> /.*/units$' "$work/layout" ||
  fail "the package has no units link to the host's unit folder"
expect "- ./usr/share/applications/tarvelo.desktop"
for size in 16 32 48; do expect "- ./usr/share/icons/hicolor/${size}x${size}/apps/tarvelo.png"; done
expect "- ./usr/share/icons/hicolor/48x48/mimetypes/tarvelo-application-x-tarvelo-project.png"
expect "- ./usr/share/icons/hicolor/48x48/mimetypes/tarvelo-application-x-tarvelo-unit.png"
expect "- ./usr/share/mime/packages/tarvelo.xml"
expect "- ./usr/share/metainfo/br.com.morvek.tarvelo.metainfo.xml"
expect "- ./usr/share/man/man1/tarvelo.1.gz"
expect "- ./usr/share/doc/tarvelo/copyright"
expect "- ./usr/share/doc/tarvelo/changelog.gz"
# Every picture the guide shows travels with it.
for img in $(grep -o 'src="[^"]*"' "$src/resources/guia/index.html" | sed 's/src="\(.*\)"/\1/'); do
  expect "- ./usr/lib/tarvelo/guia/$img"
done
# Everything under /usr, owned by root, nothing writable by others.
grep -v -E '^[dl-] \./(usr/.*)?$' "$work/layout" && fail "entries outside /usr"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$work/contents" ||
  fail "entries not owned by root"
awk 'substr($1, 1, 1) != "l" && substr($1, 9, 1) == "w" { print; bad = 1 } END { exit bad }' \
  "$work/contents" || fail "entries writable by every user"

# --- validators --------------------------------------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
out=$(desktop-file-validate "$root/usr/share/applications/tarvelo.desktop" 2>&1) ||
  fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
if ! out=$(appstreamcli validate --no-net "$root/usr/share/metainfo/br.com.morvek.tarvelo.metainfo.xml" 2>&1); then
  fail "appstreamcli validate: $out"
fi
echo "$out"
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || {
  cat "$work/lintian"
  fail "lintian reports errors"
}
echo "lintian:"
cat "$work/lintian"

# --- run in place, as an ordinary user, with the program folder read-only ----------------------
chmod -R a-w "$root/usr/lib/tarvelo"
home="$work/home"
pupil="$work/aluno"
mkdir -p "$home" "$pupil"
cat >"$pupil/certo.pas" <<'PAS'
program certo;
begin
  writeln('Olá, Tarvelo');
end.
PAS
cat >"$pupil/errado.pas" <<'PAS'
program errado;
var
  n: integer;
begin
  n := 1
  writeln(n);
end.
PAS
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$home" "$pupil"
  as_user=(runuser -u nobody --)
fi
as_pupil() {
  "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$root/usr/bin/tarvelo" "$@"
}
before=$(find "$root" -printf '%p %s %T@\n' | sort | md5sum)

set +e
as_pupil --version >"$work/version.out" 2>&1
code=$?
set -e
[ "$code" -eq 0 ] && grep -qx "tarvelo $version" "$work/version.out" ||
  fail "--version from the unpacked package: code $code, $(cat "$work/version.out")"

set +e
as_pupil --compilar "$pupil/certo.pas" >"$work/certo.out" 2>&1
code=$?
set -e
echo "--compilar certo.pas: code $code"
cat "$work/certo.out"
[ "$code" -eq 0 ] || fail "a correct program did not compile (code $code)"
if [ -x "$pupil/certo" ]; then
  [ "$("${as_user[@]}" "$pupil/certo")" = "Olá, Tarvelo" ] || fail "the built program says something else"
else
  fail "no program built beside certo.pas"
fi

set +e
as_pupil --compilar "$pupil/errado.pas" >"$work/errado.out" 2>&1
code=$?
set -e
echo "--compilar errado.pas: code $code"
cat "$work/errado.out"
[ "$code" -eq 1 ] || fail "a faulty program gave code $code instead of 1"
grep -q "errado.pas(6" "$work/errado.out" || fail "the error is not placed on line 6"
grep -qi "erro" "$work/errado.out" || fail "the error is not told in Portuguese"
[ ! -e "$pupil/errado" ] || fail "a faulty program left a program behind"

# The user's data went to the user's folder; the program folder is as it was unpacked.
[ -d "$home/.local/share/tarvelo/Source" ] || fail "no data folder in the user's home"
after=$(find "$root" -printf '%p %s %T@\n' | sort | md5sum)
[ "$before" = "$after" ] || fail "the unpacked tree changed while it ran"

# The libraries the program needs are all on the system, none only in the build tree.
if ldd "$root/usr/lib/tarvelo/tarvelo" | grep -F "not found"; then
  fail "libraries missing for the unpacked program"
fi
if ldd "$root/usr/lib/tarvelo/tarvelo" | grep -F "$build"; then
  fail "the unpacked program loads libraries from the build tree"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checks passed"
