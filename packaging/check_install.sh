#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a user gets from it: every file in
# its place, the menu entries and AppStream descriptions accepted by their validators and
# pointing at files that are installed, the manual pages rendered without a warning, and the
# installed programs packing and unpacking files from wherever they are started.
# Usage: packaging/check_install.sh BUILD_DIR [--no-path-check]
# --no-path-check skips the search for the build folder's path in the programs: sanitizer
# builds name every source file, the generated ones too, in their reports.
set -euo pipefail
build=$(cd "$1" && pwd)
path_check=1
[ "${2:-}" = --no-path-check ] && path_check=0
root=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

ids=(org.example.zqpack.rle org.example.zqpack.huffman)
expected=(
  bin/rle bin/huffman
  share/man/man1/rle.1.gz share/man/man1/huffman.1.gz
  share/man/ru/man1/rle.1.gz share/man/ru/man1/huffman.1.gz
  share/doc/zqpack/copyright share/doc/zqpack/changelog.Debian.gz
)
for id in "${ids[@]}"; do
  expected+=(share/applications/$id.desktop share/metainfo/$id.metainfo.xml
             share/icons/hicolor/scalable/apps/$id.svg)
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# Nothing else: a stray file would land on every pupil's machine.
while IFS= read -r file; do
  printf '%s\n' "${expected[@]}" | grep -qxF "$file" || fail "installed but not expected: $file"
done < <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)

desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
# --strict: any remark short of a pedantic one fails. validate-tree checks each file and that
# the desktop file it launches is installed beside it.
appstreamcli validate --no-net --strict "$prefix"/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net --strict "$prefix" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate-tree"; }

# Each entry names what is installed: the program it starts, its icon, its desktop file.
for id in "${ids[@]}"; do
  desktop=$prefix/share/applications/$id.desktop
  metainfo=$prefix/share/metainfo/$id.metainfo.xml
  program=${id##*.}
  [ "$(sed -n 's/^Exec=//p' "$desktop")" = "$program" ] || fail "$id.desktop: Exec is not plain '$program'"
  [ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "$id.desktop: Icon is not '$id'"
  grep -q '^Categories=.*Education;' "$desktop" || fail "$id.desktop: not in the Education category"
  grep -q "^Name\[ru\]=" "$desktop" && grep -q "^Comment\[ru\]=" "$desktop" ||
    fail "$id.desktop: no Russian name or comment"
  grep -q "<id>$id</id>" "$metainfo" || fail "$id.metainfo.xml: id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "$id.metainfo.xml: launchable is not $id.desktop"
  grep -q "<binary>$program</binary>" "$metainfo" || fail "$id.metainfo.xml: does not provide $program"
  grep -q '<summary xml:lang="ru">' "$metainfo" || fail "$id.metainfo.xml: no Russian summary"
done
# The installed icon is the picture the window shows, byte for byte.
cmp -s "$prefix/share/icons/hicolor/scalable/apps/org.example.zqpack.rle.svg" "$root/rle/ui/icons/rle.svg" ||
  fail "rle's installed icon differs from its window icon"
cmp -s "$prefix/share/icons/hicolor/scalable/apps/org.example.zqpack.huffman.svg" "$root/huffman/ui/icons/huffman.svg" ||
  fail "huffman's installed icon differs from its window icon"

for page in "$prefix"/share/man/man1/*.1.gz "$prefix"/share/man/ru/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man -l $page"
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
done

if [ "$path_check" -eq 1 ]; then
  for program in rle huffman; do
    if grep -qF "$build" "$prefix/bin/$program"; then
      fail "bin/$program holds the build folder's path $build"
    fi
  done
fi

# The installed programs at work, started from an unrelated folder with a bare PATH: a file
# of every byte value, runs and text goes through each coder and comes back unchanged.
data=$work/data
mkdir -p "$data"
{
  for i in $(seq 0 255); do printf "\\$(printf '%03o' "$i")"; done
  printf 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABBBBBBBBBBBBBBBBBBBBBBBBBBBBCD%.0s' $(seq 1 40)
  head -c 20000 "$root/README.md"
} >"$data/sample.bin"
# Only the sanitizers' options pass: under them the programs must report as the other tests do.
sanitizer_options=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -z "${!name:-}" ] || sanitizer_options+=("$name=${!name}")
done
run() { (cd "$data" && env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 "${sanitizer_options[@]}" "$@") >>"$work/run.log" 2>&1; }

run "$prefix/bin/rle" pack sample.bin -o sample.rle || fail "rle pack"
run "$prefix/bin/rle" unpack sample.rle -o sample.rle.out || fail "rle unpack"
cmp -s "$data/sample.bin" "$data/sample.rle.out" || fail "rle: the unpacked file differs"
for method in huffman shannon-fano lzw; do
  run "$prefix/bin/huffman" compress --method "$method" sample.bin -o "sample.$method" || fail "huffman compress --method $method"
  run "$prefix/bin/huffman" decompress "sample.$method" -o "sample.$method.out" || fail "huffman decompress ($method)"
  cmp -s "$data/sample.bin" "$data/sample.$method.out" || fail "huffman ($method): the decompressed file differs"
done
run "$prefix/bin/huffman" analyse sample.bin || fail "huffman analyse"
run "$prefix/bin/rle" --version || fail "rle --version"
run "$prefix/bin/huffman" --version || fail "huffman --version"

if [ "$failures" -gt 0 ]; then
  echo "The programs' output:" >&2
  cat "$work/run.log" >&2
  exit 1
fi
echo "Installed into a temporary prefix: every file in place and valid, both programs work."
