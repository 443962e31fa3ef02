#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a desktop expects to find there.
# usage: check_install.sh BUILD_DIR SCRATCH_PREFIX
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check_install: $*" >&2; exit 1; }
for f in bin/quillmap bin/quillmap-cli; do [ -x "$prefix/$f" ] || fail "$f is missing"; done
for f in share/quillmap/toolbar/program.png share/quillmap/toolbar/0.png share/quillmap/toolbar/COPYING \
         share/quillmap/leaflet/leaflet.js share/quillmap/leaflet/leaflet.markercluster.js \
         share/icons/hicolor/48x48/apps/quillmap.png share/man/man1/quillmap-cli.1 \
         share/applications/quillmap.desktop share/mime/packages/quillmap.xml; do
  [ -s "$prefix/$f" ] || fail "$f is missing"
done

# desktop-file-validate prints hints and exits 0 for a valid file; errors and warnings count.
out=$(desktop-file-validate "$prefix/share/applications/quillmap.desktop") || fail "desktop entry: $out"
if grep -qE 'error|warning' <<<"$out"; then fail "desktop entry: $out"; fi

# The MIME package compiles and claims .ov2.
XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime" 2>&1 | { ! grep -q .; } || fail "update-mime-database complained"
grep -q 'application/x-tomtom-ov2:\*\.ov2' "$prefix/share/mime/globs2" || fail ".ov2 is not declared"
# Every type the entry opens is one the MIME database knows.
for type in $(sed -n 's/^MimeType=//p' "$prefix/share/applications/quillmap.desktop" | tr ';' ' '); do
  grep -q "^$type\$" "$prefix/share/mime/types" || [ -e "/usr/share/mime/$type.xml" ] || fail "unknown type $type"
done

"$prefix/bin/quillmap-cli" batch --help | grep -q '^usage: quillmap-cli batch' || fail "installed quillmap-cli --help"
man -l "$prefix/share/man/man1/quillmap-cli.1" >/dev/null 2>&1 || fail "man page does not format"
echo "install layout ok"
