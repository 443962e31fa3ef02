#pragma once
// Text rules shared by readers, editors, queries and the device code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Trims U+0020 and U+3000 at both ends, drops characters below U+0020 and fifteen
// invisible format marks. Returns the new length.
std::size_t CleanText(std::u16string& text);
std::u16string CleanedText(std::u16string_view text);

// & < > " as entities, and back ("&nbsp;" also becomes a space).
std::u16string EncodeEntities(std::u16string_view text);
std::u16string DecodeEntities(std::u16string_view text);
// The entity EncodeEntities writes for `c`; empty when `c` stays as it is.
std::u16string_view EntityFor(char16_t c);

// UTF-8, at most 767 bytes, space and bytes >= 0x80 as %XX (upper case).
std::string PercentEncode(std::u16string_view text);
// Cuts UTF-8 text to at most `max_bytes` without splitting a sequence.
void CutUtf8(std::string& utf8, std::size_t max_bytes);

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// The same into `out`, whose memory is reused from text to text.
void Utf8ToUtf16(std::string_view utf8, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Windows code pages through iconv. 1252 is the default "ANSI code page"; 0 means
// the ANSI code page of the settings. Unmappable characters become '?'.
inline constexpr int kAnsiCodePage = 1252;
std::u16string CodePageToUtf16(std::string_view bytes, int code_page = kAnsiCodePage);
std::string Utf16ToCodePage(std::u16string_view text, int code_page = kAnsiCodePage);
// Whether iconv knows the code page.
bool CodePageAvailable(int code_page);

// Small helpers.
std::u16string ToU16(std::string_view ascii);
std::u16string IntToU16(long long value);

}  // namespace quill
