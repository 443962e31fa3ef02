/*
 * Maps the text under the pointer in the map page to a status line. Plain texts pass through
 * unchanged; "javascript:" links are matched against the action names in the string table and
 * replaced by their hint through HintOfAction.
 */
#include "shell/map_hover_hint.h"

#include "core/string_ids.h"
#include "core/string_table.h"

namespace quill {

namespace {

// The actions after the first 27 share hints with earlier ones.
int HintOfAction(int name_id) {
  switch (name_id) {
    case msg::kMapEventLsAdd:
    case msg::kMapEventIqrAdd: return msg::kMapHintAdd;
    case msg::kMapEventLsInsert: return msg::kMapHintInsert;
    case msg::kMapEventLsImage: return msg::kMapHintImage;
    case msg::kMapEventFwRemove: return msg::kMapHintRemove;
    // Event ids and hint ids run in parallel from kMapEventAdd and kMapHintAdd, so the offset
    // carries over; the cases above reuse earlier hints.
    default: return msg::kMapHintAdd + (name_id - msg::kMapEventAdd);
  }
}

}  // namespace

std::optional<std::u16string> MapHoverStatus(std::u16string_view hovered) {
  if (hovered.empty()) return std::nullopt;
  constexpr std::u16string_view kScript = u"javascript:";
  if (hovered.substr(0, kScript.size()) != kScript) return std::u16string(hovered);
  const std::u16string_view call = hovered.substr(kScript.size());
  const auto names = [call](int id) {
    const std::u16string_view name = LoadText(id);
    // The name must be followed directly by '(': for a name "OnAdd", "OnAdd()" matches while
    // "OnAddX()" and a bare "OnAdd" do not.
    return call.size() > name.size() && call.substr(0, name.size()) == name && call[name.size()] == u'(';
  };
  if (names(msg::kMapEventVoid)) return std::nullopt;
  // The first id in the range whose name matches decides the hint.
  for (int id = msg::kMapEventAdd; id <= msg::kMapEventFwRemove; ++id) {
    if (names(id)) return std::u16string(LoadText(HintOfAction(id)));
  }
  return std::u16string(hovered);
}

}  // namespace quill
