# Sourced by the *_vs_gpsbabel.sh scripts once they have set `root`: checks the
# tools, builds quillmap-cli in Release (QUILL_RELEASE_BUILD, default build-release)
# as `cli`, makes the work folder `work` (removed on exit), and gives the timing
# helpers.
build="${QUILL_RELEASE_BUILD:-$root/build-release}"

command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed (scripts/setup)"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (package time)"; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_GUI=OFF \
  -DQUILL_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" -j2 quillmap-cli >/dev/null
cli="$build/cli/quillmap-cli"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # run(log, command...): appends "wall cpu peak" of one run to `log`
  local log=$1
  shift
  # The previous run's output still being written back would take a core from this one.
  sync
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null
  read -r wall user sys rss < "$work/time"
  echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }') $rss" >> "$log"
}
# best(log, column) and median(log, column) of the runs; peak(log) is the largest.
best() { sort -n -k"$2" "$1" | head -1 | awk -v c="$2" '{ print $c }'; }
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }
peak() { sort -n -k3 "$1" | tail -1 | awk '{ print $3 }'; }
ratio() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { printf f, (b > 0 ? a / b : 0) }'; }
