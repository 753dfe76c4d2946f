#!/usr/bin/env bash
# Kills the game with SIGKILL while it writes its settings and its save, N times
# (default 50), then checks both files with the game's own readers: a file that
# cannot be read, or a setting the game had confirmed and then lost, is a failure.
#   scripts/kill-test.sh [RUNS] [GAME]     GAME defaults to build/wraithmoor
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
game=${2:-build/wraithmoor}
[ -x "$game" ] || { echo "kill-test: no $game (run make build first)"; exit 2; }
work=$(mktemp -d /tmp/wraithmoor-kill-XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The writer: to the menu, then a setting, a frame (the setting reaches the disk
# at its end) and a save, over and over.
iterations=1000
{
  printf 'wait 3\nscene active\n'
  for i in $(seq 1 $iterations); do
    printf 'prefs set Counter int %d\nstep 1\ncall SaveLoadGameHandle#SaveLoadGameHandle.SaveGame\n' "$i"
  done
} >"$work/writer.txt"
printf 'wait 1\nprefs get Counter\n' >"$work/reader.txt"

total_replies=$((2 + 3 * iterations))
echo "kill-test: $runs runs, each killed after a random number of its $total_replies replies"

corrupt=0 lost=0 unwritten=0 killed=0 finished=0
for run in $(seq 1 "$runs"); do
  home="$work/home-$run"
  : >"$work/out"
  "$game" --headless --home "$home" --script "$work/writer.txt" >"$work/out" 2>&1 &
  pid=$!
  # Kill once the run has got this far, then a few milliseconds more, so kills
  # land before, during and after the writes of a frame.
  target=$(( (RANDOM * 32768 + RANDOM) % total_replies ))
  while kill -0 "$pid" 2>/dev/null && [ "$(grep -c '^{"ok"' "$work/out" || true)" -lt "$target" ]; do sleep 0.002; done
  sleep "0.00$((RANDOM % 10))"
  if kill -9 "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true

  # Replies answer script lines in order; the setting of iteration i is on disk
  # once the reply to the step after it arrived (script line 3i, from 0).
  replies=$(grep -c '^{"ok"' "$work/out" || true)
  confirmed=0
  if [ "$replies" -ge 1 ]; then confirmed=$(( (replies - 1) / 3 )); fi
  [ "$confirmed" -gt "$iterations" ] && confirmed=$iterations

  prefs="$home/config/prefs.json"
  save="$home/data/Wraithmoor/Data/SavedGame/Gamedata.json"
  [ -f "$prefs" ] || unwritten=$((unwritten + 1))
  out=$("$game" --headless --home "$home" --script "$work/reader.txt" 2>&1 || true)
  if grep -q 'could not be read\|unreadable' <<<"$out" || ls "$home"/config/prefs.json.unreadable-* "$save".unreadable-* >/dev/null 2>&1; then
    corrupt=$((corrupt + 1))
    echo "kill-test: run $run: a damaged file after the kill"
    continue
  fi
  if ! grep -q '"key": "Counter"' <<<"$out"; then
    echo "kill-test: run $run: the reader did not answer:"; printf '%s\n' "$out" | tail -3
    exit 2
  fi
  value=$(sed -n 's/.*"key": "Counter", "type": "int", "value": \([0-9]*\).*/\1/p' <<<"$out")
  if [ "$confirmed" -gt 0 ] && { [ -z "$value" ] || [ "$value" -lt "$confirmed" ]; }; then
    lost=$((lost + 1))
    echo "kill-test: run $run: Counter ${value:-absent} on disk, $confirmed confirmed"
  fi
  rm -rf "$home"
done
echo "kill-test: $runs runs ($killed killed, $finished finished before the kill): $corrupt with a damaged file, $lost with a confirmed setting lost, $unwritten killed before the first settings write"
[ $corrupt -eq 0 ] && [ $lost -eq 0 ]
