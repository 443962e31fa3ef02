/*
 * Builds and recognises 21-byte mark records. All share a header of type 100 and length 21 and are
 * told apart by MarkSum. A program mark takes four random bytes and a byte 16 chosen so the sum
 * comes out at 391. The default clock and generator are function-local statics shared by every
 * caller.
 */
#include "formats/ov2_mark.h"

#include <chrono>
#include <ctime>

namespace quill {
namespace {

constexpr std::uint8_t kMarkType = 100;
constexpr int kProgramMarkSum = 391;
constexpr int kCameraMarkSum = 135;

bool HasMarkHeader(const MarkRecord& mark) {
  return mark[0] == kMarkType && mark[1] == 21 && mark[2] == 0 && mark[3] == 0 && mark[4] == 0;
}

class SteadyClock final : public Clock {
 public:
  std::uint32_t TickCountMs() override {
    using namespace std::chrono;
    // The millisecond count is cut to 32 bits, so it wraps about every 49.7 days.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  LocalTime Now() override {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
};

// The linear congruential generator of the C library on Windows: 0..32767.
class LcgRandom final : public RandomSource {
 public:
  void Seed(std::uint32_t seed) override { state_ = seed; }
  int Next() override {
    // The arithmetic wraps modulo 2^32. Bits 16 to 30 give 0..32767, and an unseeded generator
    // starts from state 1.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t state_ = 1;
};

}  // namespace

int MarkSum(const MarkRecord& mark) {
  int sum = mark[14] - mark[16];
  for (int i = 5; i <= 13; ++i) sum += mark[i];
  return sum;
}

bool IsProgramMark(const MarkRecord& mark) { return HasMarkHeader(mark) && MarkSum(mark) == kProgramMarkSum; }
bool IsCameraMark(const MarkRecord& mark) { return HasMarkHeader(mark) && MarkSum(mark) == kCameraMarkSum; }

MarkKind KindOfMark(const MarkRecord& mark) {
  // A zero type byte means no mark, checked before any header test.
  if (mark[0] == 0) return MarkKind::None;
  if (IsProgramMark(mark)) return MarkKind::Program;
  if (IsCameraMark(mark)) return MarkKind::Camera;
  return MarkKind::Other;
}

MarkRecord DefaultCameraMark() {
  return MarkRecord{kMarkType, 21, 0, 0, 0, 0x56, 0x33, 0xA2, 0x0B, 0x01, 0, 0, 0, 0x01, 0x00, 0x00, 0xB1, 0, 0, 0, 0};
}

MarkRecord MakeProgramMark(Clock& clock, RandomSource& random) {
  random.Seed(clock.TickCountMs());
  int r[4];
  int sum;
  // Draws repeat until the four values, each 1..255, total 264..518, so byte 16 (sum - 263) stays
  // within 1..255. With bytes 9 to 13 zero and byte 14 at 128, a total of 300 gives MarkSum 128 -
  // 37 + 300 = 391.
  do {
    sum = 0;
    for (int& v : r) {
      v = random.Next() % 255 + 1;
      sum += v;
    }
  } while (sum < 264 || sum > 518);
  MarkRecord mark{};
  mark[0] = kMarkType;
  mark[1] = 21;
  for (int i = 0; i < 4; ++i) mark[5 + i] = static_cast<std::uint8_t>(r[i]);
  mark[14] = 0x80;
  mark[16] = static_cast<std::uint8_t>(sum - 263);
  return mark;
}

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}

RandomSource& SystemRandom() {
  static LcgRandom random;
  return random;
}

}  // namespace quill
