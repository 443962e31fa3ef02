#!/usr/bin/env bash
# Reading and writing a million POIs in the text and XML formats: quillmap-cli
# against GPSBabel on the same files, side by side, runs alternating between the
# two programs. Reading is FILE -> .ov2, writing is .ov2 -> FILE, so both sides do
# the same cheap .ov2 half as well.
#
#   bench/formats_vs_gpsbabel.sh [POIS] [FORMATS]
#     POIS     number of POIs (default 1000000)
#     FORMATS  any of csv txt kml gpx (default all four)
# QUILL_BENCH_RUNS (default 3) runs of each; the best wall time counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-1000000}"
formats="${2:-csv txt kml gpx}"
runs="${QUILL_BENCH_RUNS:-3}"
. "$root/bench/gpsbabel_side_by_side.sh"

# Towns spread over Europe, fifty POIs around each, every third with a phone and a
# remark, as a GPX file; the other formats are made from it as their programs write
# them: comma text by GPSBabel (its unicsv, with titles), tab text with titles as a
# spreadsheet saves it, KML as this program writes it.
(cd "$work" && perl -e '
  use strict; use warnings;
  my ($count) = @ARGV;
  srand(20261212);
  my @streets = ("Calle Mayor", "Avenida del Puerto", "Rue de la Gare", "Hauptstrasse", "Via Roma", "High Street");
  open(my $gpx, ">", "in.gpx") or die;
  open(my $txt, ">", "in.txt") or die;
  print $gpx qq(<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="bench" xmlns="http://www.topografix.com/GPX/1/1">\n);
  print $txt "Name\tLatitude\tLongitude\tPhone\tComment\r\n";
  my $towns = int(($count + 49) / 50);
  for my $t (0 .. $towns - 1) {
    my $tx = -9 + rand(39);
    my $ty = 36 + rand(24);
    for my $k (0 .. 49) {
      my $i = $t * 50 + $k;
      last if $i >= $count;
      my $lon = sprintf("%.5f", $tx + rand(0.1) - 0.05);
      my $lat = sprintf("%.5f", $ty + rand(0.1) - 0.05);
      my $name = "POI $i " . $streets[$i % @streets] . " " . ($i % 97);
      my ($phone, $remark) = $i % 3 == 0 ? (sprintf("+34 91 %03d %04d", $i % 1000, $i % 10000), "Abierto de 9 a 18") : ("", "");
      print $gpx qq(<wpt lat="$lat" lon="$lon"><name>$name</name>);
      print $gpx "<cmt>$phone</cmt><desc>$remark</desc>" if $phone ne "";
      print $gpx "</wpt>\n";
      print $txt "$name\t$lat\t$lon\t$phone\t$remark\r\n";
    }
  }
  print $gpx "</gpx>\n";
' "$count")
gpsbabel -i gpx -f "$work/in.gpx" -o unicsv -F "$work/in.csv"
"$cli" convert "$work/in.gpx" "$work/in.kml"
"$cli" convert "$work/in.gpx" "$work/in.ov2"

# GPSBabel's name of each format when reading and when writing. Its own tab format
# (tabsep) takes minutes for twenty thousand POIs, so tab text is written by its
# delimited text writer, unicsv, as comma text is.
babel_in() { case $1 in csv|txt) echo unicsv ;; *) echo "$1" ;; esac; }
babel_out() { case $1 in csv|txt) echo unicsv ;; *) echo "$1" ;; esac; }

printf '%-10s %10s %10s %10s %10s %10s %10s %8s\n' "" "quill s" "cpu s" "peak KiB" "babel s" "cpu s" "peak KiB" "ratio"
for f in $formats; do
  for way in read write; do
    rm -f "$work/q" "$work/g"
    if [ "$way" = read ]; then
      q=("$cli" convert "$work/in.$f" "$work/q.ov2")
      g=(gpsbabel -i "$(babel_in "$f")" -f "$work/in.$f" -o tomtom -F "$work/g.ov2")
    else
      q=("$cli" convert "$work/in.ov2" "$work/q.$f")
      g=(gpsbabel -i tomtom -f "$work/in.ov2" -o "$(babel_out "$f")" -F "$work/g.$f")
    fi
    for _ in $(seq "$runs"); do run "$work/q" "${q[@]}"; run "$work/g" "${g[@]}"; done
    printf '%-10s %10s %10s %10s %10s %10s %10s %8s\n' "$f $way" "$(best "$work/q" 1)" "$(best "$work/q" 2)" \
      "$(peak "$work/q")" "$(best "$work/g" 1)" "$(best "$work/g" 2)" "$(peak "$work/g")" \
      "$(ratio "$(best "$work/g" 1)" "$(best "$work/q" 1)" "%.1fx")"
  done
  # Both read the whole file: the same number of POIs came out.
  rows=$("$cli" info "$work/q.ov2" | sed -n 's/^rows: //p')
  [ "$rows" = "$count" ] || { echo "quillmap read $rows rows of $f instead of $count"; exit 1; }
done
echo "POIs: $count, best wall time of $runs alternating runs; ratio: gpsbabel / quillmap"
