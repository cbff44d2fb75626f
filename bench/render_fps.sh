#!/usr/bin/env bash
# The desktop's frame time at 1280x720 under Xvfb on Mesa's software GL (llvmpipe), for the
# run-down diner or the renovated diner in service, the median of several runs.
#
#   bench/render_fps.sh [--build DIR] [--against DIR] [--threads N] [--runs K] [--frames N] [--memory] rundown|service
#
# --build DIR   the build folder (default build/release; build it with cmake --preset release)
# --against DIR another build (an older one, say) to measure in turns with it, run for run: the
#               machine's load then weighs on both alike
# --threads N   LP_NUM_THREADS, the rasteriser's threads (default 2)
# --runs K      runs to take the median of (default 5): a shared machine is noisy
# --frames N    measured frames a run (default 120), from 26 s of game time on
# --memory      also the peak resident memory of each run (/usr/bin/time -v)
#
# One line a run, then the summary, as key=value pairs:
#   run scene=service threads=2 median_ms=26.69 p99_ms=27.80 scene_ms=25.10 widgets_ms=1.03 maxrss_kb=149932
#   summary scene=service threads=2 runs=5 median_ms=26.69 budget=1.60 fps=37.5 maxrss_kb=149932
# budget is the median frame time over the 16.7 ms of a 60 fps frame (at most 1 holds 60 fps);
# maxrss_kb in the summary is the largest of the runs. With --against, the other build's runs
# say build=against and the summary adds against_median_ms, against_maxrss_kb and speedup (the
# other build's median over this one's).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release against= threads=2 runs=5 frames=120 memory=0 scene=
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --against) against="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --memory) memory=1; shift ;;
    rundown|service) scene="$1"; shift ;;
    *) echo "render_fps.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$scene" ] || { echo "usage: bench/render_fps.sh [options] rundown|service" >&2; exit 2; }
for b in "$build" ${against:+"$against"}; do
  [ -x "$b/src/app/diner-revival" ] || { echo "render_fps.sh: no $b/src/app/diner-revival (cmake --preset release && cmake --build build/release)" >&2; exit 2; }
done

# one_run BUILD [LABEL]: one run's line.
one_run() {
  local game="$1/src/app/diner-revival" save_tool="$1/src/app/diner_save/diner-save" label="${2:+ build=$2}"
  local data config out
  data="$(mktemp -d)" config="$(mktemp -d)"
  local args=(--data-dir "$data" --width 1280 --height 720 --press 'Consent Form/Decline Adverts')
  if [ "$scene" = service ]; then
    # The renovated diner's save; the input opens it for the day at the sign board.
    mkdir -p "$data/RestaurantData"
    "$save_tool" write restaurant-data --json docs/renovated-save/restaurant-data.json "$data/RestaurantData/RestaurantData.meta" >/dev/null
    "$save_tool" write restaurant-props --json docs/renovated-save/restaurant-props.json "$data/RestaurantData/RestaurantProps.meta" >/dev/null
    args+=(--press Menu/Play --input docs/renovated-save/open-for-the-day.txt)
  else
    args+=(--scene gameplay)
  fi
  args+=(--benchmark-frames "$frames" --benchmark-after 26)
  local timer=()
  [ "$memory" = 1 ] && timer=(/usr/bin/time -v)
  out="$(DINER_CONFIG_DIR="$config" LP_NUM_THREADS="$threads" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x720x24" "${timer[@]}" "$game" "${args[@]}" 2>&1)" || true
  rm -rf "$data" "$config"
  # benchmark: 120 frames at 1280x720 (...): median 26.69 ms (1.60 of 16.7 ms), 99th percentile 27.80 ms (...)
  # benchmark: median parts: simulation 0.25 ms, scene 25.10 ms, widgets 1.03 ms, swap 0.29 ms
  local median p99 part_scene widgets rss
  median="$(sed -n 's/.*: median \([0-9.]*\) ms.*/\1/p' <<<"$out" | head -1)"
  p99="$(sed -n 's/.*99th percentile \([0-9.]*\) ms.*/\1/p' <<<"$out" | head -1)"
  part_scene="$(sed -n 's/.*median parts:.* scene \([0-9.]*\) ms.*/\1/p' <<<"$out" | head -1)"
  widgets="$(sed -n 's/.* widgets \([0-9.]*\) ms.*/\1/p' <<<"$out" | head -1)"
  rss="$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' <<<"$out" | head -1)"
  if [ -z "$median" ]; then
    echo "render_fps.sh: the run printed no benchmark:" >&2
    tail -5 <<<"$out" >&2
    return 1
  fi
  echo "run scene=$scene${label} threads=$threads median_ms=$median p99_ms=$p99 scene_ms=$part_scene widgets_ms=$widgets${rss:+ maxrss_kb=$rss}"
}

median_of() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
medians=() peak=0 against_medians=() against_peak=0
for _ in $(seq "$runs"); do
  if [ -n "$against" ]; then
    line="$(one_run "$against" against)"
    echo "$line"
    against_medians+=("$(sed -n 's/.* median_ms=\([0-9.]*\).*/\1/p' <<<"$line")")
    rss="$(sed -n 's/.* maxrss_kb=\([0-9]*\).*/\1/p' <<<"$line")"
    [ -n "$rss" ] && [ "$rss" -gt "$against_peak" ] && against_peak="$rss"
  fi
  line="$(one_run "$build")"
  echo "$line"
  medians+=("$(sed -n 's/.* median_ms=\([0-9.]*\).*/\1/p' <<<"$line")")
  rss="$(sed -n 's/.* maxrss_kb=\([0-9]*\).*/\1/p' <<<"$line")"
  [ -n "$rss" ] && [ "$rss" -gt "$peak" ] && peak="$rss"
done
median="$(median_of "${medians[@]}")"
against_median="$([ -n "$against" ] && median_of "${against_medians[@]}" || true)"
awk -v s="$scene" -v t="$threads" -v r="$runs" -v m="$median" -v p="$peak" -v am="$against_median" -v ap="$against_peak" 'BEGIN {
  printf "summary scene=%s threads=%s runs=%s median_ms=%.2f budget=%.2f fps=%.1f", s, t, r, m, m / 16.7, 1000 / m
  if (p > 0) printf " maxrss_kb=%d", p
  if (am != "") {
    printf " against_median_ms=%.2f", am
    if (ap > 0) printf " against_maxrss_kb=%d", ap
    printf " speedup=%.2f", am / m
  }
  printf "\n" }'
