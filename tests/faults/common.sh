# Shared by the scripts of this folder: their two arguments, a work folder
# removed at the end, and the count of failed checks.
#   . common.sh TEVRON FAULT_LIBRARY
tevron=$1
library=$2
# A sanitized program reports a library preloaded before the sanitizer's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL [$label]: $*"
  failures=$((failures + 1))
}
