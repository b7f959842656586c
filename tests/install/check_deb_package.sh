#!/bin/sh
# Makes the Debian package with cpack and checks it: named as apt expects,
# the dependencies that dpkg-shlibdeps found for the programs, and the
# programs with their place on the desktop, without the development files.
#   check_deb_package.sh BUILD_DIR VERSION
# Exits 77 (skipped) where the Debian tools are missing.
set -eu
build=$1
version=$2
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: no $tool (./dev.sh test installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
set -- "$work"/dirview_"$version"_*.deb
[ -f "$1" ] || {
  echo "FAIL: no dirview_${version}_<arch>.deb in: $(ls "$work")" >&2
  exit 1
}
deb=$1

[ "$(dpkg-deb -f "$deb" Package)" = dirview ] || fail "the package is not named dirview"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  echo ", $depends," | grep -q ", $needed[ ,]" || fail "Depends lacks $needed: $depends"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/files"
for file in ./usr/bin/dirview ./usr/bin/dirlist ./usr/share/applications/dirview.desktop \
  ./usr/share/icons/hicolor/scalable/apps/dirview.svg ./usr/share/icons/hicolor/48x48/apps/dirview.png \
  ./usr/share/metainfo/io.github.dirview.dirview.metainfo.xml ./usr/share/man/man1/dirlist.1 \
  ./usr/share/man/man1/dirview.1 ./usr/share/bash-completion/completions/dirlist \
  ./usr/lib/dirview/libdirview-filetypes.so; do
  grep -qx "$file" "$work/files" || fail "not in the package: $file"
done
if grep -q '^\./usr/include/\|^\./usr/lib/.*\.a$' "$work/files"; then
  fail "development files in the package: $(grep '^\./usr/include/\|\.a$' "$work/files" | head -n 3)"
fi

[ "$failed" -eq 0 ] || exit 1
echo "$(basename "$deb"): Depends: $depends"
