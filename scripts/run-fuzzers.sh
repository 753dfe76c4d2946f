#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, each with a corpus
# seeded from the matching content files. Exits non-zero when one finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
work=build-fuzz/corpus
mkdir -p "$work"
seed() {  # seed TARGET GLOB...
  local dir="$work/$1"; shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/" 2>/dev/null || true; done
}
seed fuzz_json content/*.json content/config/*.json content/scenes/*.json
seed fuzz_prefs content/config/*.json
seed fuzz_scene content/scenes/*.json content/prefabs/*.json
seed fuzz_terms content/i18n/*.csv
seed fuzz_wav content/audio/*.wav
seed fuzz_navfile content/scenes/*.nav
seed fuzz_savefile content/config/*.json
seed fuzz_image content/textures/*.png content/textures/*.jpg content/textures/ui/*.png
seed fuzz_clip content/anim/*.json
seed fuzz_controller content/animators/*.json
seed fuzz_timeline content/timelines/*.json
status=0
for bin in build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$bin")
  mkdir -p "$work/$name" "build-fuzz/crashes/$name"
  echo "fuzz: $name for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -max_len=65536 -artifact_prefix="build-fuzz/crashes/$name/" \
       -print_final_stats=0 "$work/$name" >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED (see build-fuzz/$name.log and build-fuzz/crashes/$name/)"
    status=1
  fi
done
exit $status
