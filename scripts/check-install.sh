#!/usr/bin/env bash
# Installs a build (default build/) into a temporary DESTDIR under the prefix /usr and checks
# the tree as a desktop and a shell would see it: every file present, the desktop entry and the
# AppStream metainfo valid, the man pages render without warnings, the bash completion loads and
# completes. Needs desktop-file-utils, appstream, man-db and bash-completion.
# Usage: scripts/check-install.sh [build-dir]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$source_dir/build}")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
    echo "check-install: $*" >&2
    failures=$((failures + 1))
}

DESTDIR="$root" cmake --install "$build" --prefix /usr > /dev/null
usr=$root/usr
id=org.vellsoft.VellComm

for program in vellcomm vellcomm-cli vell-instrument; do
    [[ -x $usr/bin/$program ]] || fail "bin/$program missing or not executable"
done
expected=(
    share/applications/$id.desktop
    share/mime/packages/$id.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/icons/hicolor/48x48/apps/$id.png
    share/icons/hicolor/256x256/apps/$id.png
    share/metainfo/$id.metainfo.xml
    share/man/man1/vellcomm.1.gz
    share/man/man1/vellcomm-cli.1.gz
    share/man/man1/vell-instrument.1.gz
    share/bash-completion/completions/vellcomm-cli
    share/vellcomm/translations/COM_LANGUAGE.zh_CN.ini
    share/vellcomm/code-table.txt
    share/doc/vellcomm/copyright
    share/doc/vellcomm/changelog.gz
    share/doc/vellcomm/README.Debian
)
for file in "${expected[@]}"; do
    [[ -s $usr/$file ]] || fail "$file missing or empty"
done
for size in 48 256; do
    file "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
        fail "the ${size}x$size icon is not a $size px PNG"
done

# The menu entry starts a program that is installed and names an icon that is.
desktop=$usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $usr/bin/$exec_program ]] || fail "Exec=$exec_program is not an installed program"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
# Files handed over by a file manager, and the raw download type it is offered for.
grep -q '^Exec=vellcomm %F$' "$desktop" || fail "the desktop entry does not take files (%F)"
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$usr/share/mime/packages/$id.xml")
grep -qx "MimeType=$mime_type;" "$desktop" || fail "the desktop entry does not declare $mime_type"
update-mime-database "$usr/share/mime" > /dev/null 2>&1 &&
    [[ -s $usr/share/mime/${mime_type}.xml ]] || fail "update-mime-database rejects $id.xml"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" > /dev/null ||
    fail "appstreamcli rejects the metainfo"
"$usr/bin/vellcomm-cli" --version | grep -q "$(sed -n 's/.*release version="\([^"]*\)".*/\1/p' \
    "$usr/share/metainfo/$id.metainfo.xml")" || fail "metainfo release differs from the program's"

for page in vellcomm vellcomm-cli vell-instrument; do
    man_file=$usr/share/man/man1/$page.1.gz
    warnings=$(MANWIDTH=80 man --warnings -l "$man_file" 2>&1 > /dev/null || echo "man failed")
    [[ -z $warnings ]] || fail "man $page: $warnings"
    MANWIDTH=80 man -l "$man_file" 2> /dev/null | grep -q "^NAME" || fail "man $page has no NAME"
done

# The completion loads through bash-completion and completes commands, layouts and devices.
completion=$(bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    complete -p vellcomm-cli > /dev/null || { echo "not registered"; exit 0; }
    try() {
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        _vellcomm_cli vellcomm-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        echo "$* => ${COMPREPLY[*]}"
    }
    try vellcomm-cli te
    try vellcomm-cli export --layout ""
    try vellcomm-cli import --layout ""
    try vellcomm-cli export --separator t
    try vellcomm-cli report ""
    try vellcomm-cli download --ti
    try vellcomm-cli test-port --device /dev/nu
    try vellcomm-cli test-port --device /dev/tty
' bash "$usr/share/bash-completion/completions/vellcomm-cli" 2>&1)
expect_completion() {
    grep -qxF -- "$1" <<< "$completion" || fail "completion: wanted '$1', got: $completion"
}
expect_completion "vellcomm-cli te => test-port"
expect_completion "vellcomm-cli export --layout  => 1 2 3 4 5 6 dxf-cad geojson landxml csv gpkg shp kml"
expect_completion "vellcomm-cli import --layout  => 1 2 3 4 5"
expect_completion "vellcomm-cli export --separator t => tab"
expect_completion "vellcomm-cli report  => da angle"
expect_completion "vellcomm-cli download --ti => --timeout"
expect_completion "vellcomm-cli test-port --device /dev/nu => /dev/null"
# Each device once, though both the serial list and the file names hold it.
ttys=$(sed -n 's|^vellcomm-cli test-port --device /dev/tty => ||p' <<< "$completion" | tr ' ' '\n')
[[ -z $(sort <<< "$ttys" | uniq -d) ]] || fail "completion lists a device twice: $ttys"

if ((failures)); then
    echo "check-install: $failures problem(s) in the installed tree" >&2
    exit 1
fi
echo "check-install: installed tree OK (${#expected[@]} files, 3 programs)"
