// The hand-over messages: what another process sends is checked to the byte.
#include "shell/handover_messages.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Each Encode call is fed straight into its Decode partner, so a field that comes back unchanged
// shows both sides agree on where it sits in the bytes.
TEST(HandoverMessagesTest, EachMessageComesBackAsItLeft) {
  EXPECT_EQ(DecodeQuery(EncodeQuery(0xA1B2C3D4u)), 0xA1B2C3D4u);
  const auto answer = DecodeAnswer(EncodeAnswer({7, WindowClass::kRouteEditor, Readiness::kNotPlainPois}));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->token, 7u);
  EXPECT_EQ(answer->window_class, WindowClass::kRouteEditor);
  EXPECT_EQ(answer->readiness, Readiness::kNotPlainPois);
  // Four bytes of row data sent with layout kFullRow must come back byte for byte, with the layout
  // intact.
  const std::vector<std::uint8_t> data = {'A', 0, 0, 0};
  const auto payload = EncodeRows(9, HandoverLayout::kFullRow, data);
  const auto rows = DecodeRows(payload);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->layout, HandoverLayout::kFullRow);
  EXPECT_EQ(std::vector<std::uint8_t>(rows->data.begin(), rows->data.end()), data);
  const auto received = DecodeReceived(EncodeReceived({3, 12, 14478}));
  ASSERT_TRUE(received);
  EXPECT_EQ(received->inserted, 12u);
  EXPECT_EQ(received->message_id, 14478u);
}

// Every payload here is a byte short, a byte too long, or holds a value outside its enum, and each
// decoder must refuse it with an empty optional.
TEST(HandoverMessagesTest, MalformedPayloadsAreRefused) {
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    const char* what;
    bool decodes;
  } cases[] = {
      {"query too short", DecodeQuery(Bytes{1, 2, 3}).has_value()},
      {"query too long", DecodeQuery(Bytes{1, 2, 3, 4, 5}).has_value()},
      {"answer of an unknown class", DecodeAnswer(Bytes{1, 0, 0, 0, 3, 7}).has_value()},
      {"answer with an unknown readiness", DecodeAnswer(Bytes{1, 0, 0, 0, 1, 5}).has_value()},
      {"answer cut short", DecodeAnswer(Bytes{1, 0, 0, 0, 1}).has_value()},
      {"rows without a layout", DecodeRows(Bytes{1, 0, 0, 0}).has_value()},
      {"rows of layout 0", DecodeRows(Bytes{1, 0, 0, 0, 0, 0, 0}).has_value()},
      {"rows of layout 4", DecodeRows(Bytes{1, 0, 0, 0, 4, 0, 0}).has_value()},
      {"confirmation cut short", DecodeReceived(Bytes(11, 0)).has_value()},
  };
  // The case's label goes out with a failure, so the payload that was wrongly accepted can be
  // named.
  for (const Case& c : cases) EXPECT_FALSE(c.decodes) << c.what;
}

}  // namespace
}  // namespace quill
