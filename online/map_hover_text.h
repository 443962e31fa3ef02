#pragma once
// What the status bar shows while the pointer is over the map page: the hint of the
// page's action under the pointer (a link "javascript:OnAdd()" shows the Add hint),
// other texts as they come. The panel passes the web view's hovered link or status
// text; nothing is shown while the cell editor is open or the splitter is dragged.
//
//   MapHoverTexts hover;
//   MapHoverText t = hover.For(text);
//   if (t.show) status bar shows t.text; doc.status_reset = t.status_reset
#include <string>
#include <string_view>

namespace quill {

struct MapHoverText {
  bool show = false;
  std::u16string text;
  // The status bar goes back to "Listo" on the next tick.
  bool status_reset = true;
};

class MapHoverTexts {
 public:
  MapHoverText For(std::u16string_view text);

 private:
  int ready_calls_ = 0;
};

}  // namespace quill
