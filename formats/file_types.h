#pragma once
// The file type of a document and the decisions of the file dialogs: the Open and
// Save filter lists, the entry preselected for a document, and the type (and file
// name) that a chosen entry and file name give. Pure functions; the GUI draws the
// dialogs.
#include <span>
#include <string>
#include <string_view>

#include "core/progress.h"

namespace quill {

// How a delimited text file is encoded: the system's 8-bit code page, UTF-16LE with
// FF FE, or UTF-8 with EF BB BF.
enum class TextEncoding : int { Ansi = 0, Unicode = 1, Utf8 = 2 };

// Kmz came after the numbers other programs give the types (format_registry.h).
enum class FileFormat : int { Favourites, Ov2, Phonebook, Kml, Gpx, Gpi, Csv, Asc, Poi, TabText, Kmz };

// A file type inside the program: its format and, for the text formats, the
// encoding it is written in.
struct FileType {
  FileFormat format = FileFormat::Ov2;
  TextEncoding encoding = TextEncoding::Ansi;
  // Whether a text type knows its encoding (read from the file or chosen to save).
  bool variant = false;
  bool operator==(const FileType&) const = default;
};

// One entry of a file dialog's filter list: its text (a string-table id) and the
// pattern it filters by.
struct FileFilter {
  int text_id;
  std::u16string_view pattern;  // "*.ov2"
};

// The lists; entries are numbered from 1 as the dialogs number them.
std::span<const FileFilter> OpenFilters();
std::span<const FileFilter> SaveFilters();
// Open and Import use the Open list, Save As and Export the Save list.
bool UsesSaveList(LoadMode mode);
std::span<const FileFilter> FiltersFor(LoadMode mode);
// "Fichero TomTom POI (*.ov2)".
std::u16string FilterLabel(const FileFilter& filter);

// The dialog's title: "Abrir", "Guardar Como", "Importar", "Exportar".
int FileDialogTitleId(LoadMode mode);

// The entry preselected for a document of that type.
int PreselectedEntry(LoadMode mode, FileType type);

// What the dialog's answer means: the type to read or write and the path to use
// (a ".gpi" name is saved as ".ov2").
struct FileChoice {
  FileType type;
  std::u16string path;
};
FileChoice TypeFromDialog(LoadMode mode, int entry, std::u16string_view path);

// The type of a path opened without a dialog (recent files, drag and drop, command
// line, the command-line tool): .ov2, .kml, .gpx, .gpi, .csv, .asc and .poi by
// their extension, anything else tab text. The text types do not know their
// encoding yet.
FileType TypeFromExtension(std::u16string_view path);
// The Save As rule without a dialog: the written type of a file name, text in the
// given encoding; rewrites a ".gpi" name to ".ov2".
FileChoice SaveTypeFromExtension(std::u16string_view path, TextEncoding encoding, bool phonebook);

// Whether a dropped file may be opened: ov2, kml, gpx, gpi, csv, asc, poi, txt.
bool IsOpenableExtension(std::u16string_view path);

// Path parts ('/' and '\\' both separate).
std::u16string_view FileNameOf(std::u16string_view path);
// The extension without its dot, or empty.
std::u16string_view ExtensionOf(std::u16string_view path);
// The file name without its extension: the document's title.
std::u16string TitleOf(std::u16string_view path);
// The folder part, without the final separator; empty when there is none.
std::u16string FolderOf(std::u16string_view path);
// ASCII case-insensitive comparison, enough for extensions.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace quill
