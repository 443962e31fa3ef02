#pragma once
// Base points and the Distancia column: choosing a row as base point, switching the
// column and its unit and mode, the personal list of base points kept in the settings
// file, inserting one of them as a temporary first row, and the logic of the
// "Mi POI Base" dialog.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/profile.h"
#include "core/settings.h"

namespace quill {

// Command 1041: the selected row becomes the base point. An inserted base row goes
// first (recorded as a deletion, so undo brings it back); the change of base point is
// recorded as SetBase. Nothing happens without a selection or without the column.
void ChooseBasePoint(Document& doc);
// Command 1209: hides the column (dropping an inserted base row and the base point) or
// shows it with row 0 as base point; recorded as ToggleDistance.
void ToggleDistanceColumn(Document& doc);
// Command 1210: metric or imperial distances.
void ToggleDistanceUnit(Document& doc);
// Commands 1211 and 1212: distance to the row above, or from the base point.
void ShowAdjacentDistances(Document& doc);
void ShowBaseDistances(Document& doc);

// One entry of the personal list: the five cells of a point, the coordinates as signed
// decimal degrees.
struct BasePointEntry {
  std::u16string name, lng, lat, phone, comment;
  bool operator==(const BasePointEntry&) const = default;
};
inline constexpr int kMaxBasePoints = 100;

// "name>lng>lat>phone>comment"; missing trailing cells are empty and a comment keeps
// any further ">".
BasePointEntry ParseBasePointEntry(std::u16string_view text);
std::u16string FormatBasePointEntry(const BasePointEntry& entry);
// The list as the dialog shows it: BP List 1 upward until the first missing key,
// entries that begin with ">" skipped, at most 100. `numbers` receives each entry's
// BP List number.
std::vector<BasePointEntry> ReadBasePointList(const Profile& profile, std::vector<int>* numbers = nullptr);
// Removes every BP List key of section Base Points and writes the entries from 1 up.
void WriteBasePointList(Profile& profile, const std::vector<BasePointEntry>& entries);

// After a file was opened with the distance column shown. For a phonebook or a file
// read from a device the base row is evaluated again. Otherwise any inserted base row
// flag is cleared and, with Auto BP on, the entry at Insert List, or the nearest
// usable one below it, is inserted as row 0 and flagged; Insert List follows the entry
// used (in `settings` and in `profile`). Row 0 then becomes the base point.
void InsertAutoBasePoint(Document& doc, Settings& settings, Profile& profile, bool from_device);

// Writes an entry into row 0 (a new row when there is no inserted base row), as
// "&Fijar" does; the caller then closes the dialog with result 1.
void PutBasePointInRowZero(Document& doc, const BasePointEntry& entry);
// What the main window does on result 1: row 0 alone selected, made the base point.
void UseRowZeroAsBasePoint(Document& doc);

// The logic of dialog 6012, "Mi POI Base".
class MyBasePointsDialogState {
 public:
  enum class Result { Fixed = 1, Closed = 2 };

  // The list from section Base Points; `insert_list` is the chosen entry's BP List
  // number, so the chosen entry is the usable one at that number or the nearest below.
  MyBasePointsDialogState(const Profile& profile, int insert_list);

  // The list: columns in the table's screen order, coordinates in its form.
  std::array<int, 5> Columns(const DisplaySettings& display) const;
  std::u16string CellText(int entry, int column, const DisplaySettings& display) const;
  int EntryCount() const { return int(entries_.size()); }
  const std::vector<BasePointEntry>& entries() const { return entries_; }
  int chosen() const { return chosen_; }
  bool changed() const { return changed_; }

  // Selection of the list (ascending, valid indexes).
  const std::vector<int>& selection() const { return selection_; }
  void Select(std::vector<int> entries);

  // Enabling of the buttons.
  bool CanFix() const;
  bool CanMoveUp() const;
  bool CanMoveDown() const;
  bool CanAdd(const Document& doc) const;
  bool CanDelete() const;
  bool CanDeleteAll() const;
  bool CanExportAll() const;
  bool CanAccept() const;

  // "&Fijar" or a double-click: the selected entry goes into row 0 and becomes the
  // chosen one; the dialog then closes with Result::Fixed.
  void Fix(Document& doc);
  void MoveUp();
  void MoveDown();
  // "&Anadir": the selected table rows with both coordinates.
  void Add(const Document& doc);
  void Delete();
  void DeleteAll();
  // "&Exportar Todos": every entry as a new row at the end of the table, one undo step.
  void ExportAll(Document& doc);

  // Closing through "&Fijar", "Aceptar" or "Cancelar". After the first two a changed
  // list is written back and Insert List names the chosen entry; the dialog size is
  // written in every case.
  enum class CloseBy { Fix, Accept, Cancel };
  Result Close(CloseBy how, Profile& profile, Settings& settings, DialogSize size);

 private:
  // The BP List number of each entry while the list is as read; once it changed it
  // is written again from 1 and the numbers are the positions.
  int InsertListOf(int entry) const;

  std::vector<BasePointEntry> entries_;
  std::vector<int> numbers_;
  std::vector<int> selection_;
  int chosen_ = 0;
  bool changed_ = false;
  bool exported_ = false;
};

}  // namespace quill
