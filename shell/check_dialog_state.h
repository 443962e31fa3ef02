#pragma once
// Dialog 6010 "Comprobar POIs" without its widgets: which controls are enabled, the
// unit labels, what "Aceptar" stores; and where the results window goes.
#include <string>
#include <string_view>

#include "core/settings.h"
#include "editing/check_options.h"

namespace quill {

class CheckDialogState {
 public:
  // The stored choices, less what this document does not allow.
  CheckDialogState(const CheckPoisOptions& stored, DocumentKind kind, int row_count, bool metric);

  const CheckAvailability& available() const { return available_; }
  CheckPoisOptions& choices() { return choices_; }
  bool AcceptEnabled() const;
  bool DistanceEnabled() const { return choices_.near_distances; }
  // The labels of the large and the small unit button.
  std::u16string_view UnitText(bool large) const;
  // The number field's first text: the stored number, empty while none was stored.
  std::u16string NumberText() const;

  // "Aceptar" with the field's text: 0 and the choices completed (number, threshold),
  // or the message to show while the dialog stays open.
  int Accept(std::u16string_view number_text);

 private:
  CheckAvailability available_;
  CheckPoisOptions choices_;
  bool metric_;
};

// The results window's rectangle: the saved place kept on the work area (centred when
// none was saved), at least its minimum size and no larger than the room it has.
struct WindowRect {
  int left = 0, top = 0, width = 0, height = 0;
};
WindowRect PlaceCheckResults(const CheckPoiGeometry& saved, const WorkArea& area);

}  // namespace quill
