#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a package would ship: the places of
# the files, the desktop entry, AppStream metadata, manual pages and bash completion pass their
# validators, and the installed orvane-cli finds its data in share/orvane/ and keeps the user's
# settings in the XDG folders.
# Usage: test_installed_layout.sh BUILD_DIR SOURCE_DIR APP_ID VERSION HARDENED(ON|OFF)
set -euo pipefail
build=$1 source=$2 id=$3 version=$4 hardened=${5:-OFF}
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/orvane bin/orvane-cli \
         share/orvane/utils/FictionBook.xsd share/orvane/utils/genres.list share/orvane/utils/txt.xsl \
         share/orvane/help/1000.html \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/man/man1/orvane.1.gz share/man/man1/orvane-cli.1.gz \
         share/bash-completion/completions/orvane-cli \
         share/doc/orvane/copyright share/doc/orvane/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/share/orvane/utils/.keep" ] || fail "share/orvane/utils/.keep installed"
echo "ok   files in place"

# The licence: its full text at the top of the source, named in the metadata and in Debian's
# machine-readable copyright file; the changes as a changelog; one version in three parts
# everywhere; no address that does not exist.
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the text of the GPL 3"
fi
head -n 1 "$prefix/share/doc/orvane/copyright" \
  | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$prefix/share/doc/orvane/copyright" || fail "copyright names another licence"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$prefix/share/metainfo/$id.metainfo.xml" \
  || fail "metadata without the project's licence"
zcat "$prefix/share/doc/orvane/changelog.gz" | grep -q "$version" || fail "changelog does not name version $version"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version $version is not in three parts"
[ "$("$prefix/bin/orvane-cli" --version)" = "orvane-cli $version" ] || fail "orvane-cli --version"
[ "$(env -i DISPLAY= WAYLAND_DISPLAY= "$prefix/bin/orvane" --version)" = "orvane $version" ] || fail "orvane --version"
env -i "$prefix/bin/orvane" --help | grep -q '^Usage: orvane ' || fail "orvane --help"
made_up=$(grep -rIl 'example\.\(org\|com\|net\)' "$prefix/share" | grep -v "/man/" || true)
[ -z "$made_up" ] || fail "made-up addresses in: $made_up"
echo "ok   licence, changelog, version, no made-up addresses"

# The hardening of Debian's packages, where the build has it on.
if [ "$hardened" = ON ]; then
  for program in orvane orvane-cli; do
    elf=$prefix/bin/$program
    # Read whole before grep: under pipefail, grep -q leaving early fails readelf with SIGPIPE.
    header=$(readelf -h "$elf"); segments=$(readelf -lW "$elf"); dynamic=$(readelf -dW "$elf")
    symbols=$(readelf --dyn-syms -W "$elf")
    grep -q <<<"$header" 'Type:[[:space:]]*DYN' || fail "$program is no position-independent executable"
    grep -q <<<"$segments" GNU_RELRO || fail "$program without RELRO"
    grep -Eq <<<"$dynamic" 'BIND_NOW|FLAGS_1.*NOW' || fail "$program not bound at start (-z now)"
    grep -q <<<"$symbols" __stack_chk_fail || fail "$program without stack protector"
    grep -q <<<"$symbols" '__[a-z]*_chk' || fail "$program without fortified calls"
  done
  echo "ok   hardened executables"
fi

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "desktop entry names another icon"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null \
  || fail "AppStream metadata: $(appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml")"
newest=$(grep -o '<release version="[^"]*"' "$prefix/share/metainfo/$id.metainfo.xml" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "newest release in the metadata is $newest, the program is $version"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
  "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "icon is not well-formed SVG"
echo "ok   desktop entry, AppStream metadata and icon"

for page in orvane orvane-cli; do
  warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -z -K utf8 2>&1)
  [ -z "$warnings" ] || fail "manual page $page: $warnings"
  zcat "$prefix/share/man/man1/$page.1.gz" | grep -q "\"Orvane $version\"" || fail "manual page $page: version"
done
echo "ok   manual pages"

# The completion offers the verbs, a verb's options and the formats of convert.
complete_words() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _orvane_cli orvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
    _ "$prefix/share/bash-completion/completions/orvane-cli" "$@"
}
# Verbs first; the options only when asked for.
expect_completion() {
  local want=$1; shift
  [ "$(complete_words "$@")" = "$want" ] || fail "completion of '$*': $(complete_words "$@")"
}
expect_completion "convert extract info journal list names pack run undo validate " orvane-cli ''
expect_completion "--config --help --version " orvane-cli -
expect_completion "--config --dry-run --help --jobs --journal-dir --null --recursive --report " orvane-cli run --
expect_completion "--config --help --null --recursive " orvane-cli list --
expect_completion "- --config --help --null --recursive -0 -r " orvane-cli list -
expect_completion "epub html rtf txt " orvane-cli convert --to ''
expect_completion "- " orvane-cli run --report -
echo "ok   bash completion"

# The installed command line: the schema from share/orvane/, the settings of the user's own
# (transliterated names tell that it read them), nothing written beside the program.
home=$scratch/home
mkdir -p "$home/.config/orvane"
printf '[AUTO]\nTranslitName=1\n' > "$home/.config/orvane/config.ini"
book=$scratch/book.fb2
cat > "$book" <<'BOOK'
<?xml version="1.0" encoding="UTF-8"?>
<FictionBook xmlns="http://www.gribuser.ru/xml/fictionbook/2.0"><description><title-info>
<genre>prose_classic</genre><author><first-name>Лев</first-name><last-name>Толстой</last-name></author>
<book-title>Война и мир</book-title><lang>ru</lang></title-info></description>
<body><section><p>Текст</p></section></body></FictionBook>
BOOK
status=0
HOME=$home XDG_CONFIG_HOME= XDG_DATA_HOME= "$prefix/bin/orvane-cli" validate "$book" >/dev/null 2>&1 || status=$?
[ $status -eq 1 ] || fail "installed orvane-cli did not validate against the installed schema (status $status)"
names=$(HOME=$home XDG_CONFIG_HOME= "$prefix/bin/orvane-cli" names "$book")
[ "$names" = "$book"$'\t''Tolstoj Lev - Vojna i mir.fb2'$'\t''Т\Толстой Лев' ] || fail "names: $names"
[ -z "$(ls -A "$prefix/bin" | grep -v '^orvane')" ] || fail "files written beside the installed program"
echo "ok   installed orvane-cli"
echo "1 passed, 0 failed"
