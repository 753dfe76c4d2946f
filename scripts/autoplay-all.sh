#!/usr/bin/env bash
# The bot plays a new game in every mode with several seeds, headless, and prints one row a
# run: how far it got, frames, game and wall time. Exit code 0 only when every run reached
# the credits. Usage: autoplay-all.sh [SEEDS] (default 10); FROM=STEP starts each run at a
# step that begins a scene (FROM=87: the dark floors), as --from does.
set -u
cd "$(dirname "$0")/.."
seeds=${1:-10}
from=()
if [ -n "${FROM:-}" ]; then from=(--from "$FROM"); fi
bin=./build/wraithmoor
work=$(mktemp -d "${TMPDIR:-/tmp}/wraithmoor-autoplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
printf '%-9s %5s  %-9s %-6s %8s %9s %8s %7s\n' mode seed result steps frames game_s wall_s ratio
for mode in Practice Easy Normal Hard Extreme; do
  for seed in $(seq 1 "$seeds"); do
    out="$work/$mode-$seed.txt"
    SDL_AUDIODRIVER=dummy "$bin" --headless --autoplay --quiet "${from[@]}" --mode "$mode" --seed "$seed" \
      --home "$work/home-$mode-$seed" >"$out" 2>&1
    rc=$?
    steps=$(grep -cE '^\[ *[0-9]+/[0-9]+\] ' "$out")
    summary=$(grep -E ' frames, ' "$out" | tail -1)
    frames=$(sed -nE 's/.* ([0-9]+) frames, .*/\1/p' <<<"$summary")
    game=$(sed -nE 's/.* frames, ([0-9.]+) s of game.*/\1/p' <<<"$summary")
    wall=$(sed -nE 's/.* s of game in ([0-9.]+) s .*/\1/p' <<<"$summary")
    ratio=$(sed -nE 's/.*\(([0-9]+)x real time\).*/\1/p' <<<"$summary")
    result=credits
    if [ "$rc" -ne 0 ]; then result=failed; failed=1; fi
    printf '%-9s %5s  %-9s %-6s %8s %9s %8s %7s\n' "$mode" "$seed" "$result" "$steps" "${frames:-?}" "${game:-?}" \
      "${wall:-?}" "${ratio:-?}x"
    if [ "$rc" -ne 0 ]; then grep -E '^FAILED|^  (trying|saw):' "$out" | sed 's/^/    /'; fi
  done
done
exit $failed
