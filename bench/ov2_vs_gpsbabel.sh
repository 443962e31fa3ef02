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
runs="${QUILL_BENCH_RUNS:-5}"
. "$root/bench/gpsbabel_side_by_side.sh"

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

# Each program runs once to warm up and then QUILL_BENCH_RUNS times in a row, as
# benchmark tools do; QUILL_BENCH_ALTERNATE=1 alternates the two instead, so each
# run starts with memory and caches the other program just left behind.
quill_run() { run "$1" "$cli" convert --optimise "$work/in.ov2" "$work/quill.ov2"; }
babel_run() { run "$1" gpsbabel -i tomtom -f "$work/in.ov2" -o tomtom -F "$work/gpsbabel.ov2"; }
if [ "${QUILL_BENCH_ALTERNATE:-0}" = 1 ]; then
  for _ in $(seq "$runs"); do quill_run "$work/quill"; babel_run "$work/gpsbabel"; done
else
  quill_run "$work/warm"
  for _ in $(seq "$runs"); do quill_run "$work/quill"; done
  babel_run "$work/warm"
  for _ in $(seq "$runs"); do babel_run "$work/gpsbabel"; done
fi
q_wall=$(best "$work/quill" 1); q_cpu=$(best "$work/quill" 2); q_rss=$(peak "$work/quill")
g_wall=$(best "$work/gpsbabel" 1); g_cpu=$(best "$work/gpsbabel" 2); g_rss=$(peak "$work/gpsbabel")
q_mwall=$(median "$work/quill" 1); g_mwall=$(median "$work/gpsbabel" 1)

rows=$("$cli" info "$work/quill.ov2" | sed -n 's/^rows: //p')
[ "$rows" = "$count" ] || { echo "quillmap wrote $rows rows instead of $count"; exit 1; }

printf '%-10s %10s %10s %14s %12s\n' "" "wall s" "cpu s" "median wall s" "peak KiB"
printf '%-10s %10s %10s %14s %12s\n' quillmap "$q_wall" "$q_cpu" "$q_mwall" "$q_rss"
printf '%-10s %10s %10s %14s %12s\n' gpsbabel "$g_wall" "$g_cpu" "$g_mwall" "$g_rss"
echo "POIs: $count, order: $order, file: $(stat -c %s "$work/in.ov2") bytes, best of $runs runs$([ "${QUILL_BENCH_ALTERNATE:-0}" = 1 ] && echo ", alternating")"
echo "time ratio (gpsbabel / quillmap, wall): $(ratio "$g_wall" "$q_wall" "%.1fx")"
echo "time ratio (gpsbabel / quillmap, cpu):  $(ratio "$g_cpu" "$q_cpu" "%.1fx")"
echo "time ratio (gpsbabel / quillmap, median wall): $(ratio "$g_mwall" "$q_mwall" "%.1fx")"
echo "peak memory ratio (quillmap / gpsbabel): $(ratio "$q_rss" "$g_rss" "%.2f")"
