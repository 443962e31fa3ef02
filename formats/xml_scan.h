#pragma once
// The tag search of the KML and GPX readers: fixed tag texts found
// case-insensitively in UTF-8 bytes, without an XML parser.
#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// First position in [from, end) where `tag` starts (ASCII case-insensitive), or
// kNotFound. `end` is clamped to the data.
std::size_t FindTag(std::string_view data, std::size_t from, std::size_t end, std::string_view tag);

// As FindTag, but steps over each well-formed UTF-8 sequence whole, so no tag is
// ever matched inside a character. A lead byte whose continuation bytes are missing
// is stepped over alone: Latin-1 text in a file that claims UTF-8 still reads.
std::size_t FindTagStepped(std::string_view data, std::size_t from, std::size_t end,
                           std::string_view tag);

// A string-table tag text as the ASCII bytes searched for.
std::string TagText(int string_id);

bool IsXmlSpace(char c);
std::u16string TrimXmlSpace(std::u16string_view text);

// Element text as the program keeps it: a CDATA section gives its content as it
// stands; other text has its entities replaced (the five named ones, "&apos;",
// "&nbsp;" and numeric references).
std::u16string DecodeElementText(std::u16string_view raw);

// UTF-8 to UTF-16, cut to `max_units` units.
std::u16string Utf8Cut(std::string_view bytes, std::size_t max_units);

}  // namespace quill
