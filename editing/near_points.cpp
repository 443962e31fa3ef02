/*
 * Indexes the rows' points for the near-points check. Known points are sorted by latitude band and
 * then by normalised longitude, and a map holds each band's range of entries. A query scans its
 * own band and both neighbours within a longitude window widened for latitude, keeps only later
 * slots, and sorts the matches by slot so they equal the plain scan. Thresholds too large for
 * bands fall back to that scan.
 */
#include "editing/near_points.h"

#include <algorithm>
#include <cmath>

namespace quill {
namespace {

constexpr double kPi = 3.141592653589793;
// Beyond this reach (about 3000 km) bands save little; compare every pair.
constexpr double kMaxBandReach = 0.5;

// Maps any longitude into [-180, 180): 190 becomes fmod(370, 360) = 10, then -170; -190 becomes
// -10, plus 360 = 350, then 170.
double NormalLng(double lng) {
  if (lng >= -180 && lng < 180) return lng;
  double x = std::fmod(lng + 180, 360);
  if (x < 0) x += 360;
  return x - 180;
}

void AddIfNear(const std::vector<CheckPoint>& points, std::int32_t threshold, int base, int slot,
               std::vector<NearMatch>& out) {
  // Points lacking both coordinates never match.
  if (!points[slot].known) return;
  const std::int32_t d = Metres(points[base].point, points[slot].point);
  // The threshold is inclusive: a pair exactly threshold metres apart matches.
  if (d <= threshold) out.push_back({slot, d});
}

}  // namespace

void FindNearByScan(const std::vector<CheckPoint>& points, std::int32_t threshold, int slot,
                    std::vector<NearMatch>& out) {
  out.clear();
  if (!points[slot].known) return;
  // Only later slots are compared, so each pair is reported once, from its earlier slot.
  for (int q = slot + 1; q < static_cast<int>(points.size()); ++q) AddIfNear(points, threshold, slot, q, out);
}

NearIndex::NearIndex(const std::vector<CheckPoint>& points, std::int32_t threshold)
    : points_(points), threshold_(threshold) {
  // Metres are truncated, so a pair counts up to threshold + 1 exclusive; one more
  // metre covers the rounding of acos for nearly equal points.
  reach_radians_ = (static_cast<double>(threshold) + 2) / kEarthRadius;
  uses_bands_ = reach_radians_ <= kMaxBandReach;
  if (!uses_bands_) return;
  // A band is exactly as tall as the reach, so any point within reach lies in the query's band or
  // one of its two neighbours.
  band_degrees_ = reach_radians_ / kDegToRad;
  std::vector<std::pair<std::int64_t, Entry>> filed;
  filed.reserve(points.size());
  for (int s = 0; s < static_cast<int>(points.size()); ++s) {
    if (!points[s].known) continue;
    const GeoPoint& p = points[s].point;
    // Latitudes are clamped so that stray values fall into the edge bands. With 1-degree bands,
    // latitude 45.3 gives floor(135.3) = band 135.
    const auto band = static_cast<std::int64_t>(std::floor((std::clamp(p.lat, -90.0, 90.0) + 90) / band_degrees_));
    filed.push_back({band, {NormalLng(p.lng), s}});
  }
  // Sorting keeps each band's entries contiguous and ascending by longitude, which ScanBand's
  // lower_bound depends on.
  std::sort(filed.begin(), filed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.lng < b.second.lng;
  });
  entries_.reserve(filed.size());
  for (std::size_t i = 0; i < filed.size(); ++i) {
    // The first entry of a band opens an empty half-open range [i, i), and each entry then moves
    // its end to i + 1.
    if (i == 0 || filed[i].first != filed[i - 1].first)
      band_ranges_[filed[i].first] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i)};
    band_ranges_[filed[i].first].second = static_cast<std::uint32_t>(i + 1);
    entries_.push_back(filed[i].second);
  }
}

// How far in longitude a point of this band or its neighbours can be from a point
// within reach: the widest at the band's edge nearest a pole; everything near a pole.
double NearIndex::LngReach(std::int64_t band) const {
  // The edges span the three bands scanned, band - 1 to band + 1. polar is the edge latitude
  // farther from the equator, where a circle of the reach spans the most longitude.
  const double low = (band - 1) * band_degrees_ - 90, high = (band + 2) * band_degrees_ - 90;
  const double polar = std::min(90.0, std::max(std::fabs(low), std::fabs(high))) * kDegToRad;
  // The reach crosses a pole, so every longitude must be scanned.
  if (polar + reach_radians_ >= kPi / 2) return 360;
  const double s = std::sin(reach_radians_) / std::cos(polar);
  if (s >= 1) return 360;
  // asin(sin(reach) / cos(latitude)) is the longitude half-width of a circle with that angular
  // radius; the tiny margin keeps rounding from excluding a border point.
  return std::asin(s) / kDegToRad + 1e-9;
}

void NearIndex::ScanBand(std::int64_t band, int slot, double lo, double hi, std::vector<NearMatch>& out) const {
  auto found = band_ranges_.find(band);
  if (found == band_ranges_.end()) return;
  auto first = entries_.begin() + found->second.first, last = entries_.begin() + found->second.second;
  // The binary search relies on the longitude order within the band's range.
  auto it = std::lower_bound(first, last, lo, [](const Entry& e, double v) { return e.lng < v; });
  for (; it != last && it->lng <= hi; ++it)
    if (it->slot > slot) AddIfNear(points_, threshold_, slot, it->slot, out);
}

void NearIndex::FindNear(int slot, std::vector<NearMatch>& out) const {
  if (!uses_bands_) return FindNearByScan(points_, threshold_, slot, out);
  out.clear();
  if (!points_[slot].known) return;
  const GeoPoint& p = points_[slot].point;
  const auto band = static_cast<std::int64_t>(std::floor((std::clamp(p.lat, -90.0, 90.0) + 90) / band_degrees_));
  const double reach = LngReach(band);
  const double lng = NormalLng(p.lng);
  for (std::int64_t b = band - 1; b <= band + 1; ++b) {
    // A window of 180 or more covers the whole band.
    if (reach >= 180) {
      ScanBand(b, slot, -180, 180, out);
      continue;
    }
    // Across the antimeridian the window continues at the other end.
    const double lo = lng - reach, hi = lng + reach;
    ScanBand(b, slot, std::max(lo, -180.0), std::min(hi, 180.0), out);
    // With longitude 179 and reach 2, the window 177 to 181 is scanned as [177, 180] plus [-180,
    // -179]. Since reach stays below 180, the two pieces never overlap.
    if (lo < -180) ScanBand(b, slot, lo + 360, 180, out);
    if (hi > 180) ScanBand(b, slot, -180, hi - 360, out);
  }
  // Bands and window pieces are visited out of slot order, so sorting restores the slot order the
  // plain scan gives.
  std::sort(out.begin(), out.end(), [](const NearMatch& a, const NearMatch& b) { return a.slot < b.slot; });
}

}  // namespace quill
