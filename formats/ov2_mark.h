#pragma once
// The 21-byte mark record that may start an .ov2 file: the program's own mark (four
// random bytes and a check byte, kept by the document so later saves repeat it) and
// the mark that starts every safety-camera file.
#include <cstdint>

#include "core/document.h"
#include "core/platform.h"

namespace quill {

enum class MarkKind { None, Program, Camera, Other };

// Byte 14 - byte 16 + the sum of bytes 5 to 13.
int MarkSum(const MarkRecord& mark);
bool IsProgramMark(const MarkRecord& mark);  // type 100, length 21, sum 391
bool IsCameraMark(const MarkRecord& mark);   // type 100, length 21, sum 135
MarkKind KindOfMark(const MarkRecord& mark);

MarkRecord DefaultCameraMark();
// A new program mark from a generator seeded with the tick count.
MarkRecord MakeProgramMark(Clock& clock, RandomSource& random);

// The system's millisecond tick and a generator like the C library's, for callers
// without platform implementations of their own (the command-line tool).
Clock& SystemClock();
RandomSource& SystemRandom();

}  // namespace quill
