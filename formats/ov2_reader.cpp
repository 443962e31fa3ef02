#include "formats/ov2_reader.h"

#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/byte_reader.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/text.h"
#include "formats/tomtom_code.h"

namespace quill {
namespace {

constexpr int kMsgUnknownContent = msg::kUnknownContent;
constexpr int kMsgDamagedContent = msg::kDamagedContent;
constexpr int kMsgIncompatible = msg::kIncompatibleStructures;

// Longest name text a simple record gives, in characters (the row cuts it to 255).
constexpr std::size_t kMaxNameUnits = 274;
constexpr std::size_t kMaxCommentUnits = 256;

// Record fields are read unchecked: each record's length is checked against the
// file before any of its fields is read.
std::int32_t Le32s(const std::uint8_t* p) { return static_cast<std::int32_t>(LoadLe32(p)); }

void PutLe32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

bool IsPoiType(std::uint8_t t) {
  return t == kOv2Simple || t == kOv2Extended || t == kOv2Scrambled || t == kOv2Compressed || t == kOv2Compact;
}

bool IsKnownType(std::uint8_t t) {
  return t == kOv2Deleted || t == kOv2Skipper || IsPoiType(t) || t == kOv2Camera || t == kOv2Mark;
}

// The prefix code of compact names (encodings 2 and 3): character, then its bits in
// reading order. 0 is the end code.
struct PrefixCode {
  char16_t character;
  const char* bits;
};
constexpr PrefixCode kPrefixCodes[] = {
    {0, "1011"},
    {0x0020, "0010"},
    {0x0021, "01100001110111001001"},
    {0x0022, "010001100011"},
    {0x0023, "10101111110000100001110"},
    {0x0024, "101011111100001001100"},
    {0x0026, "0100010010"},
    {0x0027, "0100011010"},
    {0x0028, "01001010011"},
    {0x0029, "01100001100"},
    {0x002A, "101011111100000100"},
    {0x002B, "00001011011111"},
    {0x002C, "1010111011"},
    {0x002D, "01001011"},
    {0x002E, "0000110"},
    {0x002F, "0000001101"},
    {0x0030, "10101110001"},
    {0x0031, "00001011010"},
    {0x0032, "01000110111"},
    {0x0033, "10101110101"},
    {0x0034, "10101111111"},
    {0x0035, "010010100100"},
    {0x0036, "101000110110"},
    {0x0037, "101000110100"},
    {0x0038, "000010110110"},
    {0x0039, "101011100001"},
    {0x003A, "10101111110000011"},
    {0x003B, "00001011011101010100"},
    {0x003E, "10101111110000100001101"},
    {0x003F, "101011111100001010110"},
    {0x0040, "0000101101110111011110"},
    {0x0041, "1010110"},
    {0x0042, "00001010"},
    {0x0043, "00000010"},
    {0x0044, "01100011"},
    {0x0045, "010010101"},
    {0x0046, "010001000"},
    {0x0047, "01000111"},
    {0x0048, "10100000"},
    {0x0049, "0000101100"},
    {0x004A, "0100010011"},
    {0x004B, "000000111"},
    {0x004C, "10100001"},
    {0x004D, "00001110"},
    {0x004E, "0000001100"},
    {0x004F, "0100011001"},
    {0x0050, "01000101"},
    {0x0051, "1010111000000"},
    {0x0052, "01100000"},
    {0x0053, "0000100"},
    {0x0054, "000011111"},
    {0x0055, "01100001101"},
    {0x0056, "000011110"},
    {0x0057, "011000010"},
    {0x0058, "01001010010101"},
    {0x0059, "1010111111001"},
    {0x005A, "01000110000"},
    {0x005B, "000010110111010111"},
    {0x005C, "011000011101110010000"},
    {0x005D, "000010110111011100"},
    {0x005F, "0000101101110101011"},
    {0x0060, "011000011101110011"},
    {0x0061, "0011"},
    {0x0062, "101010"},
    {0x0063, "11010"},
    {0x0064, "01101"},
    {0x0065, "111"},
    {0x0066, "0100100"},
    {0x0067, "010011"},
    {0x0068, "000001"},
    {0x0069, "0111"},
    {0x006A, "000010111"},
    {0x006B, "0000000"},
    {0x006C, "00011"},
    {0x006D, "010000"},
    {0x006E, "1001"},
    {0x006F, "1000"},
    {0x0070, "011001"},
    {0x0071, "1010111001"},
    {0x0072, "0101"},
    {0x0073, "00010"},
    {0x0074, "1100"},
    {0x0075, "11011"},
    {0x0076, "1010011"},
    {0x0077, "10100010"},
    {0x0078, "1010001100"},
    {0x0079, "01100010"},
    {0x007A, "1010010"},
    {0x007B, "101011111100000101000010"},
    {0x007D, "101011111100000101000000"},
    {0x00AA, "1010111111011001"},
    {0x00BA, "0110000111011100101"},
    {0x00C0, "000010110111010110"},
    {0x00C1, "101011111101101"},
    {0x00C2, "000010110111011101010"},
    {0x00C3, "101011111100001001101"},
    {0x00C4, "1010001101010"},
    {0x00C5, "01100001110110"},
    {0x00C6, "1010111111000010100"},
    {0x00C7, "011000011101110010001"},
    {0x00C8, "0100101001010001"},
    {0x00C9, "1010111111011000"},
    {0x00CA, "10101111110000100000110"},
    {0x00CB, "00001011011101110100100"},
    {0x00CD, "01100001110111010"},
    {0x00CE, "00001011011101110100101"},
    {0x00CF, "101011111100001000010"},
    {0x00D1, "10101111110000101010"},
    {0x00D2, "000010110111011101000"},
    {0x00D3, "00001011011101110110"},
    {0x00D4, "101011111100001010111"},
    {0x00D6, "0100011011011"},
    {0x00D8, "011000011101111"},
    {0x00DA, "011000011101110001"},
    {0x00DB, "1010111111000001011011"},
    {0x00DC, "00001011011100"},
    {0x00DF, "101011110"},
    {0x00E0, "0110000111010"},
    {0x00E1, "010001101100"},
    {0x00E2, "010001101101001"},
    {0x00E3, "01000110110101"},
    {0x00E4, "1010111110"},
    {0x00E5, "1010001101011"},
    {0x00E6, "010001100010"},
    {0x00E7, "1010111000001"},
    {0x00E8, "101000110111"},
    {0x00E9, "1010001111"},
    {0x00EA, "0000101101110110"},
    {0x00EB, "10101111110001"},
    {0x00EC, "01001010010110"},
    {0x00ED, "10101110100"},
    {0x00EE, "00001011011101111"},
    {0x00EF, "01100001110111011"},
    {0x00F1, "1010111111010"},
    {0x00F2, "10101111110111"},
    {0x00F3, "01100001111"},
    {0x00F4, "00001011011110"},
    {0x00F5, "000010110111010100"},
    {0x00F6, "1010001110"},
    {0x00F8, "011000011100"},
    {0x00F9, "010001101101000"},
    {0x00FA, "01001010010111"},
    {0x00FB, "101011111100001011"},
    {0x00FC, "0100101000"},
    {0x00FD, "0100101001010000"},
    {0x00FF, "000010110111010101011"},
};
static_assert(std::size(kPrefixCodes) == 146);

// The codes as a binary tree, walked bit by bit. No code is a prefix of another, so
// the first leaf reached is the only code that matches.
class PrefixTree {
 public:
  static constexpr std::int32_t kEnd = -2;
  static constexpr std::int32_t kNone = -1;

  PrefixTree() {
    nodes_.push_back(Node{});
    for (const PrefixCode& code : kPrefixCodes) {
      std::size_t node = 0;
      for (const char* b = code.bits; *b; ++b) {
        const int bit = *b - '0';
        if (nodes_[node].child[bit] == 0) {
          nodes_[node].child[bit] = static_cast<std::int32_t>(nodes_.size());
          nodes_.push_back(Node{});
        }
        node = static_cast<std::size_t>(nodes_[node].child[bit]);
      }
      if (nodes_[node].symbol == kNone) nodes_[node].symbol = code.character == 0 ? kEnd : code.character;
    }
  }

  // Decodes the bit stream of `bytes`, each byte from its lowest bit up.
  std::u16string Decode(std::span<const std::uint8_t> bytes) const {
    std::u16string text;
    std::size_t node = 0;
    for (std::uint8_t byte : bytes) {
      for (int i = 0; i < 8; ++i) {
        const std::int32_t next = nodes_[node].child[(byte >> i) & 1];
        if (next == 0) return text;  // no code matches here
        node = static_cast<std::size_t>(next);
        const std::int32_t symbol = nodes_[node].symbol;
        if (symbol == kEnd) return text;
        if (symbol != kNone) {
          text.push_back(static_cast<char16_t>(symbol));
          node = 0;
        }
      }
    }
    return text;
  }

 private:
  struct Node {
    std::int32_t child[2] = {0, 0};  // 0: no child (the root is never a child)
    std::int32_t symbol = kNone;
  };
  std::vector<Node> nodes_;
};

const PrefixTree& CompactPrefixTree() {
  static const PrefixTree tree;
  return tree;
}

// Skipper bounds of the file so far: the greatest east and the smallest west.
struct SkipperBounds {
  std::int64_t east = std::numeric_limits<std::int32_t>::min();
  std::int64_t west = std::numeric_limits<std::int32_t>::max();
  bool known() const {
    return east != std::numeric_limits<std::int32_t>::min() && west != std::numeric_limits<std::int32_t>::max();
  }
};

bool IsWideName(std::span<const std::uint8_t> rec) { return rec.size() >= 15 && rec[13] == '>' && rec[14] == '>'; }

// The name text of a simple record (at least 14 bytes) into `text`. Returns the
// offset where its units stop, at the zero that ends it or at the limit.
std::size_t DecodeSimpleName(std::span<const std::uint8_t> rec, std::u16string& text) {
  const std::size_t area_end = rec.size() - 1;  // the name may take length - 14 bytes from 13
  // Units up to the zero that ends the name, at most kMaxNameUnits of them.
  if (!IsWideName(rec)) {
    // The usual one-byte name: its end found and its bytes widened in bulk.
    constexpr std::size_t start = 13;
    const std::size_t limit = std::min(area_end - start, kMaxNameUnits);
    const void* zero = limit ? std::memchr(&rec[start], 0, limit) : nullptr;
    const std::size_t units = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - &rec[start]) : limit;
    text.resize(units);
    for (std::size_t i = 0; i < units; ++i) text[i] = static_cast<char16_t>(rec[start + i]);
    return start + units;
  }
  constexpr std::size_t start = 15;
  std::size_t units = 0;
  std::size_t pos = start;
  while (units < kMaxNameUnits && pos < area_end && rec[pos] != 0) {
    ++units;
    pos += 2;
  }
  text.resize(units);
  for (std::size_t i = 0; i < units; ++i) {
    text[i] = TomTomCodeToChar(static_cast<char16_t>(LoadLe16(&rec[start + 2 * i])));
  }
  return pos;
}

// The comment of a simple record: the UTF-16 text after the zero byte that ends the
// name (searched from `pos`), empty when there is none.
void DecodeSimpleComment(std::span<const std::uint8_t> rec, std::size_t pos, std::u16string& comment) {
  comment.clear();
  const std::size_t length = rec.size();
  const std::size_t area_end = length - 1;
  const std::size_t step = IsWideName(rec) ? 2 : 1;
  std::size_t zero = pos;
  while (zero < area_end && rec[zero] != 0) zero += step;
  if (zero >= area_end) return;
  const std::size_t comment_units = std::min((length - zero - 1) / 2, kMaxCommentUnits);
  for (std::size_t i = 0; i < comment_units; ++i) {
    const char16_t unit = static_cast<char16_t>(LoadLe16(&rec[zero + 1 + 2 * i]));
    if (unit == 0) break;
    comment.push_back(unit);
  }
  if (comment.size() == kMaxCommentUnits) comment.resize(kMaxCommentUnits - 1);
}

// The length a record's header gives (at least 5 bytes remain at `p`).
std::size_t RecordLength(const std::uint8_t* p) {
  switch (p[0]) {
    case kOv2Compressed: return p[1] + 8u;
    case kOv2Compact: return p[1] + 11u;
    case kOv2Camera: return kOv2CameraSize;
    default: return LoadLe32(p + 1);
  }
}

std::size_t RecordAdvance(const std::uint8_t* p, std::size_t length) {
  return p[0] == kOv2Skipper ? kOv2SkipperSize : length;
}

bool IsPlainType(std::uint8_t t) { return t == kOv2Deleted || t == kOv2Skipper || t == kOv2Simple || t == kOv2Mark; }

// A deleted, skipper, simple or mark record the reader takes without a message.
bool IsPlainRecord(std::uint8_t type, std::size_t length, std::size_t rest) {
  if (length > rest) return false;
  switch (type) {
    case kOv2Deleted: return length >= 5;
    case kOv2Skipper: return length >= kOv2SkipperSize;
    case kOv2Simple: return length > 14;
    case kOv2Mark: return length == kOv2MarkSize;
    default: return false;
  }
}

// What a first pass over the records finds.
struct Ov2Layout {
  std::size_t row_records = 0;  // records that may make a row
  // The run of plain records from the start: where it ends, its simple records, and
  // the offsets that cut it into chunks (the last one is plain_end).
  std::size_t plain_end = 0;
  std::size_t plain_simple = 0;
  std::vector<std::size_t> chunk_starts;
  // The run ends at a record of another type that may read without a message.
  bool other_after = false;
};

// Rows of the plain run are made on two threads: this thread reads chunks from the
// front as the sequential reader does, a worker prepares chunks from the back, and
// once they meet this thread appends the worker's rows in file order. Everything
// the document holds is changed on this thread only, in the same order as ever.
class Ov2RowsAhead {
 public:
  static constexpr std::size_t kChunkRecords = 4096;

  Ov2RowsAhead(std::span<const std::uint8_t> data, std::vector<std::size_t> chunk_starts,
               const DisplaySettings& display, DocumentKind kind)
      : data_(data),
        starts_(std::move(chunk_starts)),
        chunks_(starts_.size() - 1),
        back_(chunks_.size()),
        display_(display),
        kind_(kind),
        worker_([this](std::stop_token stop) { Work(stop); }) {}

  // Before the record at `pos`: a chunk starting there is claimed for this thread,
  // or its prepared rows are awaited.
  void Enter(std::size_t pos) {
    if (next_ >= starts_.size() || pos != starts_[next_]) return;
    if (ahead_) std::vector<PreparedReaderRow>().swap(chunks_[current_].rows);
    current_ = next_++;
    taken_ = 0;
    ahead_ = false;
    if (current_ == chunks_.size()) return;  // past the run
    std::unique_lock lock(mutex_);
    if (current_ < back_) {
      front_ = current_ + 1;
      return;
    }
    ready_.wait(lock, [this] { return chunks_[current_].ready; });
    if (chunks_[current_].failure) std::rethrow_exception(chunks_[current_].failure);
    ahead_ = true;
  }

  // The next prepared row of the current chunk; nullptr while this thread reads.
  PreparedReaderRow* Take() {
    if (!ahead_) return nullptr;
    std::vector<PreparedReaderRow>& rows = chunks_[current_].rows;
    return taken_ < rows.size() ? &rows[taken_++] : nullptr;
  }

 private:
  struct Chunk {
    std::vector<PreparedReaderRow> rows;
    bool ready = false;
    std::exception_ptr failure;
  };

  void Work(std::stop_token stop) {
    PoiRowPreparer preparer(display_, kind_);
    std::u16string text, comment;
    while (!stop.stop_requested()) {
      std::size_t c;
      {
        std::lock_guard lock(mutex_);
        if (back_ <= front_) return;
        c = --back_;
      }
      Chunk& chunk = chunks_[c];
      try {
        Prepare(c, preparer, text, comment);
      } catch (...) {
        chunk.failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        chunk.ready = true;
      }
      ready_.notify_one();
      if (chunk.failure) return;
    }
  }

  void Prepare(std::size_t c, PoiRowPreparer& preparer, std::u16string& text, std::u16string& comment) {
    std::vector<PreparedReaderRow>& rows = chunks_[c].rows;
    rows.reserve(kChunkRecords);
    for (std::size_t pos = starts_[c]; pos < starts_[c + 1];) {
      const std::uint8_t* p = data_.data() + pos;
      const std::size_t length = RecordLength(p);
      if (p[0] == kOv2Simple) {
        const std::span<const std::uint8_t> rec(p, length);
        DecodeSimpleComment(rec, DecodeSimpleName(rec, text), comment);
        rows.emplace_back();
        preparer.Prepare(text, Le32s(p + 5), Le32s(p + 9), comment, rows.back());
      }
      pos += RecordAdvance(p, length);
    }
  }

  std::span<const std::uint8_t> data_;
  std::vector<std::size_t> starts_;
  std::vector<Chunk> chunks_;
  // Chunks below front_ are this thread's, from back_ on the worker's.
  std::mutex mutex_;
  std::condition_variable ready_;
  std::size_t front_ = 0;
  std::size_t back_;
  const DisplaySettings display_;
  const DocumentKind kind_;
  // This thread's place.
  std::size_t next_ = 0;
  std::size_t current_ = 0;
  std::size_t taken_ = 0;
  bool ahead_ = false;
  std::jthread worker_;  // last: joined before the rest goes
};

class Ov2Reader {
 public:
  Ov2Reader(LoadContext& ctx, std::span<const std::uint8_t> data) : ctx_(ctx), doc_(ctx.doc), data_(data) {}

  int Run() {
    Ov2Layout layout = ScanLayout();
    doc_.table.Reserve(static_cast<std::size_t>(doc_.table.RowCount()) + layout.row_records);
    if (UseSplit(layout)) {
      ahead_ = std::make_unique<Ov2RowsAhead>(data_, std::move(layout.chunk_starts), doc_.display, doc_.kind);
      ctx_.rows_made_ahead = true;
    }
    const std::size_t size = data_.size();
    std::size_t pos = 0;
    while (pos < size) {
      if (ahead_) ahead_->Enter(pos);
      const std::size_t rest = size - pos;
      const std::uint8_t* p = data_.data() + pos;
      const std::uint8_t type = p[0];
      if (IsPoiType(type) && doc_.kind == DocumentKind::Cameras) return kMsgIncompatible;
      if (rest < 5) return kMsgDamagedContent;
      const std::size_t length = RecordLength(p);
      if (length > rest) return kMsgDamagedContent;
      if (!IsKnownType(type)) return kMsgUnknownContent;
      if (int err = ReadRecord(std::span<const std::uint8_t>(p, length))) return err;
      pos += RecordAdvance(p, length);
      ctx_.ReportProgress(size, pos);
    }
    return 0;
  }

 private:
  // The records that may make a row are counted ahead so the table grows only once.
  Ov2Layout ScanLayout() const {
    Ov2Layout out;
    const std::size_t size = data_.size();
    bool plain = true;
    std::size_t plain_records = 0;
    std::size_t pos = 0;
    while (pos + 5 <= size) {
      const std::uint8_t* p = data_.data() + pos;
      const std::size_t length = RecordLength(p);
      if (plain && IsPlainRecord(p[0], length, size - pos)) {
        if (plain_records++ % Ov2RowsAhead::kChunkRecords == 0) out.chunk_starts.push_back(pos);
        if (p[0] == kOv2Simple) ++out.plain_simple;
      } else if (plain) {
        plain = false;
        out.plain_end = pos;
        // Any other deleted, skipper, simple or mark record, and any unknown type,
        // stops the reader with a message right there.
        out.other_after = IsKnownType(p[0]) && !IsPlainType(p[0]);
      }
      if (length < 5 || length > size - pos) break;
      if (IsPoiType(p[0]) || p[0] == kOv2Camera) ++out.row_records;
      pos += RecordAdvance(p, length);
    }
    if (plain) out.plain_end = pos;  // the end, or a tail too short for a header
    out.chunk_starts.push_back(out.plain_end);
    return out;
  }

  // Rows are made on two threads only where that gives exactly the rows, cells,
  // messages and notifications of one: an open whose rows need no duplicate check,
  // in a run of plain records (long enough to pay for a thread) that ends at the end
  // of the file or at a record that stops the reader.
  bool UseSplit(const Ov2Layout& layout) const {
    return !ctx_.importing() && doc_.journal.state() == JournalState::Replaying && !doc_.display.check_name &&
           doc_.kind != DocumentKind::Cameras && !doc_.compact_records && !layout.other_after &&
           layout.plain_simple >= std::max<std::size_t>(ctx_.split_open_min_rows, 1);
  }

  int ReadRecord(std::span<const std::uint8_t> rec) {
    const std::size_t length = rec.size();
    switch (rec[0]) {
      case kOv2Deleted:
        // A length below the header would never move the reader forward.
        return length < 5 ? kMsgDamagedContent : 0;
      case kOv2Skipper:
        if (length < kOv2SkipperSize) return kMsgDamagedContent;
        bounds_.east = std::max<std::int64_t>(bounds_.east, Le32s(rec.data() + 5));
        bounds_.west = std::min<std::int64_t>(bounds_.west, Le32s(rec.data() + 13));
        return 0;
      case kOv2Simple:
        if (length <= 14) return kMsgDamagedContent;
        if (PreparedReaderRow* prepared = ahead_ ? ahead_->Take() : nullptr) {
          AppendPreparedReaderRow(doc_, *prepared);
          return 0;
        }
        ReadSimple(rec);
        return 0;
      case kOv2Scrambled:
        if (length <= 14) return kMsgDamagedContent;
        scratch_.assign(rec.begin(), rec.end());
        for (std::size_t i = 13; i + 1 < length; ++i) scratch_[i] ^= kOv2ScrambleMask;
        ReadSimple(scratch_);
        return 0;
      case kOv2Extended:
        if (length <= 14) return kMsgDamagedContent;
        ReadExtended(rec);
        return 0;
      case kOv2Compressed:
        ReadCompressed(rec);
        return 0;
      case kOv2Compact:
        if (length <= 15) return kMsgDamagedContent;
        ReadCompact(rec);
        return 0;
      case kOv2Camera:
        return ReadCamera(rec);
      case kOv2Mark:
        if (length != kOv2MarkSize) return kMsgDamagedContent;
        if (!ctx_.importing()) std::memcpy(doc_.mark_record.data(), rec.data(), kOv2MarkSize);
        return 0;
      default:
        return kMsgUnknownContent;
    }
  }

  // A simple record: the span is exactly the record (length >= 14).
  void ReadSimple(std::span<const std::uint8_t> rec) {
    if (rec.size() < 14) return;
    const std::size_t name_end = DecodeSimpleName(rec, text_);
    const int row = AppendReaderPoiRow(ctx_, text_, Le32s(&rec[5]), Le32s(&rec[9]));
    if (row < 0) return;
    if (doc_.compact_records) return;
    DecodeSimpleComment(rec, name_end, comment_);
    if (!comment_.empty()) SetCommentCell(doc_, comment_, row);
  }

  // An extended record is read as a simple record that ends after the name's zero
  // byte; the fields after the name are not read.
  void ReadExtended(std::span<const std::uint8_t> rec) {
    const bool wide = IsWideName(rec);
    std::size_t zero = wide ? 15 : 13;
    while (zero < rec.size() && rec[zero] != 0) zero += wide ? 2 : 1;
    ReadSimple(rec.first(std::min(zero + 1, rec.size())));
  }

  void ReadCompressed(std::span<const std::uint8_t> rec) {
    const std::size_t name_length = rec[1];
    std::int64_t lng = LoadLe24(&rec[2]);
    const std::int64_t lat = static_cast<std::int64_t>(LoadLe24(&rec[5])) - 8000000;
    if (bounds_.known()) {
      // Bring the longitude into the area of the skippers read so far. The
      // candidates repeat after ten steps; when none fits, the stored value stays.
      std::int64_t candidate = lng;
      for (int i = 0; i < 10 && (candidate < bounds_.west || candidate > bounds_.east); ++i) {
        candidate -= 8000000;
        if (candidate < -18000000) candidate += 36000000;
      }
      if (candidate >= bounds_.west && candidate <= bounds_.east) lng = candidate;
    }
    // Read on as the simple record it stands for.
    scratch_.assign(name_length + 14, 0);
    scratch_[0] = kOv2Simple;
    PutLe32(&scratch_[1], static_cast<std::uint32_t>(name_length + 14));
    PutLe32(&scratch_[5], static_cast<std::uint32_t>(lng));
    PutLe32(&scratch_[9], static_cast<std::uint32_t>(lat));
    if (name_length) std::memcpy(&scratch_[13], &rec[8], name_length);
    ReadSimple(scratch_);
  }

  void ReadCompact(std::span<const std::uint8_t> rec) {
    const std::size_t length = rec.size();  // at least 16
    if (!ctx_.importing()) doc_.compact_records = true;
    const std::size_t name_bytes = rec[1] - 3u;
    const std::uint8_t encoding = rec[10];
    std::u16string& text = text_;
    text.clear();
    auto wide_units = [&](std::size_t from, std::size_t count) {
      // Never past the record's end.
      count = std::min(count, (length - from) / 2);
      for (std::size_t i = 0; i < count; ++i) {
        text.push_back(TomTomCodeToChar(static_cast<char16_t>(LoadLe16(&rec[from + 2 * i]))));
      }
    };
    std::size_t number_at = 11;
    switch (encoding) {
      case 5: wide_units(12, name_bytes / 2 + 1); break;
      case 6: wide_units(14, name_bytes / 2); break;
      case 7: wide_units(15, name_bytes / 2); number_at = 12; break;
      case 10: {
        const char16_t base = static_cast<char16_t>(LoadLe16(&rec[14]));
        const std::size_t end = 14 + name_bytes;  // one past the last code
        for (std::size_t i = 16; i < end;) {
          const std::uint8_t code = rec[i++];
          if (code <= 0x5A) {
            text.push_back(static_cast<char16_t>(code + 0x20));
          } else if (code < 0xFF) {
            text.push_back(static_cast<char16_t>(base + (code - 0x5B)));
          } else {
            if (i + 2 > end) break;
            text.push_back(static_cast<char16_t>(LoadLe16(&rec[i])));
            i += 2;
          }
        }
        break;
      }
      case 2:
      case 3:
        text = CompactPrefixTree().Decode(rec.subspan(14, name_bytes));
        if (encoding == 3) number_at = 12;
        break;
      default:
        return;  // an encoding we do not know gives no row
    }
    const int row = AppendReaderPoiRow(ctx_, text, Le32s(&rec[2]), Le32s(&rec[6]));
    if (row < 0) return;
    if (encoding != 5 && !ctx_.importing()) SetCommentCell(doc_, IntToU16(LoadLe24(&rec[number_at])), row);
  }

  int ReadCamera(std::span<const std::uint8_t> rec) {
    if (ctx_.importing()) {
      if (doc_.kind != DocumentKind::Cameras) return kMsgIncompatible;
    } else {
      // POI rows read before the first camera would lose their names and phones
      // when the camera document is saved.
      if (doc_.kind != DocumentKind::Cameras && doc_.table.RowCount() > 0) return kMsgIncompatible;
      doc_.kind = DocumentKind::Cameras;
    }
    AppendCameraRow(ctx_, Le32s(&rec[2]), Le32s(&rec[6]), rec[1], rec[10]);
    return 0;
  }

  LoadContext& ctx_;
  Document& doc_;
  std::span<const std::uint8_t> data_;
  SkipperBounds bounds_;
  std::vector<std::uint8_t> scratch_;
  std::u16string text_;     // the record's text, reused
  std::u16string comment_;  // and its comment
  std::unique_ptr<Ov2RowsAhead> ahead_;  // rows of the plain run made on a second thread
};

}  // namespace

int ReadOv2(LoadContext& ctx, std::span<const std::uint8_t> data) { return Ov2Reader(ctx, data).Run(); }

}  // namespace quill
