#!/usr/bin/env bash
# Builds the fuzzer's seed corpus from the end-to-end cases and the examples,
# in the input layout that fuzz_assembler.cpp describes: five control bytes
# (the options, no CPU line of its own, no failure, the further options),
# then the main source,
# the definition file and every other input file by name, split by NUL bytes.
# Inputs above 64 KB are left out: they slow the fuzzer and add nothing the
# small ones do not reach.
#   fuzz/make_corpus.sh [OUTPUT_FOLDER]   (fuzz/corpus when none is given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/fuzz/corpus}
mkdir -p "$out"
limit=65536

# Writes one seed: $1 the seed's file, $2 the options byte, $3 the folder of
# the inputs, $4 the main source's path in it, $5 the further options byte.
seed() {
  local file=$1 options=$2 folder=$3 main=$4 more=$5
  local total
  total=$(find "$folder" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  ((total <= limit)) || return 0
  {
    printf "\\x$(printf %02x "$options")\\x00\\x00\\x00\\x$(printf %02x "$more")"
    [[ -f $folder/$main ]] && tr -d '\000' <"$folder/$main"
    printf '\0'
    [[ -f $folder/8051.DEF ]] && tr -d '\000' <"$folder/8051.DEF"
    (cd "$folder" && find . -type f ! -path "./${main:-\0}" ! -path ./8051.DEF -printf '%P\n' | sort) |
      while IFS= read -r other; do
        printf '\0%s\0' "$other"
        tr -d '\000' <"$folder/$other"
      done
  } >"$file"
}

for case in "$root"/tests/e2e/cases/*/; do
  [[ -d $case/input && -f $case/args ]] || continue
  options=0 more=0 main=
  while IFS= read -r argument || [[ -n $argument ]]; do
    case ${argument^^} in
      /H | -H) ((options |= 1)) ;;
      /L | -L) ((options |= 2)) ;;
      /B | -B) ((options |= 4)) ;;
      /S | -S) ((more |= 1)) ;;
      /G | -G) ((more |= 2)) ;;
      /M | -M) ((more |= 4)) ;;
      /W | -W) ((more |= 8)) ;;
      --DIAGNOSTICS=GNU) ((more |= 16)) ;;
      --DIAGNOSTICS=JSON) ((more |= 32)) ;;
      -Q | --QUIET) ((more |= 64)) ;;
      /* | '?' | -*) ((options |= 16)) ;;
      *) main=$argument ;;
    esac
    [[ $argument == /[hlb] ]] && ((options |= 8))
  done <"$case/args"
  [[ -n $main ]] || ((options |= 192))
  seed "$out/$(basename "$case")" "$options" "$case/input" "$main" "$more"
done

# The examples with their own definition file, every output asked for.
for example in "$root"/examples/*.asm; do
  work=$(mktemp -d)
  cp "$example" "$work/F.ASM"
  cp "$root/examples/8051.DEF" "$work/8051.DEF"
  seed "$out/example-$(basename "$example" .asm)" 7 "$work" F.ASM 7
  rm -rf "$work"
done
