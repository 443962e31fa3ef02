#pragma once
// What the user asked the POI check for: the passes and the near-distance threshold.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/poi_types.h"

namespace quill {

// The three passes, numbered as the results window's title and status texts are.
enum class CheckPass : int { SimilarNames = 0, NearDistances = 1, EmptyCoordinates = 2 };

// The highest threshold: one below DistanceUnknown, so an unknown distance never counts as near.
inline constexpr std::int32_t kMaxCheckThreshold = DistanceUnknown - 1;
inline constexpr int kMaxDistanceDigits = 9;

struct CheckPoisOptions {
  bool similar_names = false;
  bool near_distances = false;
  bool empty_coordinates = false;
  std::uint32_t number = 0;  // as typed
  bool large_unit = false;   // km or mi; else m or ft
  std::int32_t threshold = 0;
};

// The distance field's text: cleaned, then only decimal digits (at most nine); an empty
// field is 0. Nothing when the text is refused.
std::optional<std::uint32_t> ParseDistanceNumber(std::u16string_view text);

// Metres for the number in the chosen unit, truncated and capped at kMaxCheckThreshold.
std::int32_t ThresholdMetres(std::uint32_t number, bool large_unit, bool metric);

// Which passes a document allows: cameras have no similar-names check, a phonebook
// only that one, and fewer than two rows leave only the empty-coordinates check.
struct CheckAvailability {
  bool similar_names = true;
  bool near_distances = true;
  bool empty_coordinates = true;
};
CheckAvailability AvailableChecks(DocumentKind kind, int row_count);
// Clears the choices the document does not allow.
void ApplyAvailability(const CheckAvailability& available, CheckPoisOptions& options);

}  // namespace quill
