/*
 * Holds the text conversions shared by the program: cleaning pasted text, HTML entities,
 * percent-encoding, UTF-8 and UTF-16 conversion, and Windows code pages through iconv. The
 * code-page functions send data through Convert, which calls iconv in a loop, grows its buffer and
 * replaces units that do not convert with a substitute chosen by the caller. The fast paths for
 * UTF-8 and Latin-1 skip iconv entirely, and a code page iconv cannot open falls back to a
 * byte-per-character mapping.
 */
#include "core/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quill {
namespace {

// Invisible direction and joiner marks that come in with pasted and downloaded text.
bool IsInvisibleMark(char16_t c) {
  switch (c) {
    case 0x200C: case 0x200D: case 0x200E: case 0x200F:
    case 0x202A: case 0x202B: case 0x202C: case 0x202D: case 0x202E:
    case 0x206A: case 0x206B: case 0x206C: case 0x206D: case 0x206E: case 0x206F:
      return true;
    default:
      return false;
  }
}

bool IsTrimmedBlank(char16_t c) { return c == u' ' || c == 0x3000; }

}  // namespace

std::size_t CleanText(std::u16string& text) {
  char16_t* p = text.data();
  const std::size_t size = text.size();
  // Most texts have nothing to drop: a quick look first, then the slow pass only
  // when needed.
  bool suspect = false;
  // Any unit below U+0020 or at U+200C and above marks the text as suspect; otherwise out is set
  // to the full size and the removal pass is skipped.
  for (std::size_t i = 0; i < size; ++i) suspect |= p[i] < 0x20 || p[i] >= 0x200C;
  std::size_t out = suspect ? 0 : size;
  for (std::size_t i = 0; suspect && i < size; ++i) {
    const char16_t c = p[i];
    // The text is compacted in place, which works because the write index never passes the read
    // index.
    if (c < 0x20 || (c >= 0x200C && IsInvisibleMark(c))) continue;
    p[out++] = c;
  }
  std::size_t begin = 0;
  while (begin < out && IsTrimmedBlank(p[begin])) ++begin;
  while (out > begin && IsTrimmedBlank(p[out - 1])) --out;
  // Shortens the text first and then drops the leading blanks: "  a\tb " loses its tab and then
  // its outer spaces, giving "ab".
  text.resize(out);
  text.erase(0, begin);
  return text.size();
}

std::u16string CleanedText(std::u16string_view text) {
  std::u16string s(text);
  CleanText(s);
  return s;
}

std::u16string EncodeEntities(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 8);
  for (char16_t c : text) {
    const std::u16string_view entity = EntityFor(c);
    // An empty entity means the character is copied unchanged.
    if (entity.empty()) {
      out.push_back(c);
    } else {
      out += entity;
    }
  }
  return out;
}

std::u16string_view EntityFor(char16_t c) {
  switch (c) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'"': return u"&quot;";
    default: return {};
  }
}

std::u16string DecodeEntities(std::u16string_view text) {
  static const struct { std::u16string_view entity; char16_t ch; } kEntities[] = {
      {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&nbsp;", u' '},
  };
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      bool replaced = false;
      for (const auto& e : kEntities) {
        // Each entity is tried at every '&'. A name not in the list, such as "&copy;", stays as
        // written, and "&amp;lt;" decodes only once, to "&lt;".
        if (text.substr(i, e.entity.size()) == e.entity) {
          out.push_back(e.ch);
          // Skips the rest of the entity; the loop's own increment steps past its last character.
          i += e.entity.size() - 1;
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string PercentEncode(std::u16string_view text) {
  std::string utf8 = Utf16ToUtf8(text);
  // The URL buffer holds 768 bytes with its terminator.
  CutUtf8(utf8, 767);
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size() * 3);
  for (unsigned char b : utf8) {
    // Only spaces and non-ASCII bytes are escaped; other ASCII, including '&', '?' and '%', passes
    // through as it is.
    if (b == ' ' || b >= 0x80) {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

void CutUtf8(std::string& utf8, std::size_t max_bytes) {
  if (utf8.size() <= max_bytes) return;
  std::size_t cut = max_bytes;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  utf8.resize(cut);
}

std::u16string Utf8ToUtf16(std::string_view in) {
  std::u16string out;
  Utf8ToUtf16(in, out);
  return out;
}

void Utf8ToUtf16(std::string_view in, std::u16string& out) {
  // Never more units than bytes: the result is written through a pointer and cut
  // to size once, as readers convert millions of short texts.
  out.resize(in.size());
  char16_t* o = out.data();
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    unsigned char b = in[i];
    if (b < 0x80) {
      *o++ = b;
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; min = 0x10000; }
    else { *o++ = 0xFFFD; ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
    }
    // A truncated or overlong sequence, a value above U+10FFFF or an encoded surrogate gives one
    // U+FFFD and moves on by a single byte, so the bytes after it are read again. C0 80 gives two
    // U+FFFD.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      *o++ = 0xFFFD;
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 becomes 0xF600, which splits into the pair D83D DE00.
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
    i += extra + 1;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    // Only a high surrogate followed by a low surrogate combines into one code point; the pair
    // uses up two units.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

// iconv's name for a Windows code page number.
std::string IconvName(int code_page) {
  switch (code_page) {
    // 0 maps to 1252, which is not in the switch and goes on to the range checks to become
    // "CP1252".
    case 0: code_page = kAnsiCodePage; break;
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    default: break;
  }
  // 28592 to 28605 are the ISO-8859 parts 2 to 15; 28605 gives "ISO-8859-15".
  if (code_page >= 28592 && code_page <= 28605) return "ISO-8859-" + std::to_string(code_page - 28590);
  if (code_page >= 1250 && code_page <= 1258) return "CP" + std::to_string(code_page);
  return "CP" + std::to_string(code_page);
}

// Runs one conversion; characters that do not convert become '?' (or U+003F).
template <typename Replace>
std::string Convert(const char* to, const char* from, const char* data, std::size_t size, std::size_t unit_in,
                    Replace replace, bool& ok) {
  // ok stays false only when iconv cannot open the pair; every conversion problem after that is
  // replaced inside the loop.
  ok = false;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  ok = true;
  std::string out;
  out.resize(size * 4 + 16);
  char* in_ptr = const_cast<char*>(data);
  std::size_t in_left = size;
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  while (in_left > 0) {
    std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    // A call that does not fail has converted all the remaining input.
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      std::size_t used = out.size() - out_left;
      // Resizing can move the buffer, so the output pointer is rebuilt from the byte count already
      // written.
      out.resize(out.size() * 2);
      out_ptr = out.data() + used;
      out_left = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL: replace the unit and go on.
    std::size_t skip = std::min(unit_in, in_left);
    std::string replacement = replace(in_ptr);
    std::size_t replacement_size = replacement.size();
    in_ptr += skip;
    in_left -= skip;
    if (out_left < replacement_size) {
      std::size_t used = out.size() - out_left;
      out.resize(out.size() * 2 + replacement_size);
      out_ptr = out.data() + used;
      out_left = out.size() - used;
    }
    std::memcpy(out_ptr, replacement.data(), replacement_size);
    out_ptr += replacement_size;
    out_left -= replacement_size;
  }
  // Drops the unused tail of the buffer.
  out.resize(out.size() - out_left);
  iconv_close(cd);
  return out;
}

}  // namespace

bool CodePageAvailable(int code_page) {
  iconv_t cd = iconv_open("UTF-16LE", IconvName(code_page).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

std::u16string CodePageToUtf16(std::string_view bytes, int code_page) {
  if (code_page == 0) code_page = kAnsiCodePage;
  if (code_page == 65001) return Utf8ToUtf16(bytes);
  // In Latin-1 each byte is its own code point, so no converter is needed.
  if (code_page == 28591) {
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
  }
  // A byte the code page leaves undefined keeps its own value, as Windows does
  // (0x81 reads as U+0081 in 1252), so nothing read is lost on a round trip.
  auto keep_byte = [](const char* p) { return std::string{*p, '\0'}; };
  bool ok = false;
  std::string wide = Convert("UTF-16LE", IconvName(code_page).c_str(), bytes.data(), bytes.size(), 1, keep_byte, ok);
  if (!ok) {
    // An unknown code page reads as Latin-1 rather than losing the text.
    return CodePageToUtf16(bytes, 28591);
  }
  std::u16string out(wide.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(wide[2 * i]) |
                                   (static_cast<unsigned char>(wide[2 * i + 1]) << 8));
  return out;
}

std::string Utf16ToCodePage(std::u16string_view text, int code_page) {
  if (code_page == 0) code_page = kAnsiCodePage;
  if (code_page == 65001) return Utf16ToUtf8(text);
  // The text is laid out as UTF-16LE by hand, so the input does not depend on the host's byte
  // order.
  std::string le(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    le[2 * i] = static_cast<char>(text[i] & 0xFF);
    le[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  // C1 characters go back to their byte; anything else that does not convert is '?'.
  auto replace = [](const char* p) {
    // p points at the failing two-byte unit: U+0080 to U+009F become their own byte, and anything
    // else becomes '?'.
    unsigned lo = static_cast<unsigned char>(p[0]), hi = static_cast<unsigned char>(p[1]);
    return hi == 0 && lo >= 0x80 && lo < 0xA0 ? std::string(1, static_cast<char>(lo)) : std::string("?");
  };
  bool ok = false;
  std::string out = Convert(IconvName(code_page).c_str(), "UTF-16LE", le.data(), le.size(), 2, replace, ok);
  if (!ok) {
    out.clear();
    // Without a converter, units below U+0100 become the byte of the same value and every other
    // unit becomes '?'.
    for (char16_t c : text) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  }
  return out;
}

std::u16string ToU16(std::string_view ascii) {
  std::u16string out(ascii.size(), u'\0');
  // Each byte is widened as it is, so bytes 0x80 to 0xFF become U+0080 to U+00FF.
  for (std::size_t i = 0; i < ascii.size(); ++i) out[i] = static_cast<unsigned char>(ascii[i]);
  return out;
}

std::u16string IntToU16(long long value) { return ToU16(std::to_string(value)); }

}  // namespace quill
