#include "formats/ov2_writer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <thread>

#include "core/large_memory.h"

#include "core/coordinates.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "formats/ov2_mark.h"
#include "formats/ov2_reader.h"
#include "formats/row_rules.h"
#include "formats/tomtom_code.h"

namespace quill {
namespace {

constexpr int kMsgWriteFailed = msg::kWriteFailed;

constexpr std::int64_t kCellSize = 5000;          // 0.05 degree
constexpr std::int64_t kGroupMargin = 10000;      // cells this close share a group
constexpr std::int64_t kBucketSize = 5 * kCellSize;
constexpr std::size_t kMaxNameChars = 255;
constexpr std::size_t kMaxPhoneChars = 18;
constexpr std::size_t kMaxCommentChars = 255;
constexpr std::size_t kMaxCompactChars = 126;
constexpr std::uint32_t kPrefetchRows = 8;  // how far ahead rows' data is fetched in unsorted files

void SetLe32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Cell texts are read into buffers that live as long as the thread, so writing a
// million rows does not allocate for every cell.
const std::u16string& CellText(const Document& doc, int row, int column, std::size_t limit,
                               std::u16string& buffer) {
  doc.table.ReadCell(row, column, buffer);
  if (buffer.size() > limit) buffer.resize(limit);
  return buffer;
}

// The name, or the name, '>' and the phone. With `replaced`, characters the device
// code cannot carry become '?' (and `replaced` tells whether any did).
std::u16string& RecordText(const Document& doc, int row, std::size_t* name_length, bool* replaced = nullptr) {
  thread_local std::u16string text, phone;
  CellText(doc, row, kColName, kMaxNameChars, text);
  CellText(doc, row, kColPhone, kMaxPhoneChars, phone);
  if (replaced) *replaced = ReplaceUncarriedChars(text) | ReplaceUncarriedChars(phone);
  *name_length = text.size();
  if (!phone.empty()) {
    text.push_back(u'>');
    text += phone;
  }
  return text;
}

// A skipper's box: east, north, west, south.
struct Box {
  std::int64_t east = -18000000, north = -9000000, west = 18000000, south = 9000000;

  void Grow(std::int64_t x, std::int64_t y) {
    east = std::max(east, x);
    north = std::max(north, y);
    west = std::min(west, x);
    south = std::min(south, y);
  }
  void Grow(const Box& b) {
    east = std::max(east, b.east);
    north = std::max(north, b.north);
    west = std::min(west, b.west);
    south = std::min(south, b.south);
  }
};

void WriteSkipper(std::uint8_t* p, std::size_t length, const Box& box) {
  p[0] = kOv2Skipper;
  SetLe32(p + 1, static_cast<std::uint32_t>(length));
  SetLe32(p + 5, static_cast<std::uint32_t>(box.east));
  SetLe32(p + 9, static_cast<std::uint32_t>(box.north));
  SetLe32(p + 13, static_cast<std::uint32_t>(box.west));
  SetLe32(p + 17, static_cast<std::uint32_t>(box.south));
}

// Whether the rectangles of two boxes, each widened by the group margin, overlap
// with positive width and height.
bool MarginsOverlap(const Box& a, const Box& b) {
  const std::int64_t width = std::min(a.east, b.east) - std::max(a.west, b.west) + 2 * kGroupMargin;
  const std::int64_t height = std::min(a.north, b.north) - std::max(a.south, b.south) + 2 * kGroupMargin;
  return width > 0 && height > 0;
}

// Open addressing from a 64-bit key to an index; keys are packed grid positions.
class IndexMap {
 public:
  explicit IndexMap(std::size_t expected) { Rehash(expected * 2); }
  // The index stored under `key`, or -1.
  std::int32_t Find(std::uint64_t key) const {
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i].key == key) return slots_[i].value;
      if (slots_[i].key == kEmptyKey) return -1;
    }
  }
  // The index under `key`, storing `value` first when the key is new.
  std::int32_t FindOrInsert(std::uint64_t key, std::int32_t value) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
    std::size_t i = Hash(key) & mask_;
    for (; slots_[i].key != kEmptyKey; i = (i + 1) & mask_) {
      if (slots_[i].key == key) return slots_[i].value;
    }
    slots_[i] = {key, value};
    ++size_;
    return value;
  }

 private:
  static constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};
  struct Slot {
    std::uint64_t key;
    std::int32_t value;
  };
  static std::size_t Hash(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<std::size_t>(k);
  }
  void Rehash(std::size_t wanted) {
    std::size_t capacity = 16;
    while (capacity < wanted) capacity <<= 1;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{kEmptyKey, 0});
    mask_ = capacity - 1;
    for (const Slot& s : old) {
      if (s.key == kEmptyKey) continue;
      std::size_t i = Hash(s.key) & mask_;
      while (slots_[i].key != kEmptyKey) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

// Grid positions stay far inside 32 bits; offsetting them keeps every key away from
// the map's empty marker (all bits set).
std::uint64_t GridKey(std::int64_t gx, std::int64_t gy) {
  const auto half = std::uint64_t{1} << 31;
  return ((static_cast<std::uint64_t>(gx) + half) << 32) | ((static_cast<std::uint64_t>(gy) + half) & 0xFFFFFFFFu);
}

// The record writers put one record at `out`, which has room for the longest
// record, and return its length.
void PutSimpleHeader(std::uint8_t* out, std::size_t length, std::int32_t lng, std::int32_t lat) {
  out[0] = kOv2Simple;
  SetLe32(out + 1, static_cast<std::uint32_t>(length));
  SetLe32(out + 5, static_cast<std::uint32_t>(lng));
  SetLe32(out + 9, static_cast<std::uint32_t>(lat));
}

// A row whose cells are all below U+0100 is kept one byte a character, which is
// what the record wants: copied as it is, without reading it out as text.
std::size_t EncodeNarrowSimpleRecord(const PoiTable::StoredText& name, const PoiTable::StoredText& phone,
                                     const PoiTable::StoredText& comment, std::int32_t lng, std::int32_t lat,
                                     std::uint8_t* out) {
  const std::size_t name_length = std::min(name.length, kMaxNameChars);
  const std::size_t phone_length = std::min(phone.length, kMaxPhoneChars);
  const std::size_t comment_length = std::min(comment.length, kMaxCommentChars);
  std::uint8_t* q = out + 13;
  if (name_length) std::memcpy(q, name.bytes, name_length);
  q += name_length;
  if (phone_length) {
    *q++ = '>';
    std::memcpy(q, phone.bytes, phone_length);
    q += phone_length;
  }
  // One space for an empty text, as in the general case.
  if (q == out + 13) *q++ = ' ';
  *q++ = 0;
  for (std::size_t i = 0; i < comment_length; ++i) {
    *q++ = comment.bytes[i];
    *q++ = 0;
  }
  const auto length = static_cast<std::size_t>(q - out);
  PutSimpleHeader(out, length, lng, lat);
  return length;
}

std::size_t EncodeSimpleRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat, std::uint8_t* out,
                               bool& name_changed) {
  const PoiTable::StoredText stored_name = doc.table.StoredCell(row, kColName);
  const PoiTable::StoredText stored_phone = doc.table.StoredCell(row, kColPhone);
  const PoiTable::StoredText stored_comment = doc.table.StoredCell(row, kColComment);
  if (!stored_name.wide && !stored_phone.wide && !stored_comment.wide)
    return EncodeNarrowSimpleRecord(stored_name, stored_phone, stored_comment, lng, lat, out);
  // No form of this record carries what the device code cannot: such a character
  // becomes '?' rather than another character.
  std::size_t name_length = 0;
  bool replaced = false;
  std::u16string& text = RecordText(doc, row, &name_length, &replaced);
  name_changed = name_changed || replaced;
  // A record of 14 bytes would make the whole file unreadable; one space reads
  // back as the same empty name.
  if (text.empty()) text = u" ";
  thread_local std::u16string comment_buffer;
  const std::u16string& comment = CellText(doc, row, kColComment, kMaxCommentChars, comment_buffer);
  const bool single_byte =
      std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(name_length),
                  [](char16_t c) { return c < 0x100; });
  const std::size_t text_bytes = single_byte ? text.size() : 2 + 2 * text.size();
  const std::size_t length = 14 + text_bytes + 2 * comment.size();
  std::uint8_t* q = out + 13;
  if (single_byte) {
    for (char16_t c : text) *q++ = static_cast<std::uint8_t>(c);
  } else {
    *q++ = '>';
    *q++ = '>';
    for (char16_t c : text) {
      const char16_t code = CharToTomTomCode(c);
      *q++ = static_cast<std::uint8_t>(code);
      *q++ = static_cast<std::uint8_t>(code >> 8);
    }
  }
  *q++ = 0;
  for (char16_t c : comment) {
    *q++ = static_cast<std::uint8_t>(c);
    *q++ = static_cast<std::uint8_t>(c >> 8);
  }
  PutSimpleHeader(out, length, lng, lat);
  return length;
}

// The comment's leading number is the record number.
std::uint32_t CompactRecordNumber(const std::u16string& comment) {
  std::uint32_t number = 0;
  for (char16_t c : comment) {
    if (c < u'0' || c > u'9') break;
    number = (number * 10 + (c - u'0')) & 0xFFFFFF;
  }
  return number;
}

void PutCompactHeader(std::uint8_t* out, std::size_t count_byte, std::int32_t lng, std::int32_t lat) {
  out[0] = kOv2Compact;
  out[1] = static_cast<std::uint8_t>(count_byte);
  SetLe32(out + 2, static_cast<std::uint32_t>(lng));
  SetLe32(out + 6, static_cast<std::uint32_t>(lat));
}

// The compact form that stores 16-bit units as they are, for texts the device code
// cannot carry. ASCII from space to 'z' takes one byte, so does a unit up to 163
// above the base unit; any other unit takes three.
std::size_t EncodeLiteralCompactRecord(const std::u16string& text, const std::u16string& comment, std::int32_t lng,
                                       std::int32_t lat, std::uint8_t* out) {
  constexpr std::size_t kMaxCodeBytes = 255 - 5;
  constexpr char16_t kWindow = 0xFE - 0x5B;
  char16_t base = 0xFFFF;
  for (char16_t c : text) {
    if (c < 0x20 || c > 0x7A) base = std::min(base, c);
  }
  const std::uint32_t number = CompactRecordNumber(comment);
  out[10] = 10;
  out[11] = static_cast<std::uint8_t>(number);
  out[12] = static_cast<std::uint8_t>(number >> 8);
  out[13] = static_cast<std::uint8_t>(number >> 16);
  out[14] = static_cast<std::uint8_t>(base);
  out[15] = static_cast<std::uint8_t>(base >> 8);
  std::uint8_t* const codes = out + 16;
  std::uint8_t* q = codes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair_start = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size();
    const std::size_t need = c >= 0x20 && c <= 0x7A ? 1 : (c >= base && c - base <= kWindow ? 1 : 3);
    // Never half a surrogate pair at the cut.
    if (static_cast<std::size_t>(q - codes) + need + (pair_start ? 3 : 0) > kMaxCodeBytes) break;
    if (c >= 0x20 && c <= 0x7A) {
      *q++ = static_cast<std::uint8_t>(c - 0x20);
    } else if (need == 1) {
      *q++ = static_cast<std::uint8_t>(0x5B + (c - base));
    } else {
      *q++ = 0xFF;
      *q++ = static_cast<std::uint8_t>(c);
      *q++ = static_cast<std::uint8_t>(c >> 8);
    }
  }
  PutCompactHeader(out, 5 + static_cast<std::size_t>(q - codes), lng, lat);
  return static_cast<std::size_t>(q - out);
}

std::size_t EncodeCompactRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat, std::uint8_t* out,
                                bool&) {
  std::size_t name_length = 0;
  std::u16string& text = RecordText(doc, row, &name_length);
  if (text.size() > kMaxCompactChars) text.resize(kMaxCompactChars);
  thread_local std::u16string comment_buffer;
  const std::u16string& comment = CellText(doc, row, kColComment, kMaxCommentChars, comment_buffer);
  if (!std::all_of(text.begin(), text.end(), TomTomCodeCarries))
    return EncodeLiteralCompactRecord(text, comment, lng, lat, out);
  // Records shorter than 16 bytes are refused by readers, so very short texts get
  // trailing spaces, which name cleaning removes again.
  const std::size_t shortest = comment.empty() ? 2 : 1;
  if (text.size() < shortest) text.resize(shortest, u' ');
  std::uint8_t* q = out + 11;
  std::uint8_t count_byte;
  if (!comment.empty()) {
    const std::uint32_t number = CompactRecordNumber(comment);
    out[10] = 6;
    count_byte = 3;
    *q++ = static_cast<std::uint8_t>(number);
    *q++ = static_cast<std::uint8_t>(number >> 8);
    *q++ = static_cast<std::uint8_t>(number >> 16);
  } else {
    out[10] = 5;
    count_byte = 1;
    *q++ = 1;
  }
  for (char16_t c : text) {
    const char16_t code = CharToTomTomCode(c);
    *q++ = static_cast<std::uint8_t>(code);
    *q++ = static_cast<std::uint8_t>(code >> 8);
  }
  PutCompactHeader(out, count_byte + 2 * text.size(), lng, lat);
  return static_cast<std::size_t>(q - out);
}

std::size_t EncodeCameraRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat, std::uint8_t* out,
                               bool&) {
  thread_local std::u16string cell;
  out[0] = kOv2Camera;
  doc.table.ReadCell(row, kColComment, cell);
  out[1] = CameraTypeCode(cell);
  SetLe32(out + 2, static_cast<std::uint32_t>(lng));
  SetLe32(out + 6, static_cast<std::uint32_t>(lat));
  doc.table.ReadCell(row, kColPhone, cell);
  out[10] = CameraSpeedCode(cell);
  return kOv2CameraSize;
}

// `name_changed` is set when the record could not carry the row's text as it is.
using RecordEncoder = std::size_t (*)(const Document&, int, std::int32_t, std::int32_t, std::uint8_t*,
                                      bool& name_changed);

// No record is longer: a wide name of 255 characters, '>' and an 18-digit phone,
// and a comment of 255.
constexpr std::size_t kMaxRecordBytes = 14 + 2 + 2 * (kMaxNameChars + 1 + kMaxPhoneChars) + 2 * kMaxCommentChars;

std::size_t AppendRecord(RecordEncoder encode, const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                         std::vector<std::uint8_t>& buffer) {
  const std::size_t start = buffer.size();
  buffer.resize(start + kMaxRecordBytes);
  bool name_changed = false;
  const std::size_t length = encode(doc, row, lng, lat, buffer.data() + start, name_changed);
  buffer.resize(start + length);
  return length;
}

RecordEncoder RecordEncoderFor(const Document& doc) {
  if (doc.kind == DocumentKind::Cameras) return EncodeCameraRecord;
  if (doc.compact_records) return EncodeCompactRecord;
  return EncodeSimpleRecord;
}

class Ov2Writer {
 public:
  Ov2Writer(Document& doc, LoadMode mode, OutputFile& out, const Ov2WriteOptions& options)
      : doc_(doc), mode_(mode), out_(out), options_(options), encode_(RecordEncoderFor(doc)) {}

  std::size_t names_changed() const { return names_changed_; }

  int Run() {
    if (int err = WriteMark()) return err;
    rows_ = RowsToWrite(doc_, mode_);
    if (options_.optimise_poi && !rows_.empty()) return WriteOptimised();
    return WritePlain();
  }

 private:
  void Progress(std::size_t done) {
    if (options_.progress) options_.progress->ShowProgress(rows_.size(), done);
  }

  int WriteMark() {
    MarkRecord mark;
    if (doc_.kind == DocumentKind::Cameras) {
      // A camera file always starts with a mark.
      mark = IsCameraMark(doc_.mark_record) ? doc_.mark_record : DefaultCameraMark();
    } else if (options_.signal_mark) {
      if (!IsProgramMark(doc_.mark_record)) {
        doc_.mark_record = MakeProgramMark(options_.clock ? *options_.clock : SystemClock(),
                                           options_.random ? *options_.random : SystemRandom());
      }
      mark = doc_.mark_record;
    } else {
      return 0;
    }
    return out_.Write(mark.data(), mark.size()) ? 0 : kMsgWriteFailed;
  }

  int WritePlain() {
    std::uint8_t record[kMaxRecordBytes];
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const int row = rows_[i];
      bool name_changed = false;
      const std::size_t length = encode_(doc_, row, CoordinateCellE5(doc_, row, Axis::Lng),
                                         CoordinateCellE5(doc_, row, Axis::Lat), record, name_changed);
      names_changed_ += name_changed;
      if (!out_.Write(record, length)) return kMsgWriteFailed;
      Progress(i + 1);
    }
    return 0;
  }

  // The records of a stretch of rows, one after the other, and what the layout
  // needs to know of their coordinates.
  struct EncodedRows {
    EncodedRows() = default;
    EncodedRows(const EncodedRows&) = delete;
    EncodedRows& operator=(const EncodedRows&) = delete;
    ~EncodedRows() { FreeLargeMemory(bytes, capacity); }

    std::uint8_t* bytes = nullptr;
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::int64_t gx0 = std::numeric_limits<std::int64_t>::max(), gx1 = std::numeric_limits<std::int64_t>::min();
    std::int64_t gy0 = std::numeric_limits<std::int64_t>::max(), gy1 = std::numeric_limits<std::int64_t>::min();
    bool inside_world = true;
    bool every_coordinate = true;
    std::size_t names_changed = 0;
  };

  // Encodes rows_[begin, end): each row's record, its coordinates and the
  // 0.05-degree cell they fall in. Only the thread that reports progress may touch
  // the document's observers; the other one counts its rows in encoded_elsewhere_.
  void EncodeRows(std::size_t begin, std::size_t end, EncodedRows& part, bool reports_progress) {
    for (std::size_t i = begin; i < end; ++i) {
      const int row = rows_[i];
      part.every_coordinate =
          part.every_coordinate && !doc_.table.CellEmpty(row, kColLng) && !doc_.table.CellEmpty(row, kColLat);
      const std::int32_t x = CoordinateCellE5(doc_, row, Axis::Lng), y = CoordinateCellE5(doc_, row, Axis::Lat);
      xs_[i] = x;
      ys_[i] = y;
      records_[i].at = part.bytes + part.used;
      bool name_changed = false;
      const std::size_t length = encode_(doc_, row, x, y, part.bytes + part.used, name_changed);
      part.names_changed += name_changed;
      part.used += length;
      records_[i].size = static_cast<std::uint32_t>(length);
      part.inside_world = part.inside_world && x >= -kMaxLngE5 && x <= kMaxLngE5 && y >= -kMaxLatE5 && y <= kMaxLatE5;
      const std::int64_t gx = FloorDiv(x, kCellSize), gy = FloorDiv(y, kCellSize);
      part.gx0 = std::min(part.gx0, gx);
      part.gx1 = std::max(part.gx1, gx);
      part.gy0 = std::min(part.gy0, gy);
      part.gy1 = std::max(part.gy1, gy);
      if (reports_progress) {
        Progress(i + 1 - begin + encoded_elsewhere_.load(std::memory_order_relaxed));
      } else if ((i - begin) % 4096 == 4095) {
        encoded_elsewhere_.store(i + 1 - begin, std::memory_order_relaxed);
      }
    }
  }

  // Every row's record. Big files are shared with a second thread: the records do
  // not depend on each other, and each thread fills its own buffer.
  void EncodeAllRows(std::vector<EncodedRows>& parts) {
    const std::size_t n = rows_.size();
    xs_.resize(n);
    ys_.resize(n);
    records_.resize(n);
    const bool split = n >= options_.split_from_rows && std::thread::hardware_concurrency() > 1;
    const std::size_t middle = split ? n / 2 : n;
    parts = std::vector<EncodedRows>(split ? 2 : 1);
    // No record is longer than 18 bytes plus two per character of its row's block;
    // the pages a buffer does not fill are never touched.
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const std::size_t rows = k == 0 ? middle : n - middle;
      parts[k].capacity = 18 * rows + 2 * doc_.table.MemoryUsage() + kMaxRecordBytes;
      parts[k].bytes = static_cast<std::uint8_t*>(AllocateLargeMemory(parts[k].capacity));
      if (!parts[k].bytes) throw std::bad_alloc();
    }
    std::exception_ptr failure;
    std::thread helper;
    if (split) {
      helper = std::thread([&] {
        try {
          EncodeRows(middle, n, parts[1], false);
        } catch (...) {
          failure = std::current_exception();
        }
      });
    }
    EncodeRows(0, middle, parts[0], true);
    if (helper.joinable()) helper.join();
    if (failure) std::rethrow_exception(failure);
    for (const EncodedRows& part : parts) names_changed_ += part.names_changed;
    Progress(n);
  }

  struct Cell {
    Box box;
    std::int32_t gx = 0, gy = 0;  // origin / 5000
    std::uint32_t first = 0;  // first of its rows in cell_rows_
    std::uint32_t count = 0;
    std::size_t bytes = 0;    // its block: records, and its skipper when it has one
    bool grouped = false;
  };
  struct Group {
    Box box;
    std::vector<std::int32_t> cells;
    std::size_t bytes = 0;
  };

  int WriteOptimised() {
    const std::size_t n = rows_.size();
    std::vector<EncodedRows> parts;
    EncodeAllRows(parts);
    std::int64_t gx0 = parts[0].gx0, gx1 = parts[0].gx1, gy0 = parts[0].gy0, gy1 = parts[0].gy1;
    bool inside_world = true;
    bool every_coordinate = true;
    for (const EncodedRows& part : parts) {
      gx0 = std::min(gx0, part.gx0);
      gx1 = std::max(gx1, part.gx1);
      gy0 = std::min(gy0, part.gy0);
      gy1 = std::max(gy1, part.gy1);
      inside_world = inside_world && part.inside_world;
      every_coordinate = every_coordinate && part.every_coordinate;
    }
    const LargeVector<std::int32_t>& xs = xs_;
    const LargeVector<std::int32_t>& ys = ys_;
    LargeVector<std::int32_t> row_cell(n);
    // A row without both coordinates has no place: the file gets the plain layout.
    if (!every_coordinate) {
      for (const EncodedRows& part : parts) {
        if (!out_.Write(part.bytes, part.used)) return kMsgWriteFailed;
      }
      return 0;
    }
    // The cell of every row, in table order, so cells keep their creation order.
    // Most files cover a small area: their cells are found in a plain grid; the
    // rest go through a hash map.
    const std::int64_t width = gx1 - gx0 + 1, height = gy1 - gy0 + 1;
    const bool small_area = width <= (std::int64_t{1} << 24) && height <= (std::int64_t{1} << 24) &&
                            width * height <= std::max<std::int64_t>(std::int64_t{1} << 21, 4 * static_cast<std::int64_t>(n));
    LargeVector<std::int32_t> grid(small_area ? static_cast<std::size_t>(width * height) : 0, -1);
    IndexMap cell_at(small_area ? 0 : n / 2 + 16);
    auto grid_index = [&](std::size_t i) {
      return static_cast<std::size_t>((FloorDiv(ys[i], kCellSize) - gy0) * width + (FloorDiv(xs[i], kCellSize) - gx0));
    };
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t gx = FloorDiv(xs[i], kCellSize), gy = FloorDiv(ys[i], kCellSize);
      const std::int32_t next = static_cast<std::int32_t>(cells_.size());
      std::int32_t c;
      if (small_area) {
        // In a file not sorted by place each row hits another square: ask for the
        // grid squares of rows further on, and for the cells of those found earlier.
        if (i + 2 * kPrefetchRows < n) __builtin_prefetch(&grid[grid_index(i + 2 * kPrefetchRows)]);
        if (i + kPrefetchRows < n) {
          const std::int32_t ahead = grid[grid_index(i + kPrefetchRows)];
          if (ahead >= 0) __builtin_prefetch(&cells_[static_cast<std::size_t>(ahead)]);
        }
        std::int32_t& slot = grid[static_cast<std::size_t>((gy - gy0) * width + (gx - gx0))];
        if (slot < 0) slot = next;
        c = slot;
      } else {
        c = cell_at.FindOrInsert(GridKey(gx, gy), next);
      }
      if (c == next) {
        cells_.emplace_back();
        cells_.back().gx = static_cast<std::int32_t>(gx);
        cells_.back().gy = static_cast<std::int32_t>(gy);
      }
      Cell& cell = cells_[static_cast<std::size_t>(c)];
      cell.box.Grow(xs[i], ys[i]);
      ++cell.count;
      cell.bytes += records_[i].size;
      row_cell[i] = c;
    }
    // Each cell's rows, in table order, side by side in one array.
    std::uint32_t offset = 0;
    for (Cell& cell : cells_) {
      cell.first = offset;
      offset += cell.count;
      cell.box.east += 1;
      cell.box.north += 1;
      cell.box.west -= 1;
      cell.box.south -= 1;
      if (cell.count >= 3) cell.bytes += kOv2SkipperSize;
    }
    cell_rows_.resize(n);
    {
      LargeVector<std::uint32_t> fill(cells_.size());
      for (std::size_t c = 0; c < cells_.size(); ++c) fill[c] = cells_[c].first;
      for (std::size_t i = 0; i < n; ++i) cell_rows_[fill[static_cast<std::size_t>(row_cell[i])]++] = static_cast<std::uint32_t>(i);
    }

    if (small_area && inside_world) {
      FormGroupsOnGrid(grid, gx0, gy0, width, height);
    } else {
      FormGroups();
    }

    // Block lengths are known before anything is written, so the skippers can be
    // written in front of their contents.
    Box top;
    std::size_t top_length = kOv2SkipperSize;
    std::vector<const Group*> written;
    for (Group& group : groups_) {
      std::size_t rows_in_group = 0;
      group.bytes = kOv2SkipperSize;
      for (std::int32_t c : group.cells) {
        rows_in_group += cells_[static_cast<std::size_t>(c)].count;
        group.bytes += cells_[static_cast<std::size_t>(c)].bytes;
      }
      if (group.cells.size() < 3 && rows_in_group < 3) {
        for (std::int32_t c : group.cells) cells_[static_cast<std::size_t>(c)].grouped = false;
        continue;
      }
      written.push_back(&group);
      top_length += group.bytes;
      top.Grow(group.box);
    }
    const Cell* first_loose = nullptr;
    for (const Cell& cell : cells_) {
      if (cell.grouped) continue;
      if (!first_loose) first_loose = &cell;
      top_length += cell.bytes;
      top.Grow(cell.box);
    }
    // When one block holds everything, the top skipper adds nothing.
    std::size_t first_skipper_length = 0;
    if (!written.empty()) {
      first_skipper_length = written.front()->bytes;
    } else if (first_loose && first_loose->count >= 3) {
      first_skipper_length = first_loose->bytes;
    }
    const bool drop_top = first_skipper_length && first_skipper_length + kOv2SkipperSize == top_length;

    out_.Reserve(drop_top ? top_length - kOv2SkipperSize : top_length);
    // The rows in the order their records go out, so records can be fetched ahead
    // across the cells' edges.
    output_rows_.resize(n);
    std::size_t placed = 0;
    auto place = [&](const Cell& cell) {
      std::memcpy(&output_rows_[placed], &cell_rows_[cell.first], cell.count * sizeof(std::uint32_t));
      placed += cell.count;
    };
    for (const Group* group : written) {
      for (std::int32_t c : group->cells) place(cells_[static_cast<std::size_t>(c)]);
    }
    for (const Cell& cell : cells_) {
      if (!cell.grouped) place(cell);
    }
    output_next_ = 0;
    bool ok = true;
    if (!drop_top) ok = WriteSkipperRecord(top_length, top);
    for (const Group* group : written) {
      ok = ok && WriteSkipperRecord(group->bytes, group->box);
      for (std::int32_t c : group->cells) ok = ok && WriteCellBlock(cells_[static_cast<std::size_t>(c)]);
    }
    for (const Cell& cell : cells_) {
      if (!cell.grouped) ok = ok && WriteCellBlock(cell);
    }
    ok = ok && FlushStage();
    return ok ? 0 : kMsgWriteFailed;
  }

  // The layout's pieces are gathered here before they go to the output: in a file
  // not sorted by place, most records are a piece of their own.
  bool Put(const std::uint8_t* data, std::size_t size) {
    if (stage_.empty()) stage_.resize(kStageBytes);
    if (stage_used_ + size > stage_.size() && !FlushStage()) return false;
    if (size > stage_.size()) return out_.Write(data, size);
    std::memcpy(stage_.data() + stage_used_, data, size);
    stage_used_ += size;
    return true;
  }
  bool FlushStage() {
    const std::size_t used = stage_used_;
    stage_used_ = 0;
    return used == 0 || out_.Write(stage_.data(), used);
  }

  bool WriteSkipperRecord(std::size_t length, const Box& box) {
    std::uint8_t skipper[kOv2SkipperSize];
    WriteSkipper(skipper, length, box);
    return Put(skipper, sizeof skipper);
  }

  // A cell of three rows or more gets its own skipper.
  bool WriteCellBlock(const Cell& cell) {
    if (cell.count >= 3 && !WriteSkipperRecord(cell.bytes, cell.box)) return false;
    // Rows listed one after the other have their records side by side: each such
    // run goes out in one piece.
    const std::uint8_t* run = nullptr;
    std::size_t run_length = 0;
    const std::size_t end = output_next_ + cell.count;
    const std::size_t n = output_rows_.size();
    for (std::size_t e = output_next_; e < end; ++e) {
      // In a file not sorted by place the records lie anywhere: ask for those a few
      // rows ahead while this one is copied.
      if (e + kPrefetchRows < n) {
        const Record& ahead = records_[output_rows_[e + kPrefetchRows]];
        __builtin_prefetch(ahead.at);
        __builtin_prefetch(ahead.at + ahead.size - 1);
      }
      if (e + 2 * kPrefetchRows < n) __builtin_prefetch(&records_[output_rows_[e + 2 * kPrefetchRows]]);
      const Record& record = records_[output_rows_[e]];
      if (run && record.at == run + run_length) {
        run_length += record.size;
        continue;
      }
      if (run && !Put(run, run_length)) return false;
      run = record.at;
      run_length = record.size;
    }
    output_next_ = end;
    return !run || Put(run, run_length);
  }

  // Cells inside the world have boxes within one unit of their own square, so two
  // cells whose rectangles overlap are at most five squares apart.
  void FormGroupsOnGrid(const LargeVector<std::int32_t>& grid, std::int64_t gx0, std::int64_t gy0, std::int64_t width,
                        std::int64_t height) {
    constexpr std::int64_t kReach = (2 * kGroupMargin + kCellSize) / kCellSize;  // 5
    std::vector<std::int32_t> joining;
    for (std::size_t j = 0; j + 1 < cells_.size(); ++j) {
      if (cells_[j].grouped) continue;
      const Box& own = cells_[j].box;
      joining.clear();
      const std::int64_t x0 = std::max<std::int64_t>(cells_[j].gx - kReach - gx0, 0);
      const std::int64_t x1 = std::min<std::int64_t>(cells_[j].gx + kReach - gx0, width - 1);
      const std::int64_t y0 = std::max<std::int64_t>(cells_[j].gy - kReach - gy0, 0);
      const std::int64_t y1 = std::min<std::int64_t>(cells_[j].gy + kReach - gy0, height - 1);
      for (std::int64_t y = y0; y <= y1; ++y) {
        const std::int32_t* line = &grid[static_cast<std::size_t>(y * width)];
        for (std::int64_t x = x0; x <= x1; ++x) {
          const std::int32_t k = line[x];
          if (k > static_cast<std::int32_t>(j) && !cells_[static_cast<std::size_t>(k)].grouped &&
              MarginsOverlap(own, cells_[static_cast<std::size_t>(k)].box)) {
            joining.push_back(k);
          }
        }
      }
      std::sort(joining.begin(), joining.end());
      StartGroup(j, joining);
    }
  }

  void StartGroup(std::size_t j, const std::vector<std::int32_t>& joining) {
    if (joining.empty()) return;
    Group group;
    group.box = cells_[j].box;
    group.cells.push_back(static_cast<std::int32_t>(j));
    cells_[j].grouped = true;
    for (std::int32_t k : joining) {
      Cell& cell = cells_[static_cast<std::size_t>(k)];
      cell.grouped = true;
      group.cells.push_back(k);
      group.box.Grow(cell.box);
    }
    groups_.push_back(std::move(group));
  }

  // Cells join the group of an earlier cell whose rectangle (its box widened by the
  // margin) overlaps theirs. Candidates come from square buckets of five cells a
  // side: two overlapping rectangles always share a bucket they both cover.
  void FormGroups() {
    const std::size_t count = cells_.size();
    if (count < 2) return;
    struct Span {
      std::int64_t bx0, bx1, by0, by1;
    };
    auto span_of = [](const Box& b) {
      return Span{FloorDiv(b.west - kGroupMargin, kBucketSize), FloorDiv(b.east + kGroupMargin, kBucketSize),
                  FloorDiv(b.south - kGroupMargin, kBucketSize), FloorDiv(b.north + kGroupMargin, kBucketSize)};
    };
    // Cells with absurd boxes (coordinates far outside the world) would cover too
    // many buckets; they are compared with every cell instead.
    constexpr std::int64_t kMaxBucketsPerCell = 16;
    std::vector<Span> spans(count);
    std::vector<bool> wide(count, false);
    std::vector<std::int32_t> wide_cells;
    IndexMap bucket_at(count + 16);
    std::vector<std::uint32_t> bucket_size;
    std::vector<std::int32_t> bucket_of_entry;
    for (std::size_t c = 0; c < count; ++c) {
      spans[c] = span_of(cells_[c].box);
      const Span& s = spans[c];
      if ((s.bx1 - s.bx0 + 1) * (s.by1 - s.by0 + 1) > kMaxBucketsPerCell || s.bx1 < s.bx0 || s.by1 < s.by0) {
        wide[c] = true;
        wide_cells.push_back(static_cast<std::int32_t>(c));
        continue;
      }
      for (std::int64_t bx = s.bx0; bx <= s.bx1; ++bx) {
        for (std::int64_t by = s.by0; by <= s.by1; ++by) {
          const std::int32_t b = bucket_at.FindOrInsert(GridKey(bx, by), static_cast<std::int32_t>(bucket_size.size()));
          if (static_cast<std::size_t>(b) == bucket_size.size()) bucket_size.push_back(0);
          ++bucket_size[static_cast<std::size_t>(b)];
        }
      }
    }
    // Each bucket's cells in creation order, side by side in one array.
    std::vector<std::uint32_t> bucket_first(bucket_size.size() + 1, 0);
    for (std::size_t b = 0; b < bucket_size.size(); ++b) bucket_first[b + 1] = bucket_first[b] + bucket_size[b];
    std::vector<std::int32_t> bucket_cells(bucket_first.back());
    std::vector<std::uint32_t> fill(bucket_first.begin(), bucket_first.end() - 1);
    for (std::size_t c = 0; c < count; ++c) {
      if (wide[c]) continue;
      const Span& s = spans[c];
      for (std::int64_t bx = s.bx0; bx <= s.bx1; ++bx) {
        for (std::int64_t by = s.by0; by <= s.by1; ++by) {
          const std::int32_t b = bucket_at.Find(GridKey(bx, by));
          bucket_cells[fill[static_cast<std::size_t>(b)]++] = static_cast<std::int32_t>(c);
        }
      }
    }

    std::vector<std::int32_t> joining;
    for (std::size_t j = 0; j + 1 < count; ++j) {
      if (cells_[j].grouped) continue;
      const Box& own = cells_[j].box;
      joining.clear();
      auto consider = [&](std::int32_t k) {
        if (static_cast<std::size_t>(k) > j && !cells_[static_cast<std::size_t>(k)].grouped &&
            MarginsOverlap(own, cells_[static_cast<std::size_t>(k)].box)) {
          joining.push_back(k);
        }
      };
      if (wide[j]) {
        for (std::size_t k = j + 1; k < count; ++k) consider(static_cast<std::int32_t>(k));
      } else {
        const Span& s = spans[j];
        for (std::int64_t bx = s.bx0; bx <= s.bx1; ++bx) {
          for (std::int64_t by = s.by0; by <= s.by1; ++by) {
            const std::int32_t b = bucket_at.Find(GridKey(bx, by));
            for (std::uint32_t e = bucket_first[static_cast<std::size_t>(b)];
                 e < bucket_first[static_cast<std::size_t>(b) + 1]; ++e) {
              consider(bucket_cells[e]);
            }
          }
        }
        for (std::int32_t k : wide_cells) consider(k);
        std::sort(joining.begin(), joining.end());
        joining.erase(std::unique(joining.begin(), joining.end()), joining.end());
      }
      StartGroup(j, joining);
    }
  }

  Document& doc_;
  LoadMode mode_;
  OutputFile& out_;
  const Ov2WriteOptions& options_;
  RecordEncoder encode_;
  LargeVector<int> rows_;
  // Of each row to write, in table order: its coordinates, and where its record is.
  LargeVector<std::int32_t> xs_, ys_;
  struct Record {
    const std::uint8_t* at;
    std::uint32_t size;
  };
  LargeVector<Record> records_;
  LargeVector<std::uint32_t> output_rows_;  // rows_ indexes in the order their records go out
  std::size_t output_next_ = 0;
  static constexpr std::size_t kStageBytes = std::size_t{256} << 10;
  std::vector<std::uint8_t> stage_;  // output not yet handed on
  std::size_t stage_used_ = 0;
  std::atomic<std::size_t> encoded_elsewhere_{0};  // rows the second thread has done
  LargeVector<Cell> cells_;
  std::vector<Group> groups_;
  LargeVector<std::uint32_t> cell_rows_;
  std::size_t names_changed_ = 0;
};

}  // namespace

int WriteOv2(Document& doc, LoadMode mode, OutputFile& out, const Ov2WriteOptions& options) {
  Ov2Writer writer(doc, mode, out, options);
  const int error = writer.Run();
  if (options.names_changed) *options.names_changed = writer.names_changed();
  return error;
}

std::size_t AppendSimpleRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                               std::vector<std::uint8_t>& buffer) {
  return AppendRecord(EncodeSimpleRecord, doc, row, lng, lat, buffer);
}

std::size_t AppendCompactRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                                std::vector<std::uint8_t>& buffer) {
  return AppendRecord(EncodeCompactRecord, doc, row, lng, lat, buffer);
}

std::size_t AppendCameraRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                               std::vector<std::uint8_t>& buffer) {
  return AppendRecord(EncodeCameraRecord, doc, row, lng, lat, buffer);
}

}  // namespace quill
