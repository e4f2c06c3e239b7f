#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes of a build.
#
# Usage: check_package.sh STEP BUILD_DIR PACKAGE_DIR SOURCE_DIR
#   package                      makes the package of BUILD_DIR in PACKAGE_DIR
#   holds_both_programs_and_the_desktop_files
#                                its files, their owners and modes, and the packaged
#                                command-line program runs
#   holds_the_manual_pages_the_completion_and_the_guide
#                                both manual pages compressed as Debian wants them, the
#                                bash completion, and every page of the user's guide, as
#                                the build wrote them
#   declares_its_control_fields  name, version, architecture, maintainer, section,
#                                summary, and the run-time libraries as dependencies
#   apt_would_install_it         apt-get, simulating `apt-get install ./PACKAGE.deb`,
#                                finds every dependency and would install it
#   lintian_reports_no_error_or_warning
#                                lintian finds no error and no warning in it
# The expected version and names come in the environment (see CMakeLists.txt).
# Exit status: 0 passed, 1 failed, 77 skipped (lintian is not installed).
set -euo pipefail

readonly kSkip=77
[ $# -eq 4 ] || { echo "usage: $0 STEP BUILD_DIR PACKAGE_DIR SOURCE_DIR" >&2; exit 2; }
step=$1 build=$2 out=$3 source=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for datum in TESSARON_VERSION TESSARON_SUMMARY TESSARON_DESKTOP_NAME TESSARON_APP_ID \
             TESSARON_GUIDE_DIR TESSARON_GUIDE_PAGES; do
  [ -n "${!datum:-}" ] || fail "$datum is not set"
done

# The one package that the package step made.
the_package() {
  local found=("$out"/*.deb)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "not one package in $out: ${found[*]}"
  echo "${found[0]}"
}

expect_equal() {  # what, actual, expected
  [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}

case $step in
  package)
    rm -rf "$out"
    mkdir -p "$out"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
    ;;

  holds_both_programs_and_the_desktop_files)
    deb=$(the_package)
    listing=$(dpkg-deb --contents "$deb")
    # mode owner path, for each entry
    entries=$(awk '{ print $1, $2, $6 }' <<<"$listing")
    id=$TESSARON_APP_ID
    for program in "$TESSARON_DESKTOP_NAME" tessaron-cli; do
      grep -qx -- "-rwxr-xr-x root/root ./usr/bin/$program" <<<"$entries" ||
        fail "no program usr/bin/$program, mode 0755, owned by root"
    done
    for file in "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
                "share/mime/packages/$id.xml" \
                "share/icons/hicolor/16x16/apps/$id.png" "share/icons/hicolor/32x32/apps/$id.png" \
                "share/doc/$TESSARON_DESKTOP_NAME/copyright" \
                "share/doc/$TESSARON_DESKTOP_NAME/changelog.gz"; do
      grep -qx -- "-rw-r--r-- root/root ./usr/$file" <<<"$entries" ||
        fail "no file usr/$file, mode 0644, owned by root"
    done
    outside=$(awk '$3 !~ /^\.\/usr\// && $3 != "./usr/"' <<<"$entries")
    [ -z "$outside" ] || fail "entries outside /usr: $outside"
    not_root=$(awk '$2 != "root/root"' <<<"$entries")
    [ -z "$not_root" ] || fail "entries not owned by root: $not_root"

    # The packaged command-line program, unpacked, starts and knows its version.
    unpacked=$out/unpacked
    rm -rf "$unpacked"
    dpkg-deb --extract "$deb" "$unpacked"
    expect_equal "the packaged tessaron-cli --version" \
      "$("$unpacked/usr/bin/tessaron-cli" --version)" "tessaron-cli $TESSARON_VERSION"
    for file in "$unpacked/usr/share/applications/$id.desktop" \
                "$unpacked/usr/share/metainfo/$id.metainfo.xml" \
                "$unpacked/usr/share/mime/packages/$id.xml"; do
      cmp -s "$file" "$build/src/app/$(basename "$file")" ||
        fail "${file#"$unpacked"} is not the one the build wrote"
    done
    echo "packaged: both programs, the desktop entry, two icons, the file types, the metadata, copyright, changelog"
    ;;

  holds_the_manual_pages_the_completion_and_the_guide)
    deb=$(the_package)
    entries=$(dpkg-deb --contents "$deb" | awk '{ print $1, $2, $6 }')
    files=(share/man/man1/tessaron-cli.1.gz "share/man/man1/$TESSARON_DESKTOP_NAME.1.gz"
           share/bash-completion/completions/tessaron-cli)
    for page in $TESSARON_GUIDE_PAGES; do files+=("$TESSARON_GUIDE_DIR/$page"); done
    for file in "${files[@]}"; do
      grep -qx -- "-rw-r--r-- root/root ./usr/$file" <<<"$entries" ||
        fail "no file usr/$file, mode 0644, owned by root"
    done
    unpacked=$out/unpacked-pages
    rm -rf "$unpacked"
    dpkg-deb --extract "$deb" "$unpacked"
    for program in tessaron-cli "$TESSARON_DESKTOP_NAME"; do
      page=$unpacked/usr/share/man/man1/$program.1.gz
      # Compressed with gzip's best level and no name or time stamp in its header.
      [ "$(od -An -tx1 -j3 -N6 "$page" | tr -d ' ')" = 000000000002 ] ||
        fail "${page#"$unpacked"} is not compressed by gzip -9 -n"
      cmp -s <(gzip -dc "$page") "$build/doc/$program.1" ||
        fail "${page#"$unpacked"} is not the page the build wrote"
    done
    cmp -s "$unpacked/usr/share/bash-completion/completions/tessaron-cli" \
      "$build/src/cli/tessaron-cli.bash-completion" ||
      fail "the packaged completion is not the one the build wrote"
    for page in $TESSARON_GUIDE_PAGES; do
      cmp -s "$unpacked/usr/$TESSARON_GUIDE_DIR/$page" "$source/doc/guide/$page" ||
        fail "the packaged guide's $page is not the source's"
    done
    echo "packaged: two manual pages, the completion, the guide ($TESSARON_GUIDE_PAGES)"
    ;;

  declares_its_control_fields)
    deb=$(the_package)
    field() { dpkg-deb --field "$deb" "$1"; }
    expect_equal "Package" "$(field Package)" "$TESSARON_DESKTOP_NAME"
    expect_equal "Version" "$(field Version)" "$TESSARON_VERSION"
    expect_equal "Architecture" "$(field Architecture)" "$(dpkg --print-architecture)"
    expect_equal "Section" "$(field Section)" "utils"
    expect_equal "summary" "$(field Description | head -n 1)" "$TESSARON_SUMMARY"
    [[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
      fail "Maintainer '$(field Maintainer)' is not NAME <ADDRESS>"
    depends=$(field Depends)
    for library in libc6 libstdc++6 libssl3 libqt6core6 libqt6gui6 libqt6widgets6; do
      [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] || fail "Depends lacks $library: $depends"
    done
    echo "Depends: $depends"
    ;;

  apt_would_install_it)
    # A simulation changes nothing on this machine and takes no lock.
    deb=$(the_package)
    plan=$(apt-get install --simulate --no-install-recommends -o Debug::NoLocking=true \
             "$(realpath "$deb")" 2>&1) || fail "apt-get would not install it: $plan"
    grep -q "^Inst $TESSARON_DESKTOP_NAME (${TESSARON_VERSION} " <<<"$plan" ||
      fail "apt-get would not install the package: $plan"
    ;;

  lintian_reports_no_error_or_warning)
    if ! command -v lintian >/dev/null; then
      echo "SKIP: lintian is not installed (Debian package lintian)"
      exit $kSkip
    fi
    lintian --fail-on error,warning "$(the_package)"
    ;;

  *)
    echo "unknown step: $step" >&2
    exit 2
    ;;
esac
