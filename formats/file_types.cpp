#include "formats/file_types.h"

#include <array>

#include "core/string_table.h"

namespace quill {

namespace {

constexpr std::array<FileFilter, 9> kOpenFilters{{
    {14227, u"*.ov2"},
    {14228, u"*.txt"},
    {14229, u"*.kml"},
    {14230, u"*.gpx"},
    {14231, u"*.gpi"},
    {14232, u"*.csv"},
    {14236, u"*.asc"},
    {14240, u"*.poi"},
    {14244, u"*.txt"},
}};

constexpr std::array<FileFilter, 16> kSaveFilters{{
    {14227, u"*.ov2"},
    {14228, u"*.txt"},
    {14229, u"*.kml"},
    {14230, u"*.gpx"},
    {14233, u"*.csv"},
    {14234, u"*.csv"},
    {14235, u"*.csv"},
    {14237, u"*.asc"},
    {14238, u"*.asc"},
    {14239, u"*.asc"},
    {14241, u"*.poi"},
    {14242, u"*.poi"},
    {14243, u"*.poi"},
    {14245, u"*.txt"},
    {14246, u"*.txt"},
    {14247, u"*.txt"},
}};

constexpr int kFirstTextSaveEntry = 5;
constexpr int kPhonebookEntry = 2;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::size_t LastSeparator(std::u16string_view path) { return path.find_last_of(u"/\\"); }

}  // namespace

std::span<const FileFilter> OpenFilters() { return kOpenFilters; }
std::span<const FileFilter> SaveFilters() { return kSaveFilters; }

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

int FileDialogTitleId(LoadMode mode) { return 14210 + static_cast<int>(mode); }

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
  if (EqualsNoCase(ext, u"ov2")) return kTypeOv2;
  if (EqualsNoCase(ext, u"kml")) return kTypeKml;
  if (EqualsNoCase(ext, u"gpx")) return kTypeGpx;
  if (EqualsNoCase(ext, u"gpi")) return kTypeGpi;
  if (EqualsNoCase(ext, u"csv")) return kTypeCsv;
  if (EqualsNoCase(ext, u"asc")) return kTypeAsc;
  if (EqualsNoCase(ext, u"poi")) return kTypePoi;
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
