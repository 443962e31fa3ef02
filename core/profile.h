#pragma once
// A private-profile (.ini) file: sections of "key=value" lines, read and written the
// way the Windows profile functions do it. Section and key names match without regard
// to case and surrounding blanks are ignored; a missing key gives the caller's
// default. Writing changes only the line concerned, so comments, unknown sections and
// the layout of everything else stay byte for byte. The file is UTF-8; lines end with
// LF (CR LF is read too, and unchanged lines keep their own ending).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Profile {
 public:
  // From the bytes of a file (an optional UTF-8 byte order mark is kept).
  static Profile FromText(std::string_view bytes);
  // Reads a file. A missing file gives an empty profile and true; a file that exists
  // but cannot be read gives false.
  bool Load(const std::filesystem::path& path);
  // The file's bytes.
  std::string Text() const;
  // Writes the file safely (temporary file in its folder, then rename), creating the
  // folder when needed. False when it could not be written; the old file then stays.
  bool Save(const std::filesystem::path& path) const;
  // Whether anything was written or deleted since loading.
  bool changed() const { return changed_; }

  // The value, without surrounding blanks and without one pair of enclosing quotes;
  // nullopt when the section or key is missing. An empty value counts as present.
  std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key) const;
  // The value cut to `max_chars`, or `fallback` when the key is missing.
  std::u16string GetString(std::u16string_view section, std::u16string_view key,
                           std::u16string_view fallback, std::size_t max_chars = 65535) const;
  // An integer read as the Windows profile functions read one: `fallback` when the key
  // is missing or empty; otherwise leading blanks, a sign, "0x"/"0o"/"0b" prefixes,
  // digits up to the first other character (none gives 0), wrapping at 32 bits.
  int GetInt(std::u16string_view section, std::u16string_view key, int fallback) const;

  bool HasSection(std::u16string_view section) const;
  // The key names of a section in file order (first section of that name).
  std::vector<std::u16string> Keys(std::u16string_view section) const;

  // Sets a key: its line is rewritten in place, or a new line goes after the last key
  // of the section, or a new section is appended. Line breaks in the value become
  // spaces so that a value can never split into further lines.
  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  void WriteInt(std::u16string_view section, std::u16string_view key, long long value);
  void DeleteKey(std::u16string_view section, std::u16string_view key);
  // Removes the section's header and every line up to the next section.
  void DeleteSection(std::u16string_view section);

 private:
  enum class LineKind : std::uint8_t { Other, Section, Key };
  struct Line {
    std::string raw;          // the bytes without the line ending
    std::uint8_t ending = 1;  // 0 none (last line), 1 LF, 2 CR LF
    LineKind kind = LineKind::Other;
    std::u16string name;      // section or key name, trimmed
    std::u16string value;     // key value, trimmed
  };
  static Line ParseLine(std::string raw, std::uint8_t ending);
  int FindSection(std::u16string_view section) const;  // header line index or -1
  int SectionEnd(int header) const;                     // index after its last line
  int FindKey(int header, std::u16string_view key) const;
  void InsertLine(int at, std::string raw);

  std::vector<Line> lines_;
  bool bom_ = false;
  bool changed_ = false;
};

// Reads and writes a file in one go: loads it, lets `edit` change it, and saves it when
// anything changed. False when the file could not be read or written.
bool EditProfileFile(const std::filesystem::path& path, const std::function<void(Profile&)>& edit);

}  // namespace quill
