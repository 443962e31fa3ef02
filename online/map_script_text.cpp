#include "online/map_script_text.h"

#include "core/text.h"

namespace quill {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool NeedsEscape(char16_t c) {
  return c < 0x20 || c == u'\\' || c == u'\'' || c == u'"' || c == u'<' || c == u'>' || c == u'&' || c == 0x7F ||
         c == 0x2028 || c == 0x2029;
}

void AppendEscape(std::string& out, char16_t c, bool json) {
  if (!json && c < 0x80) {
    out += "\\x";
  } else {
    out += "\\u";
    out.push_back(kHex[(c >> 12) & 0xF]);
    out.push_back(kHex[(c >> 8) & 0xF]);
  }
  out.push_back(kHex[(c >> 4) & 0xF]);
  out.push_back(kHex[c & 0xF]);
}

// Runs of characters that need no escape go through the common UTF-8 conversion (a lone
// surrogate becomes U+FFFD there, so the page stays valid UTF-8).
void AppendEscaped(std::string& out, std::u16string_view text, bool json) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!NeedsEscape(text[i])) continue;
    out += Utf16ToUtf8(text.substr(run, i - run));
    AppendEscape(out, text[i], json);
    run = i + 1;
  }
  out += Utf16ToUtf8(text.substr(run));
}

}  // namespace

void AppendScriptString(std::string& out, std::u16string_view text) { AppendEscaped(out, text, false); }

void AppendJsonString(std::string& out, std::u16string_view text) {
  out.push_back('"');
  AppendEscaped(out, text, true);
  out.push_back('"');
}

}  // namespace quill
