// Fuzz target: the instance bus frame decoder on any bytes, arriving in pieces of
// any size. The first byte chooses the payload cap and seeds the piece sizes; the
// rest is the stream. Pieces must not change what comes out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/bus_frame.h"

namespace {

struct Outcome {
  std::vector<quill::BusFrame> frames;
  bool broken = false;
};

void Drain(quill::BusFrameDecoder& decoder, std::size_t cap, Outcome& out) {
  while (auto frame = decoder.Next()) {
    if (frame->payload.size() > cap) std::abort();
    out.frames.push_back(std::move(*frame));
  }
  out.broken = decoder.broken();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t flags = data[0];
  std::span<const std::uint8_t> stream(data + 1, size - 1);
  const std::size_t cap = std::size_t{1} << (flags & 15);

  quill::BusFrameDecoder whole_decoder(cap);
  Outcome whole;
  whole_decoder.Feed(stream);
  Drain(whole_decoder, cap, whole);

  quill::BusFrameDecoder piece_decoder(cap);
  Outcome pieces;
  std::uint32_t state = flags * 2654435761u + 1;
  for (std::size_t at = 0; at < stream.size();) {
    state = state * 1103515245u + 12345u;
    std::size_t piece = std::min<std::size_t>(1 + (state >> 16) % 40, stream.size() - at);
    piece_decoder.Feed(stream.subspan(at, piece));
    Drain(piece_decoder, cap, pieces);
    at += piece;
  }

  if (whole.broken != pieces.broken || whole.frames.size() != pieces.frames.size()) std::abort();
  for (std::size_t i = 0; i < whole.frames.size(); ++i) {
    if (whole.frames[i].kind != pieces.frames[i].kind || whole.frames[i].payload != pieces.frames[i].payload) {
      std::abort();
    }
  }
  return 0;
}
