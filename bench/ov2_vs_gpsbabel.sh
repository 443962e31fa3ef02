#!/usr/bin/env bash
# Opening and saving a million POIs in the optimised .ov2 layout: quillmap-cli
# against GPSBabel (format tomtom) on the same generated file, side by side.
# Prints wall time, CPU time and peak memory of each, and the ratios.
#
#   bench/ov2_vs_gpsbabel.sh [POIS] [ORDER]
#     POIS   number of POIs (default 1000000)
#     ORDER  towns (default): POIs listed town by town, as POI collections usually
#            are; shuffled: the same POIs in random order (worst case for caches)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-1000000}"
order="${2:-towns}"
build="${QUILL_RELEASE_BUILD:-$root/build-release}"
runs="${QUILL_BENCH_RUNS:-3}"

command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed (scripts/setup)"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (package time)"; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_GUI=OFF \
  -DQUILL_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" -j2 quillmap-cli >/dev/null
cli="$build/cli/quillmap-cli"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Towns spread over Europe, fifty POIs around each, named and some with phones.
perl -e '
  use strict; use warnings;
  my ($count, $order) = @ARGV;
  srand(20261212);
  my @streets = ("Calle Mayor", "Avenida del Puerto", "Rue de la Gare", "Hauptstrasse", "Via Roma", "High Street");
  my $towns = int(($count + 49) / 50);
  my @records;
  for my $t (0 .. $towns - 1) {
    my $tx = int(-900000 + rand(3900000));
    my $ty = int(3600000 + rand(2400000));
    for my $k (0 .. 49) {
      my $i = $t * 50 + $k;
      last if $i >= $count;
      my $x = $tx + int(rand(10000)) - 5000;
      my $y = $ty + int(rand(10000)) - 5000;
      my $name = "POI $i " . $streets[$i % @streets] . " " . ($i % 97);
      $name .= ">+34 91 " . sprintf("%03d %04d", $i % 1000, $i % 10000) if $i % 3 == 0;
      push @records, pack("C V l< l<", 2, 14 + length($name), $x, $y) . $name . "\0";
    }
  }
  if ($order eq "shuffled") {
    for (my $i = @records - 1; $i > 0; --$i) { my $j = int(rand($i + 1)); @records[$i, $j] = @records[$j, $i]; }
  }
  binmode STDOUT;
  print @records;
' "$count" "$order" > "$work/in.ov2"

# Best wall and CPU time and the largest peak memory of each program over several
# runs. The runs alternate, so a busy moment of the machine hits both alike.
best() {  # best(file, wall, cpu, rss): keeps the best times and the largest peak in `file`
  local file=$1 wall=$2 cpu=$3 rss=$4
  if [ -s "$file" ]; then
    read -r bw bc bp < "$file"
    awk -v a="$wall" -v b="$bw" 'BEGIN { exit !(a < b) }' && bw=$wall
    awk -v a="$cpu" -v b="$bc" 'BEGIN { exit !(a < b) }' && bc=$cpu
    [ "$rss" -gt "$bp" ] && bp=$rss
    echo "$bw $bc $bp" > "$file"
  else
    echo "$wall $cpu $rss" > "$file"
  fi
}
run() {  # run(result file, command...)
  local file=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null
  read -r wall user sys rss < "$work/time"
  best "$file" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')" "$rss"
}
for _ in $(seq "$runs"); do
  run "$work/quill" "$cli" convert --optimise "$work/in.ov2" "$work/quill.ov2"
  run "$work/gpsbabel" gpsbabel -i tomtom -f "$work/in.ov2" -o tomtom -F "$work/gpsbabel.ov2"
done
read -r q_wall q_cpu q_rss < "$work/quill"
read -r g_wall g_cpu g_rss < "$work/gpsbabel"

rows=$("$cli" info "$work/quill.ov2" | sed -n 's/^rows: //p')
[ "$rows" = "$count" ] || { echo "quillmap wrote $rows rows instead of $count"; exit 1; }

printf '%-10s %10s %10s %12s\n' "" "wall s" "cpu s" "peak KiB"
printf '%-10s %10s %10s %12s\n' quillmap "$q_wall" "$q_cpu" "$q_rss"
printf '%-10s %10s %10s %12s\n' gpsbabel "$g_wall" "$g_cpu" "$g_rss"
echo "POIs: $count, order: $order, file: $(stat -c %s "$work/in.ov2") bytes, best of $runs runs"
ratio() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { printf f, (b > 0 ? a / b : 0) }'; }
echo "time ratio (gpsbabel / quillmap, wall): $(ratio "$g_wall" "$q_wall" "%.1fx")"
echo "time ratio (gpsbabel / quillmap, cpu):  $(ratio "$g_cpu" "$q_cpu" "%.1fx")"
echo "peak memory ratio (quillmap / gpsbabel): $(ratio "$q_rss" "$g_rss" "%.2f")"
