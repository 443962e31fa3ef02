#!/usr/bin/env bash
# The POI check on a generated file of realistic POIs, side by side in one run:
#   near:    quillmap-cli check --near (every group listed) against GPSBabel's
#            position filter (a pairwise scan) at the same distance;
#   similar: quillmap-cli check --similar against quillmap-cli dump of the same file.
# Prints the wall time of each and the ratios.
#
#   bench/check_vs_gpsbabel.sh [POIS] [METRES]   (defaults 100000 and 50)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-100000}"
metres="${2:-50}"
. "$root/bench/gpsbabel_side_by_side.sh"

# Towns over Spain, fifty POIs around each; names from a small vocabulary of kinds,
# streets and numbers, so similar names are common as in real collections.
python3 - "$count" > "$work/pois.gpx" <<'PY'
import random, sys
random.seed(20261212)
n = int(sys.argv[1])
kinds = ["Bar", "Restaurante", "Farmacia", "Gasolinera", "Hotel", "Café", "Panadería", "Museo", "Parking", "Banco"]
streets = ["Mayor", "del Puerto", "de la Estación", "Real", "San Juan", "Nueva", "del Carmen", "Alcalá", "Gran Vía"]
print('<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="bench">')
for t in range(0, n, 50):
    tlat, tlon = random.uniform(36.5, 43.5), random.uniform(-8.5, 3)
    for k in range(min(50, n - t)):
        lat, lon = tlat + random.gauss(0, 0.01), tlon + random.gauss(0, 0.01)
        name = "%s %s %d" % (random.choice(kinds), random.choice(streets), random.randint(1, 400))
        print('<wpt lat="%.5f" lon="%.5f"><name>%s</name></wpt>' % (lat, lon, name))
print('</gpx>')
PY

seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); echo "$e - $s" | bc -l; }

ours_near=$(seconds "$cli" check --near "$metres" --unit m "$work/pois.gpx")
babel_near=$(seconds gpsbabel -i gpx -f "$work/pois.gpx" -x position,distance="${metres}m" -o gpx -F "$work/out.gpx")
ours_similar=$(seconds "$cli" check --similar "$work/pois.gpx")
dump=$(seconds "$cli" dump "$work/pois.gpx")
groups=$("$cli" check --near "$metres" --unit m "$work/pois.gpx" 2>/dev/null | cut -f2 | uniq | wc -l)

printf 'POIs %d, near threshold %d m, near groups listed %d\n' "$count" "$metres" "$groups"
printf 'check --near      %8.3f s\n' "$ours_near"
printf 'gpsbabel position %8.3f s   (%.0fx)\n' "$babel_near" "$(echo "$babel_near / $ours_near" | bc -l)"
printf 'check --similar   %8.3f s\n' "$ours_similar"
printf 'dump              %8.3f s   (similar/dump %.1fx)\n' "$dump" "$(echo "$ours_similar / $dump" | bc -l)"
