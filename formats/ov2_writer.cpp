#include "formats/ov2_writer.h"

#include <algorithm>
#include <limits>

#include "core/row_operations.h"
#include "core/string_ids.h"
#include "formats/ov2_mark.h"
#include "formats/ov2_reader.h"
#include "formats/row_rules.h"
#include "formats/tomtom_code.h"

namespace quill {
namespace {

constexpr int kMsgWriteFailed = sid::kAccesoDenegadoAlDiscoNoSe;

constexpr std::int64_t kCellSize = 5000;          // 0.05 degree
constexpr std::int64_t kGroupMargin = 10000;      // cells this close share a group
constexpr std::int64_t kBucketSize = 5 * kCellSize;
constexpr std::size_t kMaxNameChars = 255;
constexpr std::size_t kMaxPhoneChars = 18;
constexpr std::size_t kMaxCommentChars = 255;
constexpr std::size_t kMaxCompactChars = 126;

void PutLe16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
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

std::u16string CellText(const Document& doc, int row, int column, std::size_t limit) {
  std::u16string text = doc.table.GetCell(row, column);
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The name, or the name, '>' and the phone.
std::u16string RecordText(const Document& doc, int row, std::size_t* name_length) {
  std::u16string text = CellText(doc, row, kColName, kMaxNameChars);
  *name_length = text.size();
  std::u16string phone = CellText(doc, row, kColPhone, kMaxPhoneChars);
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
  explicit IndexMap(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity <<= 1;
    keys_.assign(capacity, kEmptyKey);
    values_.assign(capacity, 0);
    mask_ = capacity - 1;
  }
  // The index stored under `key`, or -1.
  std::int32_t Find(std::uint64_t key) const {
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      if (keys_[i] == key) return values_[i];
      if (keys_[i] == kEmptyKey) return -1;
    }
  }
  // The index under `key`, storing `value` first when the key is new.
  std::int32_t FindOrInsert(std::uint64_t key, std::int32_t value) {
    std::size_t i = Hash(key) & mask_;
    for (;; i = (i + 1) & mask_) {
      if (keys_[i] == key) return values_[i];
      if (keys_[i] == kEmptyKey) break;
    }
    if (++size_ * 2 > keys_.size()) {
      Grow();
      return FindOrInsert(key, value);
    }
    keys_[i] = key;
    values_[i] = value;
    return value;
  }

 private:
  static constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};
  static std::size_t Hash(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<std::size_t>(k);
  }
  void Grow() {
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<std::int32_t> values = std::move(values_);
    keys_.assign(keys.size() * 2, kEmptyKey);
    values_.assign(keys.size() * 2, 0);
    mask_ = keys_.size() - 1;
    size_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != kEmptyKey) FindOrInsert(keys[i], values[i]);
    }
  }
  std::vector<std::uint64_t> keys_;
  std::vector<std::int32_t> values_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

std::uint64_t GridKey(std::int64_t gx, std::int64_t gy) {
  return (static_cast<std::uint64_t>(gx) << 32) ^ (static_cast<std::uint64_t>(gy) & 0xFFFFFFFFu);
}

using RecordWriter = std::size_t (*)(const Document&, int, std::int32_t, std::int32_t, std::vector<std::uint8_t>&);

RecordWriter RecordWriterFor(const Document& doc) {
  if (doc.kind == DocumentKind::Cameras) return AppendCameraRecord;
  if (doc.compact_records) return AppendCompactRecord;
  return AppendSimpleRecord;
}

class Ov2Writer {
 public:
  Ov2Writer(Document& doc, LoadMode mode, OutputFile& out, const Ov2WriteOptions& options)
      : doc_(doc), mode_(mode), out_(out), options_(options), write_record_(RecordWriterFor(doc)) {}

  int Run() {
    if (int err = WriteMark()) return err;
    rows_ = RowsToWrite(doc_, mode_);
    if (UseOptimisedLayout()) return WriteOptimised();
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

  bool UseOptimisedLayout() const {
    if (!options_.optimise_poi || rows_.empty()) return false;
    for (int row : rows_) {
      if (doc_.table.CellEmpty(row, kColLng) || doc_.table.CellEmpty(row, kColLat)) return false;
    }
    return true;
  }

  int WritePlain() {
    std::vector<std::uint8_t> record;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const int row = rows_[i];
      record.clear();
      write_record_(doc_, row, CoordinateCellE5(doc_, row, Axis::Lng), CoordinateCellE5(doc_, row, Axis::Lat),
                    record);
      if (!out_.Write(record.data(), record.size())) return kMsgWriteFailed;
      Progress(i + 1);
    }
    return 0;
  }

  struct Cell {
    std::int64_t gx = 0, gy = 0;  // origin / 5000
    Box box;
    std::uint32_t first = 0;  // first of its rows in cell_rows_
    std::uint32_t count = 0;
    bool grouped = false;
  };
  struct Group {
    Box box;
    std::vector<std::int32_t> cells;
  };

  int WriteOptimised() {
    const std::size_t n = rows_.size();
    // Place every row in its 0.05-degree cell; cells keep their creation order.
    std::vector<std::int32_t> xs(n), ys(n), row_cell(n);
    IndexMap cell_at(n / 2 + 16);
    for (std::size_t i = 0; i < n; ++i) {
      xs[i] = CoordinateCellE5(doc_, rows_[i], Axis::Lng);
      ys[i] = CoordinateCellE5(doc_, rows_[i], Axis::Lat);
      const std::int64_t gx = FloorDiv(xs[i], kCellSize), gy = FloorDiv(ys[i], kCellSize);
      const std::int32_t c = cell_at.FindOrInsert(GridKey(gx, gy), static_cast<std::int32_t>(cells_.size()));
      if (static_cast<std::size_t>(c) == cells_.size()) {
        cells_.emplace_back();
        cells_.back().gx = gx;
        cells_.back().gy = gy;
      }
      Cell& cell = cells_[static_cast<std::size_t>(c)];
      cell.box.Grow(xs[i], ys[i]);
      ++cell.count;
      row_cell[i] = c;
    }
    // Each cell's rows, in table order, side by side in one array.
    std::uint32_t offset = 0;
    for (Cell& cell : cells_) {
      cell.first = offset;
      offset += cell.count;
      cell.count = 0;
      cell.box.east += 1;
      cell.box.north += 1;
      cell.box.west -= 1;
      cell.box.south -= 1;
    }
    cell_rows_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      Cell& cell = cells_[static_cast<std::size_t>(row_cell[i])];
      cell_rows_[cell.first + cell.count++] = static_cast<std::uint32_t>(i);
    }
    xs_ = std::move(xs);
    ys_ = std::move(ys);

    FormGroups();

    buffer_.reserve(n * 32 + cells_.size() * 21 + 64);
    buffer_.resize(kOv2SkipperSize);
    Box top;
    std::size_t top_length = kOv2SkipperSize;
    for (Group& group : groups_) {
      std::size_t rows_in_group = 0;
      for (std::int32_t c : group.cells) rows_in_group += cells_[static_cast<std::size_t>(c)].count;
      if (group.cells.size() < 3 && rows_in_group < 3) {
        for (std::int32_t c : group.cells) cells_[static_cast<std::size_t>(c)].grouped = false;
        continue;
      }
      const std::size_t at = buffer_.size();
      buffer_.resize(at + kOv2SkipperSize);
      for (std::int32_t c : group.cells) WriteCellBlock(cells_[static_cast<std::size_t>(c)]);
      const std::size_t length = buffer_.size() - at;
      WriteSkipper(&buffer_[at], length, group.box);
      top_length += length;
      top.Grow(group.box);
    }
    for (Cell& cell : cells_) {
      if (cell.grouped) continue;
      top_length += WriteCellBlock(cell);
      top.Grow(cell.box);
    }
    WriteSkipper(buffer_.data(), top_length, top);

    // When one block holds everything, the top skipper adds nothing.
    std::size_t start = 0;
    if (buffer_.size() > 2 * kOv2SkipperSize && buffer_[kOv2SkipperSize] == kOv2Skipper) {
      const std::uint8_t* p = &buffer_[kOv2SkipperSize + 1];
      const std::uint64_t first_length =
          p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint64_t>(p[3]) << 24);
      if (first_length + kOv2SkipperSize == top_length) start = kOv2SkipperSize;
    }
    return out_.Write(buffer_.data() + start, buffer_.size() - start) ? 0 : kMsgWriteFailed;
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
      if (joining.empty()) continue;
      Group group;
      group.box = own;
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
  }

  // A cell of three rows or more gets its own skipper. Returns the block's length.
  std::size_t WriteCellBlock(const Cell& cell) {
    const std::size_t at = buffer_.size();
    const bool skipper = cell.count >= 3;
    if (skipper) buffer_.resize(at + kOv2SkipperSize);
    for (std::uint32_t e = cell.first; e < cell.first + cell.count; ++e) {
      const std::uint32_t i = cell_rows_[e];
      write_record_(doc_, rows_[i], xs_[i], ys_[i], buffer_);
      Progress(++written_);
    }
    const std::size_t length = buffer_.size() - at;
    if (skipper) WriteSkipper(&buffer_[at], length, cell.box);
    return length;
  }

  Document& doc_;
  LoadMode mode_;
  OutputFile& out_;
  const Ov2WriteOptions& options_;
  RecordWriter write_record_;
  std::vector<int> rows_;
  std::vector<Cell> cells_;
  std::vector<Group> groups_;
  std::vector<std::uint32_t> cell_rows_;
  std::vector<std::int32_t> xs_, ys_;
  std::vector<std::uint8_t> buffer_;
  std::size_t written_ = 0;
};

}  // namespace

int WriteOv2(Document& doc, LoadMode mode, OutputFile& out, const Ov2WriteOptions& options) {
  return Ov2Writer(doc, mode, out, options).Run();
}

std::size_t AppendSimpleRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                               std::vector<std::uint8_t>& buffer) {
  const std::size_t start = buffer.size();
  std::size_t name_length = 0;
  std::u16string text = RecordText(doc, row, &name_length);
  // A record of 14 bytes would make the whole file unreadable; one space reads
  // back as the same empty name.
  if (text.empty()) text = u" ";
  const std::u16string comment = CellText(doc, row, kColComment, kMaxCommentChars);
  const bool single_byte =
      std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(name_length),
                  [](char16_t c) { return c < 0x100; });
  buffer.resize(start + 13);
  if (single_byte) {
    for (char16_t c : text) buffer.push_back(static_cast<std::uint8_t>(c));
  } else {
    buffer.push_back('>');
    buffer.push_back('>');
    for (char16_t c : text) PutLe16(buffer, CharToTomTomCode(c));
  }
  buffer.push_back(0);
  for (char16_t c : comment) PutLe16(buffer, c);
  std::uint8_t* p = &buffer[start];
  const std::size_t length = buffer.size() - start;
  p[0] = kOv2Simple;
  SetLe32(p + 1, static_cast<std::uint32_t>(length));
  SetLe32(p + 5, static_cast<std::uint32_t>(lng));
  SetLe32(p + 9, static_cast<std::uint32_t>(lat));
  return length;
}

std::size_t AppendCompactRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                                std::vector<std::uint8_t>& buffer) {
  const std::size_t start = buffer.size();
  std::size_t name_length = 0;
  std::u16string text = RecordText(doc, row, &name_length);
  if (text.size() > kMaxCompactChars) text.resize(kMaxCompactChars);
  const std::u16string comment = doc.table.GetCell(row, kColComment);
  // Records shorter than 16 bytes are refused by readers, so very short texts get
  // trailing spaces, which name cleaning removes again.
  const std::size_t shortest = comment.empty() ? 2 : 1;
  if (text.size() < shortest) text.resize(shortest, u' ');
  buffer.resize(start + 11);
  std::uint8_t count_byte;
  if (!comment.empty()) {
    // The comment's leading number is the record number.
    std::uint32_t number = 0;
    for (char16_t c : comment) {
      if (c < u'0' || c > u'9') break;
      number = (number * 10 + (c - u'0')) & 0xFFFFFF;
    }
    buffer[start + 10] = 6;
    count_byte = 3;
    buffer.push_back(static_cast<std::uint8_t>(number));
    buffer.push_back(static_cast<std::uint8_t>(number >> 8));
    buffer.push_back(static_cast<std::uint8_t>(number >> 16));
  } else {
    buffer[start + 10] = 5;
    count_byte = 1;
    buffer.push_back(1);
  }
  for (char16_t c : text) PutLe16(buffer, CharToTomTomCode(c));
  count_byte = static_cast<std::uint8_t>(count_byte + 2 * text.size());
  std::uint8_t* p = &buffer[start];
  p[0] = kOv2Compact;
  p[1] = count_byte;
  SetLe32(p + 2, static_cast<std::uint32_t>(lng));
  SetLe32(p + 6, static_cast<std::uint32_t>(lat));
  return buffer.size() - start;
}

std::size_t AppendCameraRecord(const Document& doc, int row, std::int32_t lng, std::int32_t lat,
                               std::vector<std::uint8_t>& buffer) {
  const std::size_t start = buffer.size();
  buffer.resize(start + kOv2CameraSize);
  std::uint8_t* p = &buffer[start];
  p[0] = kOv2Camera;
  p[1] = CameraTypeCode(doc.table.GetCell(row, kColComment));
  SetLe32(p + 2, static_cast<std::uint32_t>(lng));
  SetLe32(p + 6, static_cast<std::uint32_t>(lat));
  p[10] = CameraSpeedCode(doc.table.GetCell(row, kColPhone));
  return kOv2CameraSize;
}

}  // namespace quill
