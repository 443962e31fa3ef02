#pragma once
// Finds the rows near a row without comparing every pair: points are filed in bands of
// latitude, each sorted by longitude, so a query looks at the few points within the
// threshold's reach. The results are exactly those of comparing the row with every
// later row.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/distances.h"

namespace quill {

// A row's point for the check; rows without both coordinates are not `known`.
struct CheckPoint {
  GeoPoint point;
  bool known = false;
};

struct NearMatch {
  int slot = 0;
  std::int32_t metres = 0;
};

class NearIndex {
 public:
  NearIndex(const std::vector<CheckPoint>& points, std::int32_t threshold);

  // Every slot after `slot` whose distance from it is at most the threshold, in slot
  // order; nothing when `slot` has no point.
  void FindNear(int slot, std::vector<NearMatch>& out) const;
  // False when the threshold covers so much of the earth that every pair is compared.
  bool uses_bands() const { return uses_bands_; }

 private:
  struct Entry {
    double lng;
    int slot;
  };
  void ScanBand(std::int64_t band, int slot, double lo, double hi, std::vector<NearMatch>& out) const;
  double LngReach(std::int64_t band) const;

  const std::vector<CheckPoint>& points_;
  std::int32_t threshold_;
  bool uses_bands_ = false;
  double band_degrees_ = 0;
  double reach_radians_ = 0;
  std::vector<Entry> entries_;  // by band, then longitude
  std::unordered_map<std::int64_t, std::pair<std::uint32_t, std::uint32_t>> band_ranges_;
};

// The same answer by comparing `slot` with every later slot.
void FindNearByScan(const std::vector<CheckPoint>& points, std::int32_t threshold, int slot,
                    std::vector<NearMatch>& out);

}  // namespace quill
