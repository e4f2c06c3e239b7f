#!/usr/bin/env bash
# Usage: check_format.sh SOURCE_DIR
#
# Every C++ source and header that git tracks (not the templates that configure fills in) is
# as clang-format writes it with the project's .clang-format. Skips (77) without clang-format,
# with another major version than Debian 12's (14: another version lays out some lines
# otherwise), or outside a git checkout.
set -euo pipefail
source_dir=$1
command -v clang-format >/dev/null || { echo "SKIP: clang-format is not installed"; exit 77; }
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != 14 ]; then
  echo "SKIP: clang-format $version lays out code otherwise than version 14"
  exit 77
fi
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }
cd "$source_dir"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "Every tracked C++ file is as clang-format writes it."
