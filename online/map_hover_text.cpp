#include "online/map_hover_text.h"

#include "core/string_table.h"

namespace quill {
namespace {

// The hint of each page action name (ids kMapEventAdd on): the first 27 in order,
// then the names that share a hint.
int HintOf(int name_index) {
  constexpr int kShared[] = {msg::kMapHintAdd, msg::kMapHintAdd, msg::kMapHintInsert, msg::kMapHintImage,
                             msg::kMapHintRemove};
  constexpr int kOwnHints = msg::kMapHintFwShowNext - msg::kMapHintAdd + 1;
  return name_index < kOwnHints ? msg::kMapHintAdd + name_index : kShared[name_index - kOwnHints];
}

constexpr int kActionNames = msg::kMapEventFwRemove - msg::kMapEventAdd + 1;

}  // namespace

MapHoverText MapHoverTexts::For(std::u16string_view text) {
  MapHoverText out;
  if (text.empty()) return out;
  if (text == LoadText(msg::kReadyWord)) {
    // The page's idle text shows the mouse hints now and then, in turn.
    if (++ready_calls_ % 4 != 0) return out;
    out.show = true;
    out.status_reset = false;
    out.text = std::u16string(LoadText(msg::kReady)) + u"  " +
               std::u16string(LoadText(ready_calls_ % 8 == 0 ? msg::kMapClickHint : msg::kMapMiddleClickHint));
    return out;
  }
  constexpr std::u16string_view kScheme = u"javascript:";
  if (text.substr(0, kScheme.size()) == kScheme) {
    const std::u16string_view call = text.substr(kScheme.size());
    // The names, then "void", which shows nothing.
    for (int i = 0; i <= kActionNames; ++i) {
      const std::u16string_view name = LoadText(i < kActionNames ? msg::kMapEventAdd + i : msg::kMapEventVoid);
      if (call.size() <= name.size() || call.substr(0, name.size()) != name || call[name.size()] != u'(') continue;
      out.status_reset = false;
      if (i == kActionNames) return out;
      out.show = true;
      out.text = LoadText(HintOf(i));
      return out;
    }
  }
  out.show = true;
  out.status_reset = false;
  out.text = text;
  return out;
}

}  // namespace quill
