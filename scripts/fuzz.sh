#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for SECONDS each, one after the other, and prints
# what each reached. New inputs collect in build/fuzz/fuzz-work/<target>/corpus and are reused by
# the next run; the repository's initial corpus (fuzz/corpus/<target>/) is only read. An input
# that crashes, leaks, hangs or trips a sanitizer is kept in build/fuzz/fuzz-work/<target>/
# artifacts/, and the script fails.
#
#   scripts/fuzz.sh SECONDS [TARGET...]     e.g. scripts/fuzz.sh 600 title_match
#
# To keep a found input as a regression case, copy it into fuzz/corpus/<target>/ once its
# fault is mended. Replay one input with build/fuzz/fuzz_<target> FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift

scripts/setup.sh
jobs=${HIDAWAY_JOBS:-2}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  IFS=";" read -r -a targets < build/fuzz/fuzz-targets.txt || true  # no newline at its end
fi

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
failed=()
summary=()
for target in "${targets[@]}"; do
  exe=build/fuzz/fuzz_$target
  [[ -x $exe ]] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
  work=build/fuzz/fuzz-work/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$work/artifacts/")
  [[ -f fuzz/$target.dict ]] && options+=(-dict="fuzz/$target.dict")
  log=$work/last-run.log
  printf '\n=== %s: %s s ===\n' "$target" "$seconds"
  status=0
  "$exe" "${options[@]}" "$work/corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  if [[ $status -ne 0 ]] || grep -qE 'runtime error:|ERROR: (Address|Leak)Sanitizer' "$log"; then
    failed+=("$target")
    tail -n 60 "$log"
  fi
  # The last status line says how far the search got: coverage (edges), features, corpus.
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  rate=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  corp=$(sed -nE 's/.* corp: ([0-9]+\/[0-9a-zA-Z]+).*/\1/p' <<<"$last")
  summary+=("$(printf '%-20s %10s %8s %7s %7s %12s' "$target" "${runs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}")")
  echo "${summary[-1]}"
done

printf '\n%-20s %10s %8s %7s %7s %12s\n' target runs exec/s cov ft corpus
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz.sh: FAILED: ${failed[*]} (inputs in build/fuzz/fuzz-work/<target>/artifacts/)" >&2
  exit 1
fi
echo "fuzz.sh: no crash, leak, hang or sanitizer report in ${#targets[@]} targets"
