/*
 * Turns the check dialog's distance field into a threshold in metres, and limits the chosen passes
 * to those the document kind and its row count allow.
 */
#include "editing/check_options.h"

#include <string>

#include "core/text.h"

namespace quill {

std::optional<std::uint32_t> ParseDistanceNumber(std::u16string_view text) {
  std::u16string cleaned(text);
  CleanText(cleaned);
  // Nine digits reach at most 999,999,999, which fits uint32 during the multiply-add. An empty
  // field loops zero times and gives 0.
  if (cleaned.size() > kMaxDistanceDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (char16_t c : cleaned) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(c - u'0');
  }
  return number;
}

std::int32_t ThresholdMetres(std::uint32_t number, bool large_unit, bool metric) {
  // Nine digits of kilometres or miles do not fit 32 bits.
  double metres;
  if (metric) metres = large_unit ? number * 1000.0 : number;
  else metres = number * (large_unit ? 1609.344 : 0.3048);
  const auto whole = static_cast<std::int64_t>(metres);
  return static_cast<std::int32_t>(whole > kMaxCheckThreshold ? kMaxCheckThreshold : whole);
}

CheckAvailability AvailableChecks(DocumentKind kind, int row_count) {
  CheckAvailability a;
  if (kind == DocumentKind::Cameras) a.similar_names = false;
  if (kind == DocumentKind::Phonebook) a.near_distances = a.empty_coordinates = false;
  // With fewer than two rows there is no pair to compare, so both pair checks go.
  if (row_count < 2) a.similar_names = a.near_distances = false;
  return a;
}

void ApplyAvailability(const CheckAvailability& available, CheckPoisOptions& options) {
  options.similar_names = options.similar_names && available.similar_names;
  options.near_distances = options.near_distances && available.near_distances;
  options.empty_coordinates = options.empty_coordinates && available.empty_coordinates;
}

}  // namespace quill
