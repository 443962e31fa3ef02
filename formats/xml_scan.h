#pragma once
// The tag search of the KML and GPX readers: fixed tag texts found
// case-insensitively in UTF-8 bytes, without an XML parser.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
// The same as a view into `text`.
std::u16string_view TrimmedXmlSpace(std::u16string_view text);
// Whether `text` is empty or only blanks.
bool IsXmlBlank(std::u16string_view text);

// Element text as the program keeps it: a CDATA section gives its content as it
// stands; other text has its entities replaced (the five named ones, "&apos;",
// "&nbsp;" and numeric references).
std::u16string DecodeElementText(std::u16string_view raw);

// UTF-8 to UTF-16, cut to `max_units` units.
std::u16string Utf8Cut(std::string_view bytes, std::size_t max_units);
void Utf8Cut(std::string_view bytes, std::size_t max_units, std::u16string& out);

// The code page the XML declaration names when it is a single-byte one (ISO-8859-n,
// windows-125n, their usual aliases), else 0: UTF-8, none, or one not known here.
int DeclaredCodePage(std::string_view data);

// The file's bytes as UTF-8: a declared single-byte code page is converted into
// `storage`; anything else is `data` itself.
std::string_view XmlTextAsUtf8(std::string_view data, std::string& storage);

// An element found by FindElement: its text is data[begin, close), and the end tag
// starts at `close` and ends at `after`.
struct XmlElement {
  std::size_t begin = kNotFound;
  std::size_t close = kNotFound;
  std::size_t after = kNotFound;
  std::string_view TextIn(std::string_view data) const { return data.substr(begin, close - begin); }
};
enum class ElementSearch { kMissing, kFound, kUnclosed };

// The first element `open` ... `close` that starts in [from, end) and closes before
// `end`. Names search their end tag stepping over UTF-8 characters whole.
enum class CloseSearch { kBytes, kCharacters };
ElementSearch FindElement(std::string_view data, std::size_t from, std::size_t end, std::string_view open,
                          std::string_view close, XmlElement& out, CloseSearch close_search = CloseSearch::kBytes);

// The tags of one element, found once: a reader that looks for several tags in the
// same stretch asks this index instead of scanning the bytes again for each.
// Tags looked for must start with '<'.
class XmlTagIndex {
 public:
  // Indexes every '<' from `from` on, up to the first `stop` tag, whose position it
  // returns; kNotFound when there is none (then the rest of the data is indexed).
  std::size_t IndexUntil(std::string_view data, std::size_t from, std::string_view stop);
  // FindTag within the indexed stretch.
  std::size_t Find(std::string_view data, std::size_t from, std::size_t end, std::string_view tag) const;
  // FindElement within the indexed stretch.
  ElementSearch FindElement(std::string_view data, std::size_t from, std::size_t end, std::string_view open,
                            std::string_view close, XmlElement& out) const;

 private:
  std::vector<std::size_t> at_;  // where each '<' is, in order
};

// An element's raw UTF-8 text as a cell takes it: decoded as DecodeElementText
// does, then cut to `max_units` units.
std::u16string ElementText(std::string_view raw, std::size_t max_units);

}  // namespace quill
