#!/usr/bin/env bash
# Usage: same_outcomes_as_the_linux_program.sh WINDOWS_CLI LINUX_CLI WINE_RUN PREFIX WORK
#
# Runs the Windows program (under Wine) and the Linux one on the same table of command
# lines, each row in a fresh copy of the same fixtures and from the same relative folder,
# and holds their outcomes equal: the exit status (which must also be the one the row
# expects), standard output, standard error, and the files left in the folder. Where a
# file failure ends a line with the system's reason, that reason is worded by strerror on
# Linux and by the system's message table on Windows: for those rows each line on
# standard error is compared up to its last ": ". Skips (77) where the Linux program has
# not been built (scripts/test builds the default preset first).
set -euo pipefail
exe=$1 linux=$2 wine_run=$3 prefix=$4 work=$5
if [ ! -x "$linux" ]; then
  echo "no Linux tessaron-cli at $linux (build the default preset first)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/fixtures" "$work/linux" "$work/windows"
cd "$work/fixtures"

# The fixtures, made once by the Linux program: a source and its set of 4 parts with the
# script and the checksum file, and copies of that set as a user may receive it.
mkdir source good
head -c 35000 /dev/urandom >source/film.bin
head -c 25000 /dev/urandom >"source/Привет мир.bin"
"$linux" split source/film.bin good/film --size 10 --unit kb --checksums >/dev/null
# One part damaged (a byte changed in place) and one missing.
cp -r good damaged
printf 'X' | dd of=damaged/film.ab bs=1 seek=5 conv=notrunc status=none
rm damaged/film.ac
# The script saved with LF line ends, and one with a line edited.
cp -r good lf
sed -i 's/\r$//' lf/film.bat
cp -r good edited
sed -i 's/^ECHO Done!/ECHO Finished!/' edited/film.bat
# A checksum file that lists only the whole file, and one that names a part in the folder
# above.
cp -r good nolist
tail -n 1 good/film.sha256 >nolist/film.sha256
cp -r good dotdot
sed -i 's|  film\.ab$|  ../film.ab|' dotdot/film.sha256
# The checksum file saved again by Notepad: a byte-order mark and CR LF line ends.
cp -r good notepad
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' good/film.sha256; } >notepad/film.sha256
# A checksum file whose joined file is the null device of Windows, and one whose joined
# file's name ends in a dot, which Windows drops.
cp -r good device
sed -i 's|  film\.bin$|  NUL|' device/film.sha256
cp -r good trailing
sed -i 's|  film\.bin$|  film.bin.|' trailing/film.sha256
cd "$work"

# The Windows C runtime writes standard output and error into a pipe or a file in text
# mode, where each line ends with CR LF, as Windows tools read text: the Windows outcome
# must end every line so, and is compared with those ends made LF (and shown so).
from_windows_lines() {
  local file=$1
  if LC_ALL=C grep -q $'[^\r]$' "$file" || LC_ALL=C grep -q $'^$' "$file"; then
    echo "a line without CR LF"
    return 1
  fi
  sed -i 's/\r$//' "$file"
}

# What stays of a line on standard error when its system reason is left out.
without_reasons() { sed 's/\(.*\): .*/\1: .../' "$1"; }

failures=()
rows=0
show() {
  local side=$1 dir=$2
  echo "  $side: status $(cat "$dir.status")"
  echo "  $side: standard output:"
  sed 's/^/    | /' "$dir.out"
  echo "  $side: standard error:"
  sed 's/^/    | /' "$dir.err"
}

# row LABEL STATUS exact|reason ARGS...
# Runs `tessaron-cli ARGS...` with each program in a fresh copy of the fixtures, after the
# shell commands of $setup there (none when unset), with standard input at its end. Both
# must end with STATUS. "reason" compares standard error without the system's reasons.
# With $closed set, the program starts without a standard output (nothing is compared of it).
row() {
  local label=$1 expected=$2 compare=$3
  shift 3
  rows=$((rows + 1))
  local n
  n=$(printf '%02d' "$rows")
  local side dir status stream why files
  for side in linux windows; do
    dir=$work/$side/$n
    cp -r "$work/fixtures" "$dir"
    if ! (cd "$dir" && eval "${setup:-:}"); then
      echo "FAILED $n $label: the shell commands before it failed: $setup" >&2
      exit 1
    fi
    status=0
    : >"$dir.out"
    if [ "$side" = linux ]; then
      (cd "$dir" && if [ -n "${closed:-}" ]; then exec >&-; else exec >"$dir.out"; fi &&
        "$linux" "$@" </dev/null 2>"$dir.err") || status=$?
    else
      (cd "$dir" && if [ -n "${closed:-}" ]; then exec >&-; else exec >"$dir.out"; fi &&
        "$wine_run" "$prefix" "$exe" "$@" </dev/null 2>"$dir.err") || status=$?
    fi
    echo "$status" >"$dir.status"
  done
  local l=$work/linux/$n w=$work/windows/$n problems=()
  for stream in out err; do
    if ! why=$(from_windows_lines "$w.$stream"); then problems+=("standard $stream: $why"); fi
  done
  [ "$(cat "$l.status")" = "$expected" ] || problems+=("the Linux program did not end with $expected")
  [ "$(cat "$l.status")" = "$(cat "$w.status")" ] || problems+=("exit statuses differ")
  cmp -s "$l.out" "$w.out" || problems+=("standard outputs differ")
  if [ "$compare" = reason ]; then
    [ "$(without_reasons "$l.err")" = "$(without_reasons "$w.err")" ] ||
      problems+=("standard errors differ before the system's reason")
  else
    cmp -s "$l.err" "$w.err" || problems+=("standard errors differ")
  fi
  files=$(diff -r "$l" "$w" 2>&1) || problems+=("the files left differ: $files")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok $n $label"
    return
  fi
  {
    echo "FAILED $n $label: tessaron-cli $*${setup:+ (after: $setup)}"
    printf '  %s\n' "${problems[@]}"
    show Linux "$l"
    show Windows "$w"
  } >&2
  failures+=("$n $label")
}

# Plans. plan prints any plan, and refuses as a split does one of more than 676 parts or
# fewer than 2, a part beyond the largest part, or parts that do not hold the file.
row "plan by count" 0 exact plan --file-size 1000000 --count 3
row "plan by size in KB" 0 exact plan --file-size 1000000 --size 100 --unit kb
row "plan by time at another rate" 0 exact plan --file-size 1000000 --minutes 0.1 --kbps 56
row "plan of one part" 1 exact plan --file-size 100000 --minutes 0.1 --kbps 56
row "plan beyond the largest part" 1 exact plan --file-size 10000000000 --size 4400
row "plan whose parts do not hold the file" 1 exact plan --file-size 10000000000 --count 2
row "plan of tiny parts, in exponent form" 0 exact plan --file-size 10 --count 3
row "plan of a source as JSON" 0 exact plan source/film.bin --json --count 3
row "plan with a count that cannot be read" 2 exact plan --file-size 5 --count abc
row "split into too many parts" 1 exact split source/film.bin out --count 700
row "split into fewer than 2 parts" 1 exact split source/film.bin out --count 1
# The program and its usage.
row "version" 0 exact --version
row "no command" 2 exact
row "unknown command" 2 exact splt source/film.bin
row "unknown option" 2 exact split source/film.bin out --bogus
row "an option of one dash after the files" 2 exact split source/film.bin out -q
row "an option of another command" 2 exact split source/film.bin out --json
row "an option without its value" 2 exact join good/film.bat --output
# Sources that cannot be split.
row "a missing source" 3 reason split source/none.bin out
row "a source that is a folder" 2 exact split source out
# Splits.
row "split with checksums" 0 exact split source/film.bin film --size 10 --unit kb --checksums
row "split of a Cyrillic name with checksums" 0 exact \
  split "source/Привет мир.bin" "Привет мир" --size 10 --unit kb --checksums
row "--part of another plan than the one listed" 1 exact \
  split source/film.bin good/film --size 20 --unit kb --part ab
# The receiving side.
row "verify of a good set" 0 exact verify good/film.bat
setup="cp source/film.bin ." row "verify with the rebuilt file here" 0 exact verify good/film.sha256
row "verify: one part damaged, one missing" 1 exact verify damaged/film.bat
row "join of a good set" 0 exact join good/film.bat
setup=": >film.bin" row "join over an existing output" 1 exact join good/film.bat
setup=": >film.bin" row "join over an existing output with --force" 0 exact join good/film.bat --force
row "join of a script with LF line ends" 2 exact join lf/film.bat
row "join of an edited script" 2 exact join edited/film.bat
row "verify of a checksum file listing no part" 2 exact verify nolist/film.sha256
row "verify of a checksum file naming ../" 2 exact verify dotdot/film.sha256
row "verify of a checksum file saved again by Notepad" 0 exact verify notepad/film.bat
row "join of a set whose checksum file Notepad saved" 0 exact join notepad/film.bat
row "join --output into a missing folder" 3 reason join good/film.bat --output missing/film.bin
row "join --output over a part it reads" 2 exact join good/film.bat --output good/film.aa
# Names that Windows would take for something else are refused alike on both systems.
row "verify of a checksum file naming the device NUL" 2 exact verify device/film.sha256
setup="cp source/film.bin ." row "verify of a checksum file naming a trailing dot" 2 exact \
  verify trailing/film.sha256
row "join --output into a stream of a file" 2 exact join good/film.bat --output film.bin:hidden
row "join --output with a trailing dot" 2 exact join good/film.bat --output film.bin.
row "join --output with a trailing space" 2 exact join good/film.bat --output "film.bin "
# Without a standard output, what would go there is swallowed as by the null device.
closed=1 row "plan without a standard output" 0 exact plan --file-size 1000000 --count 3
closed=1 row "verify without a standard output" 1 exact verify damaged/film.bat
closed=1 row "join without a standard output" 0 exact join good/film.bat

if [ ${#failures[@]} -gt 0 ]; then
  echo "${#failures[@]} of $rows rows ended differently:" >&2
  printf '  %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "The Windows program ended all $rows rows as the Linux program did."
