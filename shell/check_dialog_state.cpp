/*
 * Keeps the check dialog's choices, trimmed to what the document allows. From them it derives the
 * enabled states, unit labels, the number field's text and what Aceptar stores. It also places the
 * results window inside the work area.
 */
#include "shell/check_dialog_state.h"

#include <algorithm>

#include "core/string_ids.h"

namespace quill {

CheckDialogState::CheckDialogState(const CheckPoisOptions& stored, DocumentKind kind, int row_count, bool metric)
    : available_(AvailableChecks(kind, row_count)), choices_(stored), metric_(metric) {
  ApplyAvailability(available_, choices_);
}

bool CheckDialogState::AcceptEnabled() const {
  // Aceptar needs at least one of the three checks chosen.
  return choices_.similar_names || choices_.near_distances || choices_.empty_coordinates;
}

std::u16string_view CheckDialogState::UnitText(bool large) const {
  if (metric_) return large ? u"km" : u"m";
  return large ? u"mi" : u"pi";
}

std::u16string CheckDialogState::NumberText() const {
  // A stored 0 stands for no number, so the field starts empty.
  if (choices_.number == 0) return {};
  const std::string digits = std::to_string(choices_.number);
  return std::u16string(digits.begin(), digits.end());
}

int CheckDialogState::Accept(std::u16string_view number_text) {
  // With the distance check off, the field's text is neither parsed nor stored.
  if (!choices_.near_distances) return 0;
  const std::optional<std::uint32_t> number = ParseDistanceNumber(number_text);
  if (!number) return msg::kBadDistance;
  choices_.number = *number;
  choices_.threshold = ThresholdMetres(*number, choices_.large_unit, metric_);
  return 0;
}

WindowRect PlaceCheckResults(const CheckPoiGeometry& saved, const WorkArea& area) {
  const int min_w = kCheckPoiMinWidth, min_h = kCheckPoiMinHeight;
  // With an area of 0..1000 and a size of 400, an unsaved place gives 300 and a saved 900 gives
  // 600. A value at or below the low edge gives the low edge.
  const auto place = [](std::optional<int> at, int low, int high, int size) {
    const int centred = low + (high - low - size) / 2;
    const int value = at.value_or(centred);
    return value > low ? std::min(value, high - size) : low;
  };
  WindowRect r;
  r.left = place(saved.left, area.left, area.right, min_w);
  r.top = place(saved.top, area.top, area.bottom, min_h);
  // At least the minimum width, even when the room to the right of `left` is smaller.
  r.width = std::max(min_w, std::min(std::max(saved.width, min_w), area.right - r.left));
  r.height = std::max(min_h, std::min(std::max(saved.height, min_h), area.bottom - r.top));
  return r;
}

}  // namespace quill
