/*
 * Builds the Open and Save filter lists once from the format rows and keeps, beside each entry,
 * the FileType it stands for, so a dialog's entry number (from 1) maps back to a type. Open and
 * Import use the Open list; Save As and Export use the Save list. The rest are pure helpers that
 * split paths at either separator, choose a type by extension, preselect a dialog entry for a
 * document, and turn a chosen entry plus a typed name into the type and path to use.
 */
#include "formats/file_types.h"

#include <optional>
#include <vector>

#include "core/string_table.h"
#include "formats/format_registry.h"

namespace quill {

namespace {

// A dialog's list as the format rows give it, and the type each entry stands for.
struct DialogList {
  // filters[i] and types[i] describe the same entry.
  std::vector<FileFilter> filters;
  std::vector<FileType> types;
};

// The Open list has one entry per row with an open text; the Save list has one per nonzero save
// text, and that text's index is taken as the TextEncoding, so a row with three save texts yields
// Ansi, Unicode and Utf8 entries.
DialogList MakeList(bool save_list) {
  DialogList list;
  for (const FormatRow& row : FormatRows()) {
    if (!save_list) {
      if (row.open_text_id == 0) continue;
      list.filters.push_back({row.open_text_id, row.pattern});
      list.types.push_back({row.format});
      continue;
    }
    for (std::size_t e = 0; e < row.save_text_ids.size(); ++e) {
      if (row.save_text_ids[e] == 0) continue;
      list.filters.push_back({row.save_text_ids[e], row.pattern});
      list.types.push_back({row.format, static_cast<TextEncoding>(e), row.has_encodings});
    }
  }
  return list;
}

const DialogList& ListFor(LoadMode mode) {
  // Built on first use and kept for the program's life, so the returned spans stay valid.
  static const DialogList open_list = MakeList(false);
  static const DialogList save_list = MakeList(true);
  return UsesSaveList(mode) ? save_list : open_list;
}

// The type of a dialog entry (numbered from 1); nullopt outside the list.
std::optional<FileType> EntryType(LoadMode mode, int entry) {
  const std::vector<FileType>& types = ListFor(mode).types;
  // Entry 0, a negative entry, or one past the end gives nullopt.
  if (entry < 1 || static_cast<std::size_t>(entry) > types.size()) return std::nullopt;
  return types[entry - 1];
}

// Only ASCII letters are folded.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::size_t LastSeparator(std::u16string_view path) { return path.find_last_of(u"/\\"); }

}  // namespace

std::span<const FileFilter> OpenFilters() { return ListFor(LoadMode::Open).filters; }
std::span<const FileFilter> SaveFilters() { return ListFor(LoadMode::Save).filters; }

bool UsesSaveList(LoadMode mode) { return mode == LoadMode::Save || mode == LoadMode::Export; }

std::span<const FileFilter> FiltersFor(LoadMode mode) {
  return UsesSaveList(mode) ? SaveFilters() : OpenFilters();
}

std::u16string FilterLabel(const FileFilter& filter) {
  std::u16string label(LoadText(filter.text_id));
  label += u" (";
  label += filter.pattern;
  label += u')';
  return label;
}

// Relies on the title ids following the LoadMode values in order.
int FileDialogTitleId(LoadMode mode) { return msg::kFileDialogOpen + static_cast<int>(mode); }

int PreselectedEntry(LoadMode mode, FileType type) {
  const bool has_encodings = RowOf(type.format).has_encodings;
  // A text type not yet told its encoding goes to its ANSI entry.
  const TextEncoding encoding = type.variant ? type.encoding : TextEncoding::Ansi;
  const std::vector<FileType>& types = ListFor(mode).types;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i].format != type.format) continue;
    // In the Open list the format alone matches; in the Save list a text format must also match
    // the encoding, so a Csv in Utf8 preselects the Csv Utf8 entry.
    if (!UsesSaveList(mode) || !has_encodings || types[i].encoding == encoding) return static_cast<int>(i) + 1;
  }
  // Types without an entry (a Garmin document is saved as .ov2): the first.
  return 1;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::u16string_view FileNameOf(std::u16string_view path) {
  std::size_t sep = LastSeparator(path);
  // "C:\\a\\b.ov2" and "a/b.ov2" both give "b.ov2".
  return sep == std::u16string_view::npos ? path : path.substr(sep + 1);
}

std::u16string_view ExtensionOf(std::u16string_view path) {
  std::u16string_view name = FileNameOf(path);
  std::size_t dot = name.rfind(u'.');
  // Only the file name is searched, so a dot in a folder is ignored; "b.tar.gz" gives "gz".
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
}

std::u16string TitleOf(std::u16string_view path) {
  std::u16string_view name = FileNameOf(path);
  std::size_t dot = name.rfind(u'.');
  return std::u16string(dot == std::u16string_view::npos ? name : name.substr(0, dot));
}

std::u16string FolderOf(std::u16string_view path) {
  std::size_t sep = LastSeparator(path);
  // "a/b.ov2" gives "a"; a path with no separator gives an empty folder.
  return sep == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, sep));
}

FileType TypeFromExtension(std::u16string_view path) {
  std::u16string_view ext = ExtensionOf(path);
  for (const FormatRow& row : FormatRows()) {
    // The first row that is chosen by extension and matches wins; no match gives tab text.
    if (row.chosen_by_extension && EqualsNoCase(ext, row.extension)) return {row.format};
  }
  return {FileFormat::TabText};
}

bool IsOpenableExtension(std::u16string_view path) {
  std::u16string_view ext = ExtensionOf(path);
  // Unknown extensions end up as tab text, so among them only "txt" may be dropped.
  return TypeFromExtension(path).format != FileFormat::TabText || EqualsNoCase(ext, u"txt");
}

FileChoice SaveTypeFromExtension(std::u16string_view path, TextEncoding encoding, bool phonebook) {
  // The phonebook entry ignores the extension.
  FileChoice choice{{FileFormat::Phonebook}, std::u16string(path)};
  if (phonebook) return choice;
  const FileType type = TypeFromExtension(path);
  const FormatRow& row = RowOf(type.format);
  if (row.write == nullptr) {
    // A format nothing writes (Garmin) is saved as OV2 under an .ov2 name.
    std::size_t ext_len = ExtensionOf(path).size();
    choice.path = std::u16string(path.substr(0, path.size() - ext_len)) + u"ov2";
    choice.type = {FileFormat::Ov2};
  } else {
    // Only text formats take the encoding; the others keep the plain type.
    choice.type = row.has_encodings ? FileType{type.format, encoding, true} : type;
  }
  return choice;
}

FileChoice TypeFromDialog(LoadMode mode, int entry, std::u16string_view path) {
  const std::optional<FileType> chosen = EntryType(mode, entry);
  const bool phonebook = chosen && chosen->format == FileFormat::Phonebook;
  // For reads, only the phonebook entry forces a type; any other entry leaves the choice to the
  // extension.
  if (!UsesSaveList(mode)) return {phonebook ? *chosen : TypeFromExtension(path), std::u16string(path)};
  // The text entries carry the encoding; any other entry writes text as ANSI.
  const TextEncoding encoding = chosen && chosen->variant ? chosen->encoding : TextEncoding::Ansi;
  return SaveTypeFromExtension(path, encoding, phonebook);
}

}  // namespace quill
