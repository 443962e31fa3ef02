/*
 * Finds fixed tag texts in raw XML bytes and turns element text into UTF-16, for readers that scan
 * rather than parse. FindTag and FindTagStepped search a byte range case-insensitively, and
 * FindElement pairs an open tag with the next close tag. XmlTagIndex records every '<' of a
 * stretch once, so repeated lookups walk that list instead of the bytes. Element text is either
 * unwrapped from CDATA or has its references decoded, then cut to a unit limit. DeclaredCodePage
 * and XmlTextAsUtf8 turn a file declared in a single-byte code page into UTF-8 before any search.
 */
#include "formats/xml_scan.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/string_table.h"
#include "core/text.h"

namespace quill {
namespace {

// Only ASCII letters fold; bytes of UTF-8 sequences are left alone, so non-ASCII tag text must
// match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchAt(std::string_view data, std::size_t pos, std::size_t end, std::string_view tag) {
  // Written as a length comparison so pos + size is never computed; it needs pos <= end, which
  // every caller here keeps.
  if (tag.size() > end - pos) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    if (Lower(data[pos + i]) != Lower(tag[i])) return false;
  }
  return true;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence at pos when it is well formed, else 1.
std::size_t SequenceLength(std::string_view data, std::size_t pos, std::size_t end) {
  // A lead byte of 0xC2-0xDF claims 2 bytes, 0xE0-0xEF 3 and 0xF0-0xF4 4. Continuation bytes,
  // 0xC0, 0xC1 and 0xF5 on are single steps, as is a sequence cut by end or missing a continuation
  // byte.
  const unsigned char lead = static_cast<unsigned char>(data[pos]);
  std::size_t len = 1;
  if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  else if (lead >= 0xE0) len = 3;
  else if (lead >= 0xC2) len = 2;
  if (len == 1 || lead >= 0xF5) return 1;
  if (len > end - pos) return 1;
  for (std::size_t i = 1; i < len; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(data[pos + i]))) return 1;
  }
  return len;
}

void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  // Zero, values past U+10FFFF and surrogate values become U+FFFD. Above U+FFFF a pair is built:
  // U+1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    out.push_back(u'\uFFFD');
  } else if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// One pass, so a decoded "&" never starts another reference.
std::u16string DecodeReferences(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out.push_back(text[i]);
      continue;
    }
    const std::size_t semi = text.find(u';', i);
    // A ';' more than ten units after '&' means there is no reference, so the '&' is copied and
    // the rest is read on as usual. The same limit caps a numeric reference at eight digits, so
    // value cannot overflow 32 bits.
    if (semi == std::u16string_view::npos || semi - i > 10) {
      out.push_back(text[i]);
      continue;
    }
    const std::u16string_view ref = text.substr(i + 1, semi - i - 1);
    struct Named { std::u16string_view name; char16_t c; };
    static constexpr Named kNamed[] = {{u"amp", u'&'},  {u"lt", u'<'},   {u"gt", u'>'},
                                       {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '}};
    bool named = false;
    for (const Named& n : kNamed) {
      if (ref == n.name) {
        out.push_back(n.c);
        named = true;
        break;
      }
    }
    if (named) {
      i = semi;
      continue;
    }
    // '&#' needs at least one digit after it, and '&#x' at least one hex digit. A bad digit leaves
    // the whole reference as text: the '&' is copied and the rest is read again as plain
    // characters.
    if (ref.size() >= 2 && ref[0] == u'#') {
      const bool hex = ref[1] == u'x' || ref[1] == u'X';
      std::uint32_t value = 0;
      bool ok = ref.size() > (hex ? 2u : 1u);
      for (std::size_t k = hex ? 2 : 1; ok && k < ref.size(); ++k) {
        const char16_t c = ref[k];
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit < 0) ok = false;
        else value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
      }
      if (ok) {
        AppendCodePoint(out, value);
        i = semi;
        continue;
      }
    }
    // An unknown name such as &foo; is kept as it stands.
    out.push_back(text[i]);
  }
  return out;
}

// Narrows `text` to the content of the CDATA section it is made of (blanks around
// it allowed); false, leaving `text` alone, when it is something else.
template <typename Char>
bool UnwrapCdata(std::basic_string_view<Char>& text) {
  static constexpr Char kOpen[] = {'<', '!', '[', 'C', 'D', 'A', 'T', 'A', '['};
  static constexpr Char kClose[] = {']', ']', '>'};
  constexpr std::size_t kOpenSize = std::size(kOpen), kCloseSize = std::size(kClose);
  // Blanks around the section are allowed, but the markers themselves are matched
  // case-sensitively.
  auto space = [](Char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0, e = text.size();
  while (b < e && space(text[b])) ++b;
  while (e > b && space(text[e - 1])) --e;
  const std::basic_string_view<Char> t = text.substr(b, e - b);
  if (t.size() < kOpenSize + kCloseSize || t.substr(0, kOpenSize) != std::basic_string_view<Char>(kOpen, kOpenSize) ||
      t.substr(t.size() - kCloseSize) != std::basic_string_view<Char>(kClose, kCloseSize)) {
    return false;
  }
  text = t.substr(kOpenSize, t.size() - kOpenSize - kCloseSize);
  return true;
}

}  // namespace

std::size_t FindTag(std::string_view data, std::size_t from, std::size_t end, std::string_view tag) {
  if (end > data.size()) end = data.size();
  if (tag.empty() || from >= end) return kNotFound;
  const char first = Lower(tag[0]);
  if (first < 'a' || first > 'z') {
    // Tags start with '<', which has no other case: let memchr find the candidates.
    const char* base = data.data();
    const char second = tag.size() > 1 ? Lower(tag[1]) : 0;
    for (std::size_t p = from; tag.size() <= end - p; ++p) {
      // The search length stops at end - tag.size(), the last start where the whole tag still fits
      // before end.
      const void* hit = std::memchr(base + p, first, end - tag.size() + 1 - p);
      if (!hit) return kNotFound;
      p = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
      // Most candidates are other tags: their second byte already differs.
      if ((tag.size() == 1 || Lower(base[p + 1]) == second) && MatchAt(data, p, end, tag)) return p;
    }
    return kNotFound;
  }
  for (std::size_t p = from; p < end && tag.size() <= end - p; ++p) {
    if (Lower(data[p]) == first && MatchAt(data, p, end, tag)) return p;
  }
  return kNotFound;
}

std::size_t FindTagStepped(std::string_view data, std::size_t from, std::size_t end,
                           std::string_view tag) {
  if (end > data.size()) end = data.size();
  if (tag.empty()) return kNotFound;
  // A tag that starts with an ASCII byte can only start where a character does:
  // the continuation bytes stepped over are never ASCII.
  if (static_cast<unsigned char>(tag[0]) < 0x80) return FindTag(data, from, end, tag);
  std::size_t p = from;
  while (p < end && tag.size() <= end - p) {
    if (MatchAt(data, p, end, tag)) return p;
    // A mismatch advances by a whole sequence, so a non-ASCII tag is tried only where a character
    // starts.
    p += SequenceLength(data, p, end);
  }
  return kNotFound;
}

// The string-table text is UTF-16, while the searches compare bytes, hence the conversion.
std::string TagText(int string_id) { return Utf16ToUtf8(LoadText(string_id)); }

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::u16string TrimXmlSpace(std::u16string_view text) { return std::u16string(TrimmedXmlSpace(text)); }

std::u16string_view TrimmedXmlSpace(std::u16string_view text) {
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  std::size_t b = 0, e = text.size();
  while (b < e && space(text[b])) ++b;
  while (e > b && space(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool IsXmlBlank(std::u16string_view text) { return TrimmedXmlSpace(text).empty(); }

std::u16string DecodeElementText(std::u16string_view raw) {
  std::u16string_view content = raw;
  if (UnwrapCdata(content)) return std::u16string(content);
  return DecodeReferences(raw);
}

std::u16string Utf8Cut(std::string_view bytes, std::size_t max_units) {
  std::u16string text;
  Utf8Cut(bytes, max_units, text);
  return text;
}

void Utf8Cut(std::string_view bytes, std::size_t max_units, std::u16string& out) {
  // Converting only a prefix keeps huge elements cheap; 4 bytes per unit is enough.
  if (bytes.size() > max_units * 4) bytes = bytes.substr(0, max_units * 4);
  Utf8ToUtf16(bytes, out);
  // A unit takes at most three bytes, so the 4-bytes-per-unit prefix still holds max_units units
  // when the text has them; only the excess is dropped here.
  if (out.size() > max_units) out.resize(max_units);
}

ElementSearch FindElement(std::string_view data, std::size_t from, std::size_t end, std::string_view open,
                          std::string_view close, XmlElement& out, CloseSearch close_search) {
  const std::size_t tag = FindTag(data, from, end, open);
  if (tag == kNotFound) return ElementSearch::kMissing;
  // begin is just past the open tag text, and the close tag is sought from there. kUnclosed means
  // the open tag was found but no close tag comes before end.
  out.begin = tag + open.size();
  out.close = close_search == CloseSearch::kCharacters ? FindTagStepped(data, out.begin, end, close)
                                                       : FindTag(data, out.begin, end, close);
  if (out.close == kNotFound) return ElementSearch::kUnclosed;
  out.after = out.close + close.size();
  return ElementSearch::kFound;
}

std::size_t XmlTagIndex::IndexUntil(std::string_view data, std::size_t from, std::string_view stop) {
  // The index is rebuilt on each call, so Find and FindElement see only the stretch indexed last.
  at_.clear();
  const char* base = data.data();
  for (std::size_t p = from; p < data.size(); ++p) {
    const void* hit = std::memchr(base + p, '<', data.size() - p);
    if (!hit) break;
    p = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    at_.push_back(p);
    // The stop tag's own '<' is indexed too, so a tag at that position can still be found.
    if (MatchAt(data, p, data.size(), stop)) return p;
  }
  return kNotFound;
}

std::size_t XmlTagIndex::Find(std::string_view data, std::size_t from, std::size_t end, std::string_view tag) const {
  if (end > data.size()) end = data.size();
  // A tag not starting with '<' has no entries to walk, so it falls back to a byte scan.
  if (tag.empty() || tag[0] != '<') return FindTag(data, from, end, tag);
  // Positions were pushed in increasing order, so lower_bound finds the first '<' at or after
  // from; tags past the indexed stretch are never found.
  auto it = std::lower_bound(at_.begin(), at_.end(), from);
  for (; it != at_.end() && *it < end && tag.size() <= end - *it; ++it) {
    if (MatchAt(data, *it, end, tag)) return *it;
  }
  return kNotFound;
}

ElementSearch XmlTagIndex::FindElement(std::string_view data, std::size_t from, std::size_t end, std::string_view open,
                                       std::string_view close, XmlElement& out) const {
  const std::size_t tag = Find(data, from, end, open);
  if (tag == kNotFound) return ElementSearch::kMissing;
  out.begin = tag + open.size();
  // A close tag starts with an ASCII byte, so it is found the same stepping over
  // characters or not.
  out.close = Find(data, out.begin, end, close);
  if (out.close == kNotFound) return ElementSearch::kUnclosed;
  out.after = out.close + close.size();
  return ElementSearch::kFound;
}

int DeclaredCodePage(std::string_view data) {
  // A UTF-8 mark and leading blanks may come before the declaration, which must then start right
  // there, since FindTag is bounded to those five bytes.
  std::size_t p = data.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (p < data.size() && IsXmlSpace(data[p])) ++p;
  if (FindTag(data, p, p + 5, "<?xml") != p) return 0;
  const std::size_t decl_end = data.find("?>", p);
  if (decl_end == std::string_view::npos) return 0;
  const std::size_t key = FindTag(data, p, decl_end, "encoding");
  if (key == kNotFound) return 0;
  // 8 is the length of "encoding". Blanks are allowed around '=', and the value must be quoted
  // with the same mark at both ends before '?>'.
  std::size_t v = key + 8;
  while (v < decl_end && IsXmlSpace(data[v])) ++v;
  if (v >= decl_end || data[v] != '=') return 0;
  ++v;
  while (v < decl_end && IsXmlSpace(data[v])) ++v;
  if (v >= decl_end || (data[v] != '"' && data[v] != '\'')) return 0;
  const std::size_t close = data.find(data[v], v + 1);
  if (close == std::string_view::npos || close > decl_end) return 0;
  std::string name(data.substr(v + 1, close - v - 1));
  for (char& c : name) c = Lower(c);
  auto number_after = [&name](std::string_view prefix) -> int {
    // Only digits are accepted after the prefix, and at least one must be there; stopping past
    // 100000 keeps n from overflowing.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int n = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9' || n > 100000) return -1;
      n = n * 10 + (name[i] - '0');
    }
    return n;
  };
  // Files labelled Latin-1 are written by Windows programs in practice: 0x80-0x9F
  // are the 1252 letters and signs (as web browsers read them).
  if (name == "latin1" || name == "latin-1" || name == "l1") return kAnsiCodePage;
  for (std::string_view prefix : {"iso-8859-", "iso8859-", "iso_8859-"}) {
    const int n = number_after(prefix);
    if (n == 1) return kAnsiCodePage;
    // ISO-8859-n maps to 28590 + n, so iso-8859-2 gives 28592; 12 is skipped, and 1 is read as the
    // ANSI code page for the reason above.
    if (n >= 2 && n <= 15 && n != 12) return 28590 + n;
  }
  for (std::string_view prefix : {"windows-", "cp", "x-cp"}) {
    const int n = number_after(prefix);
    // Only windows-1250 to 1258, under any of the three prefixes, are returned as their own
    // number; any other name, UTF-8 included, gives 0.
    if (n >= 1250 && n <= 1258) return n;
  }
  return 0;
}

std::string_view XmlTextAsUtf8(std::string_view data, std::string& storage) {
  const int code_page = DeclaredCodePage(data);
  // With no declared single-byte code page the input is returned as it is. Otherwise the returned
  // view points into storage, which must outlive it.
  if (code_page == 0) return data;
  storage = Utf16ToUtf8(CodePageToUtf16(data, code_page));
  return storage;
}

std::u16string ElementText(std::string_view raw, std::size_t max_units) {
  // The limit counts the text's own characters: a long CDATA section would lose
  // its end to an earlier cut, and escaped text would lose what its references
  // spent (a written text with "&" would come back shorter). A reference is at
  // most ten units long.
  std::string_view content = raw;
  // A CDATA section is only cut, never decoded.
  if (UnwrapCdata(content)) return Utf8Cut(content, max_units);
  // Most texts hold no reference: nothing to decode and no room to keep for one.
  if (raw.find('&') == std::string_view::npos) return Utf8Cut(raw, max_units);
  // Keeping ten raw units per kept unit leaves room for the references before decoding; the
  // decoded text is then cut to the limit.
  std::u16string text = DecodeReferences(Utf8Cut(raw, max_units * 10));
  if (text.size() > max_units) text.resize(max_units);
  return text;
}

}  // namespace quill
