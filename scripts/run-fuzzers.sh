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
seed fuzz_navfile_sum content/scenes/*.nav
seed fuzz_savefile content/config/*.json
seed fuzz_image content/textures/*.png content/textures/*.jpg content/textures/ui/*.png
seed fuzz_clip content/anim/*.json
seed fuzz_controller content/animators/*.json
seed fuzz_timeline content/timelines/*.json
# No video ships with the game: seed with a short clip of our own when the tool is built.
mkdir -p "$work/fuzz_video"
if [ -x build/tools/videomake ] && [ ! -f "$work/fuzz_video/made.mp4" ]; then
  SDL_VIDEODRIVER=offscreen build/tools/videomake --out "$work/fuzz_video/made.mp4" --seconds 0.4 --size 64x36 \
    --fps 10 >/dev/null 2>&1 || true
fi
seed fuzz_obj content/meshes/*.obj
seed fuzz_config content/config/*.json
seed fuzz_project content/project.json
seed fuzz_picture /usr/share/pixmaps/*.png content/*.png
# Databases as the game leaves them: a short headless run makes a pair.
if [ -x build/wraithmoor ] && [ ! -d "$work/fuzz_gamedb" ]; then
  dbhome=$(mktemp -d)
  printf 'wait 2\n' | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/wraithmoor --headless --home "$dbhome" --script - >/dev/null 2>&1 || true
  seed fuzz_gamedb "$dbhome"/data/services/*.db
  seed fuzz_picture "$dbhome"/data/services/profiles/*.png
  rm -rf "$dbhome"
fi
# Zip packs: the pack tool's own output, when it has been built.
mkdir -p "$work/fuzz_zip"
if [ -x build/tools/packbuild ] && [ -z "$(ls -A "$work/fuzz_zip")" ]; then
  zipdir=$(mktemp -d)
  build/tools/packbuild --out "$zipdir" --pack small=install-time:animators,project.json >/dev/null 2>&1 || true
  seed fuzz_zip "$zipdir"/*.zip
  rm -rf "$zipdir"
fi
mkdir -p "$work/fuzz_packmanifest"
[ -n "$(ls -A "$work/fuzz_packmanifest")" ] || cat >"$work/fuzz_packmanifest/seed-1" <<'MANIFEST'
{"packs": [{"name": "base", "mode": "install-time", "file": "base.zip", "size": 4803129,
            "sha256": "0b5f2c8e8f6e0c1d2a3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d6e7f8091"}],
 "remote": [{"name": "video_cutscene", "mode": "on-demand", "size": 143617}]}
MANIFEST
seed fuzz_mixer content/audio/mixer.json
mkdir -p "$work/fuzz_mixer"
[ -n "$(ls -A "$work/fuzz_mixer")" ] || cat >"$work/fuzz_mixer/seed-1" <<'MIXER'
{"groups": [{"name": "Master"}, {"name": "Music", "volumeParameter": "Music"},
            {"name": "Sound", "parent": "Master", "volumeParameter": "Sound", "volume": -3}],
 "parameters": {"Music": -6, "Sound": 0}}
MIXER
# Console lines: one seed per command form of the README.
mkdir -p "$work/fuzz_console"
i=0
while IFS= read -r line; do
  i=$((i + 1))
  [ -f "$work/fuzz_console/seed-$i" ] || printf '%s\n' "$line" >"$work/fuzz_console/seed-$i"
done <<'LINES'
scene active
step 2
wait 0.5
prefs set GameMode int 1
prefs get GameMode
prefs dump
find PLAYER
find type PlayerController
get PLAYER#Transform.position
set PLAYER#Transform.position [1, 0.5, 2]
call PLAYER#PlayerController.RolateTask [0, 90, 0]
press Canvas/Crouch
input joystick 0.5 -1
input look 10 -3
input key Space down
touch 1 100 200 down
screenshot /tmp/wraithmoor-fuzz-shot.png
echo "quoted # text" # comment
nav path MarkerA MarkerB
audio dump
packs list
LINES
# Undefined behaviour counts as a finding, like a crash.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
for bin in build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$bin")
  mkdir -p "$work/$name" "build-fuzz/crashes/$name"
  # Navigation files are about 110 KB: room for the seeds and a little growth.
  case "$name" in fuzz_navfile*) max_len=262144 ;; *) max_len=65536 ;; esac
  echo "fuzz: $name for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -max_len=$max_len -artifact_prefix="build-fuzz/crashes/$name/" \
       -print_final_stats=1 "$work/$name" >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED (see build-fuzz/$name.log and build-fuzz/crashes/$name/)"
    status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$name.log" | tail -1)
  echo "fuzz: $name ran ${execs:-?} inputs"
done
exit $status
