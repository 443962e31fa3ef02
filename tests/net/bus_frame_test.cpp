/*
 * Checks BusFrameDecoder against byte streams built with BusFrameHeader. Frames fed in any split
 * must come out whole and in order. Streams that break the header rules must be refused at the
 * earliest byte, after which the decoder stays broken. A partial frame must leave the decoder
 * waiting. Each test feeds bytes with Feed, which returns false on refusal, then calls Next until
 * it yields nothing; mid_frame and broken report the decoder's state between feeds.
 */
#include "net/bus_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds one frame as the decoder expects it: the header for `kind` and the payload length, then
// the payload bytes.
Bytes Frame(std::uint32_t kind, const Bytes& payload) {
  auto header = BusFrameHeader(kind, static_cast<std::uint32_t>(payload.size()));
  Bytes bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

Bytes Pattern(std::size_t size, int seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return bytes;
}

// Calls Next until it returns an empty optional, so every frame complete so far is taken out and a
// partial one stays inside the decoder.
std::vector<BusFrame> Drain(BusFrameDecoder& decoder) {
  std::vector<BusFrame> frames;
  while (auto frame = decoder.Next()) frames.push_back(std::move(*frame));
  return frames;
}

struct Sent {
  std::uint32_t kind;
  Bytes payload;
};

const std::vector<Sent>& ThreeFrames() {
  // Kinds 1, 7 and 0x01020304 with payloads of 0, 5 and 300 bytes: an empty frame, a short one,
  // and one whose kind has a nonzero value in each of its four bytes. The vector is built once, as
  // a function-local static.
  static const std::vector<Sent> frames = {{1, {}}, {7, Pattern(5, 1)}, {0x01020304, Pattern(300, 2)}};
  return frames;
}

Bytes Stream(const std::vector<Sent>& frames) {
  Bytes stream;
  for (const auto& sent : frames) {
    Bytes frame = Frame(sent.kind, sent.payload);
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  return stream;
}

void ExpectFrames(const std::vector<BusFrame>& got, const std::string& where) {
  const auto& sent = ThreeFrames();
  ASSERT_EQ(got.size(), sent.size()) << where;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(got[i].kind, sent[i].kind) << where << " frame " << i;
    EXPECT_EQ(got[i].payload, sent[i].payload) << where << " frame " << i;
  }
}

// Wherever the stream is cut, and in pieces of any size, the same frames come out.
TEST(BusFrameDecoderTest, FramesSurviveEveryCut) {
  Bytes stream = Stream(ThreeFrames());
  std::span<const std::uint8_t> all(stream);
  // The cut runs from 0 up to the full size, so at each end one half is empty. Each cut gets a
  // fresh decoder, and once all bytes are fed none may be left mid-frame.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    BusFrameDecoder decoder;
    ASSERT_TRUE(decoder.Feed(all.first(cut)));
    auto frames = Drain(decoder);
    ASSERT_TRUE(decoder.Feed(all.subspan(cut)));
    auto rest = Drain(decoder);
    frames.insert(frames.end(), rest.begin(), rest.end());
    ExpectFrames(frames, "cut at " + std::to_string(cut));
    EXPECT_FALSE(decoder.mid_frame());
  }
  for (std::size_t piece : {1, 3, 11, 12, 13, 64}) {
    BusFrameDecoder decoder;
    std::vector<BusFrame> frames;
    // The last piece is shorter when the stream size is not a multiple of `piece`.
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      ASSERT_TRUE(decoder.Feed(all.subspan(at, std::min(piece, stream.size() - at))));
      auto got = Drain(decoder);
      frames.insert(frames.end(), got.begin(), got.end());
    }
    ExpectFrames(frames, "pieces of " + std::to_string(piece));
  }
}

// What a stranger or a broken sender may send; each byte is fed on its own so a
// stream is refused as early as it can be, never after waiting for the claimed payload.
TEST(BusFrameDecoderTest, RefusesStreamsThatBreakTheRules) {
  constexpr std::size_t kCap = 1000;
  Bytes good = Frame(3, Pattern(10, 3));
  Bytes wrong_magic = good;
  wrong_magic[0] = 'X';
  Bytes wrong_version = good;
  // Only byte index 3 changes, so this case expects the refusal once 4 bytes are in.
  wrong_version[3] = 2;
  Bytes at_cap = Frame(4, Pattern(kCap, 4));
  Bytes over_cap = Frame(4, Pattern(kCap + 1, 4));
  Bytes huge_claim = Frame(5, {});
  huge_claim[11] = 0xFF;  // claims 4 GiB with no payload behind it
  // The good frame must be delivered whole; then the first garbage byte is refused, at good.size()
  // + 1 bytes fed.
  Bytes good_then_garbage = good;
  good_then_garbage.insert(good_then_garbage.end(), {'G', 'E', 'T', ' '});
  struct Case {
    const char* what;
    Bytes bytes;
    std::size_t frames;      // complete frames handed out
    std::size_t refused_at;  // bytes fed when it is refused; 0: never
  };
  const Case cases[] = {
      {"good frame", good, 1, 0},
      {"wrong magic refused at its first byte", wrong_magic, 0, 1},
      {"unknown version", wrong_version, 0, 4},
      {"payload exactly at the cap", at_cap, 1, 0},
      {"payload over the cap refused with its header", over_cap, 0, kBusFrameHeaderSize},
      {"length over the cap with nothing behind it", huge_claim, 0, kBusFrameHeaderSize},
      {"good frame then garbage", good_then_garbage, 1, good.size() + 1},
  };
  for (const auto& c : cases) {
    BusFrameDecoder decoder(kCap);
    std::size_t frames = 0;
    std::size_t refused_at = 0;
    // Bytes go in one at a time, and the loop stops at the first refusal. A refusal shows either
    // as Feed returning false or as broken() after draining. refused_at counts bytes fed, so 1
    // means the very first byte.
    for (std::size_t i = 0; i < c.bytes.size() && refused_at == 0; ++i) {
      if (!decoder.Feed({&c.bytes[i], 1})) refused_at = i + 1;
      frames += Drain(decoder).size();
      if (decoder.broken() && refused_at == 0) refused_at = i + 1;
    }
    EXPECT_EQ(frames, c.frames) << c.what;
    EXPECT_EQ(refused_at, c.refused_at) << c.what;
    EXPECT_EQ(decoder.broken(), c.refused_at != 0) << c.what;
    // Refusal is sticky: even a well-formed frame fed afterwards is turned away.
    if (c.refused_at != 0) {
      EXPECT_FALSE(decoder.Feed(good)) << c.what << ": later bytes are ignored";
    }
  }
}

TEST(BusFrameDecoderTest, FrameCutShortWaitsForTheRest) {
  Bytes frame = Frame(9, Pattern(100, 9));
  BusFrameDecoder decoder;
  // Only the first 50 bytes of the frame arrive. No frame can be handed out, the decoder must know
  // it is inside one, and that is not an error.
  ASSERT_TRUE(decoder.Feed(std::span(frame).first(50)));
  EXPECT_FALSE(decoder.Next());
  EXPECT_TRUE(decoder.mid_frame());
  EXPECT_FALSE(decoder.broken());
}

}  // namespace
}  // namespace quill
