#include "formats/gpi_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/byte_reader.h"
#include "core/coordinates.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/text.h"

namespace quill {
namespace {

constexpr std::size_t kMinSize = 71;
constexpr double kUnitsPerDegree = 11930464.711111112;  // 2^32 / 360
constexpr std::size_t kMaxTextChars = 255;
constexpr int kMaxLines = 8;
constexpr int kPhoneDigits = 7;
constexpr std::size_t kNoText = static_cast<std::size_t>(-1);

bool IsEn(ByteSpan b, std::size_t at) { return b[at] == 'E' && b[at + 1] == 'N'; }
bool IsWaypoint(ByteSpan b, std::size_t at) {
  return b[at] == 2 && b[at + 1] == 0 && b[at + 2] == 8 && b[at + 3] == 0;
}

std::u16string FromCodePage(std::string_view bytes, int code_page) {
  if (code_page == 65001) return Utf8ToUtf16(bytes);
  if (code_page <= 0 || !CodePageAvailable(code_page)) code_page = kAnsiCodePage;
  return CodePageToUtf16(bytes, code_page);
}

void SetGarminCoordinate(Document& doc, int row, Axis axis, std::int32_t value) {
  const double degrees = value / kUnitsPerDegree;
  if (auto text = CheckCoordinate(doc.display, axis, degrees, false)) {
    SetPoiCell(doc, row, static_cast<int>(axis), *text);
  }
}

// The text from the first digit of a run of at least seven digits (only + - blank
// # * ) between them) to the end of the line, or "".
std::string_view FindPhone(std::string_view line) {
  std::size_t start = std::string_view::npos;
  int digits = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c >= '0' && c <= '9') {
      if (start == std::string_view::npos) {
        start = i;
        digits = 0;
      }
      if (++digits >= kPhoneDigits) return line.substr(start);
    } else if (c == '+' || c == '-' || c == ' ' || c == '#' || c == '*' || c == ')') {
      // neither counts nor ends the candidate
    } else {
      start = std::string_view::npos;
    }
  }
  return {};
}

// The waypoint's texts: comment lines joined by "&", and the first number.
class WaypointTexts {
 public:
  WaypointTexts(Document& doc, int row, int code_page)
      : doc_(doc), row_(row), code_page_(code_page), comment_full_(doc.compact_records) {}

  // One text, split into lines; a text that starts with a line break adds nothing.
  void Add(std::string_view block) {
    std::size_t p = 0;
    for (bool first = true; lines_ < kMaxLines && p < block.size() && !done_; first = false) {
      std::size_t e = p;
      while (e < block.size() && block[e] != '\r' && block[e] != '\n') ++e;
      const std::string_view line = block.substr(p, e - p);
      if (first && line.empty()) break;
      p = e;
      while (p < block.size() && (block[p] == '\r' || block[p] == '\n')) ++p;
      ++lines_;
      AddLine(line);
    }
  }

  void Finish() {
    if (!comment_.empty()) SetCommentCell(doc_, comment_, row_);
  }

 private:
  void AddLine(std::string_view line) {
    if (line.size() > kMaxTextChars) line = line.substr(0, kMaxTextChars);
    std::string clean;
    for (char c : line) {
      if (static_cast<unsigned char>(c) >= 0x20) clean.push_back(c);
    }
    std::string_view t = clean;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (t.empty()) return;

    if (!comment_full_) {
      if (!comment_.empty()) comment_.push_back(u'&');
      comment_ += FromCodePage(t, code_page_);
      if (comment_.size() >= kMaxTextChars) {
        comment_.resize(kMaxTextChars);
        comment_full_ = true;
      }
    }
    if (!phone_found_) {
      const std::string_view phone = FindPhone(t);
      if (!phone.empty()) {
        SetPhoneCell(doc_, FromCodePage(phone, code_page_), row_);
        phone_found_ = true;
        done_ = comment_full_;
      }
    } else {
      done_ = comment_full_;
    }
  }

  Document& doc_;
  int row_;
  int code_page_;
  std::u16string comment_;
  bool comment_full_;
  bool phone_found_ = false;
  bool done_ = false;
  int lines_ = 0;
};

// The texts of a record after its name. Each is a string list (its length, "EN",
// the text's length, the text) in a sub-record of its own, read by its own length;
// the same text in two sub-records (a description also written as the address) is
// taken once. Records without such lists give the bytes from the first "EN" on.
std::vector<std::string_view> RecordTexts(ByteSpan b, std::size_t from, std::size_t record_end) {
  std::vector<std::string_view> texts;
  std::size_t first_en = kNoText;
  for (std::size_t e = from; e + 1 < record_end; ++e) {
    if (!IsEn(b, e)) continue;
    if (first_en == kNoText) first_en = e;
    if (e < from + 4 || e + 4 > record_end) continue;
    const std::size_t length = Le16At(b, e + 2);
    if (e + 4 + length > record_end || Le32At(b, e - 4) < length + 4) continue;
    const std::string_view text = AsChars(b.subspan(e + 4, length));
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    e += 3 + length;
  }
  if (texts.empty() && first_en != kNoText && first_en + 4 < record_end)
    texts.push_back(AsChars(b.subspan(first_en + 4, record_end - (first_en + 4))));
  return texts;
}

}  // namespace

int ReadGpi(LoadContext& ctx, ByteSpan b) {
  Document& doc = ctx.doc;
  const std::size_t size = b.size();
  if (size < kMinSize) return msg::kDamagedContent;
  if (std::memcmp(b.data() + 8, "GRMREC00", 8) != 0) return msg::kUnknownContent;
  const std::int64_t base = static_cast<std::int64_t>(Le16At(b, 22)) - 6;
  // The header area read below must lie inside the file.
  if (base < 0 || static_cast<std::uint64_t>(base) + 70 > size) return msg::kUnknownContent;
  const std::size_t h = static_cast<std::size_t>(base);
  if (std::memcmp(b.data() + h + 38, "POI", 3) != 0) return msg::kUnknownContent;
  const int code_page = static_cast<int>(Le32At(b, h + 46));
  std::size_t pos = h + 70;
  if (IsEn(b, h + 66)) pos += Le16At(b, h + 68);

  if (size < 32) return 0;
  const std::size_t limit = size - 32;
  while (pos < limit) {
    if (!IsWaypoint(b, pos)) {
      ++pos;
      continue;
    }
    const std::size_t record_end = pos + 12 + static_cast<std::size_t>(Le32At(b, pos + 4));
    if (record_end >= limit) break;
    ctx.ReportProgress(size, pos);
    const std::size_t m = Le16At(b, pos + 29);
    const std::size_t name_begin = pos + 31;
    if (IsEn(b, pos + 27) && b[name_begin] != 0 && m != 0 && name_begin + m <= record_end) {
      std::u16string name = FromCodePage(AsChars(b.subspan(name_begin, m)), code_page);
      if (name.size() > kMaxTextChars) name.resize(kMaxTextChars);
      const int row = AppendReaderRow(ctx, name);
      if (row >= 0) {
        SetGarminCoordinate(doc, row, Axis::Lng, static_cast<std::int32_t>(Le32At(b, pos + 16)));
        SetGarminCoordinate(doc, row, Axis::Lat, static_cast<std::int32_t>(Le32At(b, pos + 12)));
        WaypointTexts texts(doc, row, code_page);
        for (std::string_view text : RecordTexts(b, name_begin + m, record_end)) texts.Add(text);
        texts.Finish();
      }
    }
    // Records usually follow one another; otherwise the byte scan resumes.
    pos = record_end > pos ? record_end : pos + 1;
  }
  return 0;
}

}  // namespace quill
