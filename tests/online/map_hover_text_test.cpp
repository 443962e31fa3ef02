/*
 * Tests MapHoverTexts::For, which turns the text under the mouse into status text: known action
 * links become their hint, other links show as they are, a void link shows nothing, and empty text
 * shows nothing but resets the status. For the idle ready word it also keeps a count across calls
 * on one object and shows a mouse hint only on some calls.
 */
#include "online/map_hover_text.h"

#include <gtest/gtest.h>

#include "core/string_table.h"

namespace quill {
namespace {

// Hint 0 means the expected text is the hovered text itself; OnIqrAdd shares the add hint, while
// an unknown action or a name without its parentheses is shown raw.
TEST(MapHoverTextTest, LinksShowTheirActionsHint) {
  struct Case {
    std::u16string_view text;
    bool show;
    int hint;  // 0: the text itself
    bool status_reset;
  };
  const Case cases[] = {
      {u"", false, 0, true},
      {u"javascript:OnAdd()", true, msg::kMapHintAdd, false},
      {u"javascript:OnFwShowNext()", true, msg::kMapHintFwShowNext, false},
      {u"javascript:OnIqrAdd()", true, msg::kMapHintAdd, false},
      {u"javascript:OnLsInsert()", true, msg::kMapHintInsert, false},
      {u"javascript:OnLsImage()", true, msg::kMapHintImage, false},
      {u"javascript:OnFwRemove()", true, msg::kMapHintRemove, false},
      {u"javascript:void(0)", false, 0, false},
      {u"javascript:OnAddress()", true, 0, false},
      {u"javascript:OnAdd", true, 0, false},
      {u"https://www.openstreetmap.org/copyright", true, 0, false},
  };
  for (const Case& c : cases) {
    MapHoverTexts hover;
    const MapHoverText t = hover.For(c.text);
    EXPECT_EQ(t.show, c.show) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(t.status_reset, c.status_reset) << std::string(c.text.begin(), c.text.end());
    if (c.show) {
      EXPECT_EQ(t.text, c.hint ? LoadText(c.hint) : c.text);
    }
  }
}

// Over eight calls only calls 4 and 8 show anything: first the middle-click hint, then the click
// hint, each after the ready text and two spaces.
TEST(MapHoverTextTest, IdleTextShowsTheMouseHintsEveryFourthTimeInTurn) {
  MapHoverTexts hover;
  const std::u16string ready(LoadText(msg::kReadyWord));
  std::vector<std::u16string> shown;
  for (int call = 1; call <= 8; ++call) {
    const MapHoverText t = hover.For(ready);
    EXPECT_EQ(t.show, call % 4 == 0) << call;
    if (t.show) shown.push_back(t.text);
  }
  const std::u16string head = std::u16string(LoadText(msg::kReady)) + u"  ";
  EXPECT_EQ(shown, (std::vector<std::u16string>{head + std::u16string(LoadText(msg::kMapMiddleClickHint)),
                                                head + std::u16string(LoadText(msg::kMapClickHint))}));
}

}  // namespace
}  // namespace quill
