#include "formats/file_types.h"

#include <vector>

#include "core/string_table.h"
#include "formats/format_registry.h"

namespace quill {

namespace {

// The dialogs' lists as the format rows give them.
std::vector<FileFilter> MakeFilters(bool save_list) {
  std::vector<FileFilter> filters;
  for (const FormatRow& row : FormatRows()) {
    if (!save_list) {
      if (row.open_text_id != 0) filters.push_back({row.open_text_id, row.pattern});
      continue;
    }
    for (int id : row.save_text_ids) {
      if (id != 0) filters.push_back({id, row.pattern});
    }
  }
  return filters;
}

constexpr int kFirstTextSaveEntry = 5;
constexpr int kPhonebookEntry = 2;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::size_t LastSeparator(std::u16string_view path) { return path.find_last_of(u"/\\"); }

}  // namespace

std::span<const FileFilter> OpenFilters() {
  static const std::vector<FileFilter> filters = MakeFilters(false);
  return filters;
}
std::span<const FileFilter> SaveFilters() {
  static const std::vector<FileFilter> filters = MakeFilters(true);
  return filters;
}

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

int FileDialogTitleId(LoadMode mode) { return msg::kFileDialogOpen + static_cast<int>(mode); }

int PreselectedEntry(LoadMode mode, int index) {
  if (index < kTypeOv2 || index > kLastFileType) return 1;
  if (!UsesSaveList(mode)) {
    if (index >= kTypeCsvAnsi) return (index - kTypeCsvAnsi) / 3 + kTypeCsv;
    return index;
  }
  if (index <= kTypeGpx) return index;
  if (index == kTypeGpi) return 1;  // a Garmin document is saved as .ov2
  if (index >= kTypeCsvAnsi) return index - 5;
  // a text type not yet told its encoding: its ANSI entry
  return (index - kTypeCsv) * 3 + kFirstTextSaveEntry;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::u16string_view FileNameOf(std::u16string_view path) {
  std::size_t sep = LastSeparator(path);
  return sep == std::u16string_view::npos ? path : path.substr(sep + 1);
}

std::u16string_view ExtensionOf(std::u16string_view path) {
  std::u16string_view name = FileNameOf(path);
  std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
}

std::u16string TitleOf(std::u16string_view path) {
  std::u16string_view name = FileNameOf(path);
  std::size_t dot = name.rfind(u'.');
  return std::u16string(dot == std::u16string_view::npos ? name : name.substr(0, dot));
}

std::u16string FolderOf(std::u16string_view path) {
  std::size_t sep = LastSeparator(path);
  return sep == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, sep));
}

int TypeFromExtension(std::u16string_view path) {
  std::u16string_view ext = ExtensionOf(path);
  for (const FormatRow& row : FormatRows()) {
    if (row.chosen_by_extension && EqualsNoCase(ext, row.extension)) return IndexOfFormat(row.format);
  }
  return kTypeTabText;
}

bool IsOpenableExtension(std::u16string_view path) {
  std::u16string_view ext = ExtensionOf(path);
  return TypeFromExtension(path) != kTypeTabText || EqualsNoCase(ext, u"txt");
}

FileChoice SaveTypeFromExtension(std::u16string_view path, SaveEncoding encoding, bool phonebook) {
  FileChoice choice{kTypeOv2, std::u16string(path)};
  if (phonebook) {
    choice.file_type_index = kTypePhonebook;
    return choice;
  }
  int enc = static_cast<int>(encoding);
  switch (TypeFromExtension(path)) {
    case kTypeOv2: choice.file_type_index = kTypeOv2; break;
    case kTypeKml: choice.file_type_index = kTypeKml; break;
    case kTypeGpx: choice.file_type_index = kTypeGpx; break;
    case kTypeGpi: {
      // Nothing writes Garmin files: the name becomes .ov2 and the file OV2.
      std::size_t ext_len = ExtensionOf(path).size();
      choice.path = std::u16string(path.substr(0, path.size() - ext_len)) + u"ov2";
      choice.file_type_index = kTypeOv2;
      break;
    }
    case kTypeCsv: choice.file_type_index = kTypeCsvAnsi + enc; break;
    case kTypeAsc: choice.file_type_index = kTypeAscAnsi + enc; break;
    case kTypePoi: choice.file_type_index = kTypePoiAnsi + enc; break;
    default: choice.file_type_index = kTypeTabAnsi + enc; break;
  }
  return choice;
}

FileChoice TypeFromDialog(LoadMode mode, int entry, std::u16string_view path) {
  if (!UsesSaveList(mode)) {
    return {entry == kPhonebookEntry ? kTypePhonebook : TypeFromExtension(path), std::u16string(path)};
  }
  // The text entries carry the encoding; any other entry writes text as ANSI.
  SaveEncoding encoding = SaveEncoding::Ansi;
  if (entry >= kFirstTextSaveEntry && entry < kFirstTextSaveEntry + 12)
    encoding = static_cast<SaveEncoding>((entry - kFirstTextSaveEntry) % 3);
  return SaveTypeFromExtension(path, encoding, entry == kPhonebookEntry);
}

}  // namespace quill
