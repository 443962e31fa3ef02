/*
 * Checks MapHoverStatus, which turns the link under the mouse on the map page into status text. A
 * javascript action it knows shows that action's loaded hint, and several actions share one hint.
 * Any other text comes back as it came, while void or an empty link shows nothing.
 */
#include "shell/map_hover_hint.h"

#include <gtest/gtest.h>

#include "core/string_ids.h"
#include "core/string_table.h"

namespace quill {
namespace {

TEST(MapHoverHint, ActionLinksShowTheirHintOtherTextsAsTheyCome) {
  struct Case {
    const char* what;
    std::u16string hovered;
    std::optional<std::u16string> shown;
  };
  // The add hint is loaded once because two cases expect it.
  const std::u16string add(LoadText(msg::kMapHintAdd));
  // kMapHintAdd + 26 holds only if the 27 hint ids are consecutive in action order. A name must
  // match exactly, with its call brackets or argument, so a longer name or a bare name falls
  // through unchanged.
  const Case cases[] = {
      {"first action", u"javascript:OnAdd()", add},
      {"an action in the middle", u"javascript:OnDelete()", std::u16string(LoadText(msg::kMapHintDelete))},
      {"last of the 27 in order", u"javascript:OnFwShowNext()",
       std::u16string(LoadText(msg::kMapHintAdd + 26))},
      {"shares the add hint", u"javascript:OnIqrAdd()", add},
      {"shares the image hint", u"javascript:OnLsImage(3)", std::u16string(LoadText(msg::kMapHintImage))},
      {"shares the remove hint", u"javascript:OnFwRemove()", std::u16string(LoadText(msg::kMapHintRemove))},
      {"a longer name is not its prefix", u"javascript:OnAddress()", u"javascript:OnAddress()"},
      {"without the call", u"javascript:OnAdd", u"javascript:OnAdd"},
      {"void shows nothing", u"javascript:void(0)", std::nullopt},
      {"nothing hovered", u"", std::nullopt},
      {"an ordinary link", u"https://www.openstreetmap.org/copyright", u"https://www.openstreetmap.org/copyright"},
  };
  // The optional is compared whole, so an empty result and empty text are told apart.
  for (const Case& c : cases) EXPECT_EQ(MapHoverStatus(c.hovered), c.shown) << c.what;
}

}  // namespace
}  // namespace quill
