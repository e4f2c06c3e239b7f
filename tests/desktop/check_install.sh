#!/usr/bin/env bash
# What `cmake --install` puts where a desktop looks for it.
#
# Usage: check_install.sh STEP BUILD_DIR STAGE_DIR SOURCE_DIR
#   install                             installs BUILD_DIR with prefix /usr under STAGE_DIR
#   files_are_in_their_standard_places  the program, the desktop entry, the icons, the
#                                       file types, the metadata, with the project's
#                                       version and names
#   desktop_entry_validates             desktop-file-validate accepts the entry
#   metainfo_validates                  appstreamcli accepts the metadata, offline
#   file_types_validate                 xmllint (with the MIME schema where one is
#                                       installed) and update-mime-database accept the
#                                       file types
#   file_types_are_recognised           with the MIME database updated, gio reports the
#                                       package's types for a join script and a checksum
#                                       file that tessaron-cli wrote, and not for others
#   manual_pages_render_without_warnings
#                                       man renders both installed pages with no warning
#   completion_completes_once_installed the installed bash completion passes its table
#   guide_is_where_the_program_looks    every page of the user's guide, in the folder
#                                       that the installed program opens for F1
# Exit status: 0 passed, 1 failed, 77 skipped (a validator or gio is not installed).
set -euo pipefail

readonly kSkip=77
[ $# -eq 4 ] || { echo "usage: $0 STEP BUILD_DIR STAGE_DIR SOURCE_DIR" >&2; exit 2; }
step=$1 build=$2 stage=$3 source=$4
root=$stage/usr

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# What the files must say: the project's version and names, which the build passes in the
# environment from the same CMake variables that fill in the installed files.
for datum in TESSARON_VERSION TESSARON_SUMMARY TESSARON_APP_TITLE TESSARON_DESKTOP_NAME \
             TESSARON_APP_ID TESSARON_RELEASE_DATE TESSARON_MIME_JOIN_SCRIPT \
             TESSARON_MIME_CHECKSUMS TESSARON_GUIDE_FROM_PROGRAM TESSARON_GUIDE_PAGES; do
  [ -n "${!datum:-}" ] || fail "$datum is not set"
done
app_id=$TESSARON_APP_ID
desktop_entry=$root/share/applications/$app_id.desktop
metainfo=$root/share/metainfo/$app_id.metainfo.xml
file_types=$root/share/mime/packages/$app_id.xml

# The value of KEY in the [Desktop Entry] group.
entry_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$1=//p}" "$desktop_entry"
}

expect_equal() {  # what, actual, expected
  [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}

case $step in
  install)
    rm -rf "$stage"
    DESTDIR=$stage cmake --install "$build" --prefix /usr
    ;;

  files_are_in_their_standard_places)
    [ -x "$root/bin/tessaron" ] || fail "no program at bin/tessaron"
    [ -f "$desktop_entry" ] || fail "no desktop entry at ${desktop_entry#"$stage"}"
    expect_equal "Name" "$(entry_value Name)" "$TESSARON_APP_TITLE"
    expect_equal "Comment" "$(entry_value Comment)" "$TESSARON_SUMMARY"
    # The file that a file manager opens with the program is its one argument.
    expect_equal "Exec" "$(entry_value Exec)" "$TESSARON_DESKTOP_NAME %f"
    expect_equal "Icon" "$(entry_value Icon)" "$app_id"
    expect_equal "Type" "$(entry_value Type)" "Application"
    expect_equal "Categories" "$(entry_value Categories)" "Utility;"
    # A file manager offers the program for its own file types.
    expect_equal "MimeType" "$(entry_value MimeType)" \
      "$TESSARON_MIME_JOIN_SCRIPT;$TESSARON_MIME_CHECKSUMS;"
    expect_equal "X-Tessaron-Version" "$(entry_value X-Tessaron-Version)" "$TESSARON_VERSION"
    exec_program=$(entry_value Exec)
    [ -x "$root/bin/${exec_program%% *}" ] || fail "Exec names no installed program"
    for size in 16 32; do
      icon=$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png
      cmp -s "$icon" "$source/src/frame/qt/resources/icon128-$size.png" ||
        fail "the ${size}x$size icon is missing or is not the program's own"
    done
    [ -f "$file_types" ] || fail "no file types at ${file_types#"$stage"}"
    for type in "$TESSARON_MIME_JOIN_SCRIPT" "$TESSARON_MIME_CHECKSUMS"; do
      grep -q "<mime-type type=\"$type\">" "$file_types" || fail "the file types lack $type"
    done
    [ -f "$metainfo" ] || fail "no AppStream metadata at ${metainfo#"$stage"}"
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metadata has another id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
      fail "the metadata does not launch the desktop entry"
    grep -q "<release version=\"$TESSARON_VERSION\" date=\"$TESSARON_RELEASE_DATE\"" \
      "$metainfo" || fail "the metadata's release is not the project's version"
    grep -q "<summary>$TESSARON_SUMMARY</summary>" "$metainfo" ||
      fail "the metadata's summary is not the project's description"
    grep -q "<description>" "$metainfo" || fail "the metadata has no description"
    echo "installed: bin/tessaron, ${desktop_entry#"$root/"}, two icons, ${file_types#"$root/"}, ${metainfo#"$root/"}"
    ;;

  desktop_entry_validates)
    if ! command -v desktop-file-validate >/dev/null; then
      echo "SKIP: desktop-file-validate is not installed (Debian package desktop-file-utils)"
      exit $kSkip
    fi
    desktop-file-validate "$desktop_entry"
    ;;

  metainfo_validates)
    if ! command -v appstreamcli >/dev/null; then
      echo "SKIP: appstreamcli is not installed (Debian package appstream)"
      exit $kSkip
    fi
    appstreamcli validate --no-net --explain "$metainfo"
    ;;

  file_types_validate)
    for tool in xmllint update-mime-database; do
      if ! command -v $tool >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
        exit $kSkip
      fi
    done
    # Debian ships no schema of the MIME database's files today; where one is installed,
    # it checks them too.
    schema=$(find /usr/share/xml /usr/share/mime -maxdepth 3 -name 'shared-mime-info*.xsd' \
               2>/dev/null | head -n 1)
    if [ -n "$schema" ]; then
      xmllint --noout --schema "$schema" "$file_types"
    else
      echo "no MIME schema installed: checking that the file is well-formed"
      xmllint --noout "$file_types"
    fi
    # update-mime-database reports an error in a type on standard error and still exits 0.
    database=$(mktemp -d)
    trap 'rm -rf "$database"' EXIT
    mkdir "$database/packages"
    cp "$file_types" "$database/packages/"
    report=$(XDG_DATA_DIRS=$(dirname "$database") update-mime-database "$database" 2>&1) ||
      fail "update-mime-database failed: $report"
    [ -z "$report" ] || fail "update-mime-database reports: $report"
    echo "the file types validate"
    ;;

  file_types_are_recognised)
    for tool in update-mime-database gio; do
      if ! command -v $tool >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
        exit $kSkip
      fi
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # The staged data folder's database, as the package's trigger updates it where the
    # package is installed; the system's types stay in view behind it.
    data=$work/share
    mkdir -p "$data/mime/packages"
    cp "$file_types" "$data/mime/packages/"
    XDG_DATA_DIRS=$data update-mime-database "$data/mime"
    export XDG_DATA_DIRS=$data:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
    export XDG_DATA_HOME=$work/home-data

    # A split's own files, with an ASCII name and with one that makes the script switch
    # the console to UTF-8; and files like them that Tessaron did not write.
    cd "$work"
    head -c 3000 /dev/zero >film.avi
    cp film.avi фильм.avi
    for name in film фильм; do
      "$root/bin/tessaron-cli" split "$name.avi" "$work/$name" --size 1000 --unit bytes \
        --checksums --quiet
    done
    printf '@ECHO OFF\r\nECHO Joining files...\r\nCOPY "a.aa" "a"\r\n' >other.bat
    printf 'ECHO Tessaron by Brevimoor\r\n' >echo.bat
    sha256sum film.avi >other.sha256
    type_of() {
      gio info --attributes=standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
    }
    while read -r file expected; do
      actual=$(type_of "$file")
      if [ "$expected" = "-" ]; then
        case $actual in
          "$TESSARON_MIME_JOIN_SCRIPT" | "$TESSARON_MIME_CHECKSUMS") fail "$file is taken for $actual" ;;
        esac
      else
        expect_equal "the type of $file" "$actual" "$expected"
      fi
      echo "$file: $actual"
    done <<TYPES
film.bat $TESSARON_MIME_JOIN_SCRIPT
фильм.bat $TESSARON_MIME_JOIN_SCRIPT
film.sha256 $TESSARON_MIME_CHECKSUMS
фильм.sha256 $TESSARON_MIME_CHECKSUMS
other.bat -
echo.bat -
other.sha256 -
film.aa -
TYPES
    ;;

  manual_pages_render_without_warnings)
    if ! command -v man >/dev/null; then
      echo "SKIP: man is not installed (Debian package man-db)"
      exit $kSkip
    fi
    for program in tessaron-cli "$TESSARON_DESKTOP_NAME"; do
      page=$root/share/man/man1/$program.1.gz
      [ -f "$page" ] || fail "no manual page ${page#"$stage"}"
      # As lintian renders a page: UTF-8, 80 columns, every warning of groff shown.
      warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
                 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
        fail "man could not render ${page#"$stage"}: $warnings"
      [ -z "$warnings" ] || fail "man warns about ${page#"$stage"}: $warnings"
      LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | grep -q "^NAME" ||
        fail "${page#"$stage"} renders without a NAME section"
    done
    echo "both manual pages render without warnings"
    ;;

  completion_completes_once_installed)
    completion=$root/share/bash-completion/completions/tessaron-cli
    [ -f "$completion" ] || fail "no bash completion at ${completion#"$stage"}"
    "$source/tests/cli/check_completion.sh" "$completion"
    ;;

  guide_is_where_the_program_looks)
    # The folder that the installed program opens: the relative path from its own folder,
    # then a folder named like the program.
    guide=$root/bin/$TESSARON_GUIDE_FROM_PROGRAM/$TESSARON_DESKTOP_NAME
    for page in $TESSARON_GUIDE_PAGES; do
      cmp -s "$guide/$page" "$source/doc/guide/$page" ||
        fail "the guide's $page is missing from ${guide#"$stage"} or is not the source's"
    done
    echo "guide: $TESSARON_GUIDE_PAGES"
    ;;

  *)
    echo "unknown step: $step" >&2
    exit 2
    ;;
esac
