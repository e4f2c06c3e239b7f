#!/usr/bin/env bash
# The bash completion of tessaron-cli, driven as bash drives it: for each partial command
# line of the table below, COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT as bash sets
# them, then the completion function, whose COMPREPLY must be the expected words.
#
# Usage: check_completion.sh COMPLETION_FILE
# Exit status: 0 passed, 1 failed, 77 skipped (bash-completion is not installed).
set -uo pipefail

readonly kSkip=77
[ $# -eq 1 ] || { echo "usage: $0 COMPLETION_FILE" >&2; exit 2; }
completion=$(realpath "$1")
library=/usr/share/bash-completion/bash_completion
if [ ! -r "$library" ]; then
  echo "SKIP: $library is missing (Debian package bash-completion)"
  exit $kSkip
fi
# The library reads the user's files and the system's completions only when asked; in an
# interactive shell it would also read ~/.bash_completion.
BASH_COMPLETION_USER_FILE=/dev/null
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$completion"
export LC_ALL=C

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir parts other
touch film.avi film.bat film.sha256 notes.txt parts/film.bat other/readme.txt

# Prints the completions of LINE, the cursor at its end, sorted, on one line.
complete_line() {
  local line=$1
  # Bash splits the line into words at blanks and, as separate words, at the characters
  # of COMP_WORDBREAKS that appear here ("=").
  local words=() word
  read -ra words <<<"${line//=/ = }"
  [[ $line == *" " || $line == *"=" ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  local previous=
  ((COMP_CWORD > 0)) && previous=${words[COMP_CWORD - 1]}
  _tessaron_cli tessaron-cli "${words[COMP_CWORD]}" "$previous"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
check() {  # LINE EXPECTED
  local got
  got=$(complete_line "$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: '$1' completes to '$got', expected '$2'" >&2
    failures=$((failures + 1))
  fi
}

split_options='--checksums --continue-in --count --help --kbps --minutes --part --progress --quiet --size --unit --version --yes'

# The commands, and the options of the program itself.
check 'tessaron-cli ' 'join plan split verify'
check 'tessaron-cli sp' 'split'
check 'tessaron-cli -' '--help --version'
check 'tessaron-cli frob --' ''

# Each command's options (--help and --version too, which every command takes), each once
# (--part and --continue-in as often as wanted).
check 'tessaron-cli plan --' '--count --file-size --help --json --kbps --minutes --size --unit --version'
check 'tessaron-cli split --' "$split_options"
check 'tessaron-cli join --' '--force --help --output --progress --quiet --version'
check 'tessaron-cli verify --' '--help --progress --quiet --version'
check 'tessaron-cli plan --json --si' '--size'
check 'tessaron-cli plan --json --j' ''
check 'tessaron-cli split --yes --part aa --part ab --p' '--part --progress'
check 'tessaron-cli split --continue-in parts --con' '--continue-in'
check 'tessaron-cli split --kbps=33.6 --k' ''
check 'tessaron-cli join --output x --o' ''

# Option values: the units; nothing for a number or a suffix.
check 'tessaron-cli split --unit ' 'bytes kb mb'
check 'tessaron-cli plan --unit=k' 'kb'
check 'tessaron-cli split --size ' ''
check 'tessaron-cli split --part a' ''

# Files: any for SOURCE and DEST and for --output; join scripts (and for verify checksum
# files) first, every file when the folder holds none.
check 'tessaron-cli split ' 'film.avi film.bat film.sha256 notes.txt other parts'
check 'tessaron-cli split film.avi --size 2 f' 'film.avi film.bat film.sha256'
check 'tessaron-cli plan n' 'notes.txt'
check 'tessaron-cli join ' 'film.bat other parts'
check 'tessaron-cli verify ' 'film.bat film.sha256 other parts'
check 'tessaron-cli join f' 'film.bat'
check 'tessaron-cli join parts/' 'parts/film.bat'
check 'tessaron-cli join n' 'notes.txt'
check 'tessaron-cli verify other/' 'other/readme.txt'
check 'tessaron-cli join --output ' 'film.avi film.bat film.sha256 notes.txt other parts'
check 'tessaron-cli split --continue-in ' 'other parts'
check 'tessaron-cli join --quiet -- f' 'film.bat'
check 'tessaron-cli verify -- --' ''

if [ $failures -gt 0 ]; then
  echo "$failures of the completions differ" >&2
  exit 1
fi
echo "every partial command line completes as expected"
