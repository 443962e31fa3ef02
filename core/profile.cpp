/*
 * Keeps an .ini file as a vector of parsed lines, each holding its original bytes, so Text gives
 * back the file unchanged except for lines that writes replace or insert. FromText splits the
 * bytes into lines, and ParseLine classifies each one as a section header, a key or other. Lookups
 * go FindSection, then SectionEnd to bound the section, then FindKey inside it, all comparing
 * names with SameName. Writes and deletes edit lines_ directly and set changed_, which
 * EditProfileFile checks to decide whether to save. Line indices are ints into lines_, so any
 * insert or erase shifts indices found before it.
 */
#include "core/profile.h"

#include <unicode/uchar.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_replacement.h"
#include "core/text.h"

namespace quill {
namespace {

// The UTF-8 byte order mark; FromText strips it and records bom_ so that Text can put it back.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The blanks Trim strips; line feed is not among them because lines are already split at it, and
// LineText turns any remaining one into a space.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Case folding for one UTF-16 unit: ASCII letters by adding 32, so 'K' becomes 'k', surrogate
// halves returned as they are, and every other unit through ICU's default simple folding.
char16_t Fold(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
}

// Names are compared unit by unit after trimming and folding, so " Colour " matches "COLOUR"; the
// trimmed lengths must agree.
bool SameName(std::u16string_view a, std::u16string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Names and values are written without line breaks, whatever the caller passes.
std::string LineText(std::u16string_view text) {
  // Works on a copy so the caller's text is untouched; the UTF-8 result is what goes into
  // Line::raw.
  std::u16string flat(text);
  for (char16_t& c : flat)
    if (c == u'\n' || c == u'\r') c = u' ';
  return Utf16ToUtf8(flat);
}

// The conversion of the Windows profile functions: base by prefix, 32-bit wrap.
std::uint32_t ProfileInteger(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] <= u' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  unsigned base = 10;
  // A prefix needs a unit after the '0': "0x1F" gives base 16 with i moved past "0x", while a lone
  // "0" stays decimal.
  if (i + 1 < s.size() && s[i] == u'0') {
    char16_t p = s[i + 1];
    if (p == u'x' || p == u'X') base = 16;
    else if (p == u'o' || p == u'O') base = 8;
    else if (p == u'b' || p == u'B') base = 2;
    if (base != 10) i += 2;
  }
  std::uint32_t total = 0;
  for (; i < s.size(); ++i) {
    char16_t c = s[i];
    unsigned digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'a' && c <= u'z') digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'Z') digit = c - u'A' + 10;
    else break;
    // A digit beyond the base ends the number: in "0b102" the 2 stops it, giving 0b10, which is 2.
    if (digit >= base) break;
    // Overflow wraps modulo 2^32 because total is an unsigned 32-bit value.
    total = total * base + digit;
  }
  // Negation wraps as well: "-1" gives 0xFFFFFFFF, which GetInt casts back to -1.
  return negative ? 0u - total : total;
}

}  // namespace

// A header is a trimmed line starting with '[' that has a ']' somewhere; its name is the trimmed
// text up to the last ']', and anything after that ']' is ignored. A key line splits at the first
// '=', so a value may itself contain '='.
Profile::Line Profile::ParseLine(std::string raw, std::uint8_t ending) {
  Line line;
  line.ending = ending;
  // Converted before raw is moved from, since the conversion needs the bytes.
  std::u16string text = Utf8ToUtf16(raw);
  line.raw = std::move(raw);
  std::u16string_view t = Trim(text);
  if (!t.empty() && t.front() == u'[') {
    std::size_t close = t.rfind(u']');
    if (close != std::u16string_view::npos && close > 0) {
      line.kind = LineKind::Section;
      line.name = std::u16string(Trim(t.substr(1, close - 1)));
      return line;
    }
  }
  // Blank lines and lines starting with ';' stay Other with an empty name; so do lines without
  // '='.
  if (t.empty() || t.front() == u';') return line;
  std::size_t eq = t.find(u'=');
  if (eq == std::u16string_view::npos) return line;
  line.kind = LineKind::Key;
  line.name = std::u16string(Trim(t.substr(0, eq)));
  line.value = std::u16string(Trim(t.substr(eq + 1)));
  return line;
}

// Splits at LF; a CR just before the LF is dropped and remembered as ending 2. Only a final line
// without LF gets ending 0, and bytes that end in LF produce no empty last line, so Text gives
// back exactly these bytes.
Profile Profile::FromText(std::string_view bytes) {
  Profile p;
  // substr clamps to the length, so input shorter than the mark simply fails the comparison.
  if (bytes.substr(0, kBom.size()) == kBom) {
    p.bom_ = true;
    bytes.remove_prefix(kBom.size());
  }
  while (!bytes.empty()) {
    std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      p.lines_.push_back(ParseLine(std::string(bytes), 0));
      break;
    }
    std::string_view body = bytes.substr(0, lf);
    std::uint8_t ending = 1;
    if (!body.empty() && body.back() == '\r') {
      body.remove_suffix(1);
      ending = 2;
    }
    p.lines_.push_back(ParseLine(std::string(body), ending));
    bytes.remove_prefix(lf + 1);
  }
  return p;
}

bool Profile::Load(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *this = Profile();
    // A missing file counts as an empty profile; any other open error also clears the profile but
    // returns false.
    return errno == ENOENT;
  }
  std::string bytes;
  char buffer[16384];
  bool ok = true;
  for (;;) {
    // Reads until end of file, retrying when a signal interrupts the read; any other error
    // discards everything read so far.
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  *this = ok ? FromText(bytes) : Profile();
  return ok;
}

// Joins the raw lines with each line's own ending; lines added by writes end in LF.
std::string Profile::Text() const {
  std::string out;
  if (bom_) out += kBom;
  for (const Line& line : lines_) {
    out += line.raw;
    if (line.ending == 1) out += '\n';
    else if (line.ending == 2) out += "\r\n";
  }
  return out;
}

bool Profile::Save(const std::filesystem::path& path) const {
  std::error_code ec;
  // The error code from creating the folder is ignored; the result is that of ReplaceFileContent
  // alone.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return ReplaceFileContent(path, Text());
}

// Only the first header with a matching name is found, so later sections of the same name are
// never reached by lookups or writes.
int Profile::FindSection(std::u16string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, section)) return int(i);
  return -1;
}

// Index of the next header, or lines_.size() for the last section; lines before the first header
// belong to no section.
int Profile::SectionEnd(int header) const {
  std::size_t i = std::size_t(header) + 1;
  while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
  return int(i);
}

int Profile::FindKey(int header, std::u16string_view key) const {
  int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == LineKind::Key && SameName(lines_[i].name, key)) return i;
  return -1;
}

// One pair of matching quotes is removed: 'a b' gives a b, while a value that is a single quote
// stays, since two units are needed.
std::optional<std::u16string> Profile::Find(std::u16string_view section, std::u16string_view key) const {
  int header = FindSection(section);
  if (header < 0) return std::nullopt;
  int at = FindKey(header, key);
  if (at < 0) return std::nullopt;
  std::u16string value = lines_[at].value;
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

std::u16string Profile::GetString(std::u16string_view section, std::u16string_view key,
                                  std::u16string_view fallback, std::size_t max_chars) const {
  std::optional<std::u16string> value = Find(section, key);
  std::u16string out = value ? std::move(*value) : std::u16string(fallback);
  // max_chars counts UTF-16 units and applies to the fallback as well.
  if (out.size() > max_chars) out.resize(max_chars);
  return out;
}

int Profile::GetInt(std::u16string_view section, std::u16string_view key, int fallback) const {
  std::optional<std::u16string> value = Find(section, key);
  // An empty value counts as missing here, unlike in Find; text without digits, such as "abc",
  // gives 0 rather than fallback.
  if (!value || value->empty()) return fallback;
  return static_cast<int>(ProfileInteger(*value));
}

bool Profile::HasSection(std::u16string_view section) const { return FindSection(section) >= 0; }

std::vector<std::u16string> Profile::Keys(std::u16string_view section) const {
  std::vector<std::u16string> keys;
  int header = FindSection(section);
  if (header < 0) return keys;
  int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == LineKind::Key) keys.push_back(lines_[i].name);
  return keys;
}

void Profile::InsertLine(int at, std::string raw) {
  // The line before must end, or the new line would join it.
  if (at > 0 && lines_[at - 1].ending == 0) lines_[at - 1].ending = 1;
  // New lines always end in LF, whatever ending the file's other lines use.
  lines_.insert(lines_.begin() + at, ParseLine(std::move(raw), 1));
}

void Profile::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  // Key and value are flattened before any lookup; the section name is looked up as given.
  std::string key_text = LineText(Trim(key));
  std::string value_text = LineText(value);
  int header = FindSection(section);
  if (header < 0) {
    changed_ = true;
    int at = int(lines_.size());
    // A blank line parts the new section from a non-blank last line.
    if (at > 0 && !Trim(Utf8ToUtf16(lines_[at - 1].raw)).empty()) InsertLine(at++, std::string());
    InsertLine(at++, "[" + LineText(Trim(section)) + "]");
    InsertLine(at, key_text + "=" + value_text);
    return;
  }
  // Matching is by name, so the key text passed in is used only when a new line is made.
  int found = FindKey(header, key);
  if (found >= 0) {
    // The key keeps the spelling it has in the file.
    std::string raw = LineText(lines_[found].name) + "=" + value_text;
    // Identical bytes leave changed_ false, so EditProfileFile skips the save; "Size = 3" written
    // with 3 becomes "Size=3" and counts as a change because the bytes differ.
    if (raw == lines_[found].raw) return;
    lines_[found] = ParseLine(std::move(raw), 1);
    changed_ = true;
    return;
  }
  changed_ = true;
  int end = SectionEnd(header);
  int after = header;
  // The new key goes after the section's last key line, so comments and blanks after that key stay
  // below it.
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == LineKind::Key) after = i;
  if (after == header) {
    // No key yet: after the section's comments, before the blank lines that part it
    // from the next section.
    for (int i = header + 1; i < end; ++i)
      if (!Trim(Utf8ToUtf16(lines_[i].raw)).empty()) after = i;
  }
  InsertLine(after + 1, key_text + "=" + value_text);
}

void Profile::WriteInt(std::u16string_view section, std::u16string_view key, long long value) {
  // Decimal text of the full value, which GetInt later reads back modulo 32 bits.
  WriteString(section, key, ToU16(std::to_string(value)));
}

void Profile::DeleteKey(std::u16string_view section, std::u16string_view key) {
  int header = FindSection(section);
  if (header < 0) return;
  int at = FindKey(header, key);
  if (at < 0) return;
  // Only the first matching key line goes; later duplicates in the section stay.
  lines_.erase(lines_.begin() + at);
  changed_ = true;
}

void Profile::DeleteSection(std::u16string_view section) {
  int header = FindSection(section);
  if (header < 0) return;
  int end = SectionEnd(header);
  // Comments and blank lines up to the next header are removed along with the header.
  lines_.erase(lines_.begin() + header, lines_.begin() + end);
  changed_ = true;
}

bool EditProfileFile(const std::filesystem::path& path, const std::function<void(Profile&)>& edit) {
  Profile profile;
  // A failed load skips edit altogether; an edit that changes nothing returns true without
  // touching the file.
  if (!profile.Load(path)) return false;
  edit(profile);
  if (!profile.changed()) return true;
  return profile.Save(path);
}

}  // namespace quill
