#pragma once
// The status text for what the pointer is over in the map page: the page's action
// links ("javascript:OnAdd()") show the hint of their action.
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// The text to show: an action's hint, or the text as it came. nullopt: nothing to
// show (no text, or the page's "void" links).
std::optional<std::u16string> MapHoverStatus(std::u16string_view hovered);

}  // namespace quill
