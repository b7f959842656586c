#!/bin/sh
# Installs the programs' component into a fresh prefix and checks what puts
# dirview on the desktop with the validators a distribution uses: the menu
# entry, the icons, the software-centre data, the manual pages and dirlist's
# shell completion, whose options must be those of `dirlist --help`.
#   check_desktop_files.sh BUILD_DIR VERSION
# Exits 77 (skipped) when a validator is missing, after every check it could make.
set -eu
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failed=0
missing=""

fail() {
  echo "FAIL: $*" >&2
  failed=1
}
have() {
  command -v "$1" >/dev/null 2>&1 || {
    missing="$missing $1"
    return 1
  }
}

cmake --install "$build" --prefix "$prefix" --component runtime >/dev/null
share=$prefix/share
desktop=$share/applications/dirview.desktop
metainfo=$share/metainfo/io.github.dirview.dirview.metainfo.xml
bash_completion=$share/bash-completion/completions/dirlist
zsh_completion=$share/zsh/vendor-completions/_dirlist
for f in "$prefix/bin/dirview" "$prefix/bin/dirlist" "$desktop" "$metainfo" \
  "$share/icons/hicolor/scalable/apps/dirview.svg" "$share/man/man1/dirview.1" \
  "$share/man/man1/dirlist.1" "$bash_completion" "$zsh_completion"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ "$failed" -eq 0 ] || exit 1

# The menu entry and the software-centre data, as the validators read them.
if have desktop-file-validate; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
fi
if have appstreamcli; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream")"
fi
grep -q "^Icon=dirview$" "$desktop" || fail "the menu entry names another icon"
grep -q "<launchable type=\"desktop-id\">dirview.desktop</launchable>" "$metainfo" ||
  fail "the software-centre data name another menu entry"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "the newest release in the metainfo is $newest, not $version"

# One picture in each usual size: a PNG of size x size pixels.
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/dirview.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  header=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
  [ "$header" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  dimensions=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' \n' ' ')
  expected=$(printf ' 0 0 %d %d 0 0 %d %d ' $((size / 256)) $((size % 256)) $((size / 256)) \
    $((size % 256)))
  [ "$dimensions" = "$expected" ] || fail "$png is not ${size}x${size}:$dimensions"
done

# The manual pages render without a warning, as distributions check them.
if have man; then
  for page in dirview dirlist; do
    file=$share/man/man1/$page.1
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" \
      >/dev/null 2>"$work/man" || fail "man $page.1 failed"
    [ ! -s "$work/man" ] || fail "man $page.1: $(cat "$work/man")"
    grep -q "^\.TH .*\"dirview $version\"" "$file" || fail "$page.1 is not of version $version"
  done
fi

# Every option of the help, and no other, in the manual page and both completions.
"$prefix/bin/dirlist" --help >"$work/help"
options() { grep -o -- '--[a-z][a-z]*' | sort -u; }
options <"$work/help" >"$work/options"
[ -s "$work/options" ] || fail "no options in dirlist --help"
sed 's/\\-/-/g' "$share/man/man1/dirlist.1" | options >"$work/man-options"
options <"$bash_completion" >"$work/bash-options"
options <"$zsh_completion" >"$work/zsh-options"
for other in man bash zsh; do
  if ! cmp -s "$work/options" "$work/$other-options"; then
    fail "the options in the $other file differ from dirlist --help (< help, > $other):
$(diff "$work/options" "$work/$other-options" || true)"
  fi
done

# The bash completion as bash runs it: options, the names of a list, folders.
if have bash; then
  mkdir -p "$work/folder/subfolder"
  cat >"$work/complete.bash" <<'SCRIPT'
. "$1"
cd "$2"
complete_line() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _dirlist
  printf '%s|' "${COMPREPLY[@]}"
  echo
}
complete_line dirlist --t
complete_line dirlist --type normal,hi
complete_line dirlist --header ''
complete_line dirlist --tree --h
complete_line dirlist sub
SCRIPT
  bash "$work/complete.bash" "$bash_completion" "$work/folder" >"$work/completed" 2>/dev/null
  printf '%s\n' '--type|--tsv|--totals|--tree|' 'normal,hidden|' 'size|type|datetime|attr|' \
    '--hidden|' 'subfolder|' >"$work/expected"
  cmp -s "$work/expected" "$work/completed" ||
    fail "bash completion (< expected, > completed):
$(diff "$work/expected" "$work/completed" || true)"
fi
if have zsh; then
  zsh -n "$zsh_completion" || fail "zsh cannot read $zsh_completion"
fi

[ "$failed" -eq 0 ] || exit 1
if [ -n "$missing" ]; then
  echo "skipped: the checks by$missing (./dev.sh test installs them)"
  exit 77
fi
echo "the desktop files are valid"
