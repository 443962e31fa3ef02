#pragma once
// The rules every reader follows when it turns a record into a row (name cleaning,
// duplicate check, appending, coordinates in device units, the rows of a camera
// document), and the rows every writer writes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/large_memory.h"
#include "core/platform.h"
#include "core/progress.h"
#include "formats/duplicate_check.h"

namespace quill {

// What a reader needs for one load.
struct LoadContext {
  explicit LoadContext(Document& d, LoadMode m = LoadMode::Open) : doc(d), mode(m) {}

  Document& doc;
  LoadMode mode;                              // Open or Import
  Progress* progress = nullptr;               // told after every record
  DuplicateCheckState* duplicates = nullptr;  // the load's answers; own_duplicates when null
  // An open of at least this many row records may make rows on a second thread;
  // rows_made_ahead tells whether it did.
  std::size_t split_open_min_rows = 20000;
  bool rows_made_ahead = false;
  Clock* clock = nullptr;  // for the names of nameless records; the system clock when null
  // A reader that finds the file broken may say on which line (from 1); 0: none.
  std::size_t error_line = 0;

  bool importing() const { return mode == LoadMode::Import; }
  DuplicateCheckState& duplicate_state() { return duplicates ? *duplicates : own_duplicates; }
  void ReportProgress(std::uint64_t total, std::uint64_t current) {
    if (progress) progress->ShowProgress(total, current);
  }

  DuplicateCheckState own_duplicates;
  std::u16string name_buffer;   // reused for every row's name
  std::u16string phone_buffer;  // and phone
  std::u16string unnamed_name;  // taken once per load, so a file's nameless rows match
};

// The name a record without one gets: the name a new row gets in the editor.
std::u16string_view UnnamedRecordName(LoadContext& ctx);

// Cleans the name (in place), drops it when nothing is left or the duplicate check
// refuses it, and otherwise appends a row (selected during an import). Returns the
// new row's index, or -1 when no row was made.
int AppendReaderRow(LoadContext& ctx, std::u16string& name);

// A row made ahead of its insert, on another thread: its cells, and which of them
// the observer hears of once the row is in the table, in order.
struct PreparedReaderRow {
  RowCells cells;
  bool made = false;  // false: the name cleaned away and the record gives no row
  std::uint8_t told[kDataColumnCount] = {};
  std::uint8_t told_count = 0;
};

// The cells a reader gives the row it appends, gathered first so that an open
// stores the row in one step; an import, or a record that sets a cell twice, sets
// them one by one after the append, as before.
class ReaderRow {
 public:
  explicit ReaderRow(LoadContext& ctx) : ctx_(ctx), display_(ctx.doc.display), kind_(ctx.doc.kind) {}
  // A new record: no cells yet.
  void Clear() { count_ = 0; }
  // What SetCoordinateCell (without clearing), SetPhoneCell and SetCommentCell
  // would store on the row.
  void SetCoordinate(int column, std::u16string_view text);
  void SetPhone(std::u16string_view text);
  void SetComment(std::u16string_view text);
  // AppendReaderRow with these cells, the observer hearing of each in the order
  // set. The new row, or -1 when no row was made.
  int Append(std::u16string& name);
  // What Append gives during an open whose names need no duplicate check, made
  // without the document, so on any thread. False for a record that sets a cell
  // twice: that one has to go through Append.
  bool Prepare(std::u16string& name, PreparedReaderRow& out) const;

 private:
  struct CellSet {
    int column = 0;
    std::u16string text;
  };
  std::u16string& Next(int column);

  // The cells to store, or false when a cell is set twice.
  bool CellsOnce(std::u16string_view (&cells)[kDataColumnCount]) const;

  LoadContext& ctx_;
  const DisplaySettings display_;
  const DocumentKind kind_;
  std::vector<CellSet> sets_;  // kept from record to record with their memory
  std::size_t count_ = 0;
};

// Appends a prepared row (journal Replaying) and tells the observer what Append
// would have told it. Returns the row, or -1 when the record made none.
int AppendPreparedReaderRow(Document& doc, PreparedReaderRow& row);

// A coordinate written with a single decimal comma, as where the comma separates
// nothing (tab and semicolon text, XML attribute values), in the decimal-point form
// the parsers read.
std::u16string WithDecimalPoint(std::u16string_view field);
// The same in place.
void UseDecimalPoint(std::u16string& field);

// The part of a record's text before the first '>' is the name, the rest the phone.
struct NameAndPhone {
  std::u16string_view name;
  std::u16string_view phone;
};
NameAndPhone SplitNameAndPhone(std::u16string_view text);

// Name cleaning, duplicate check and append for a "name>phone" text, then the phone
// cell when there is a phone. Returns the row or -1.
int AppendReaderRowWithPhone(LoadContext& ctx, std::u16string_view text);
// AppendReaderRowWithPhone, then SetCoordinateCellE5 for both axes. While the
// journal is Replaying (an open) the row's cells are stored in one step.
int AppendReaderPoiRow(LoadContext& ctx, std::u16string_view text, std::int64_t lng_e5, std::int64_t lat_e5);

// Makes the row that AppendReaderPoiRow, then SetCommentCell for a non-empty
// `comment`, give during an open with Check Name off. It reads no document, only the
// settings and kind it was made with, so it may run on a thread of its own.
class PoiRowPreparer {
 public:
  PoiRowPreparer(const DisplaySettings& display, DocumentKind kind) : display_(display), kind_(kind) {}
  void Prepare(std::u16string_view text, std::int64_t lng_e5, std::int64_t lat_e5, std::u16string_view comment,
               PreparedReaderRow& out);

 private:
  DisplaySettings display_;
  DocumentKind kind_;
  std::u16string name_, phone_, comment_;
};

// A coordinate stored in 1e-5 degree: within range it becomes the cell's text in the
// current display form; out of range (such as the empty-cell marker) the cell stays
// empty. Axis::Lng is cell 1, Axis::Lat cell 2.
void SetCoordinateCellE5(LoadContext& ctx, int row, Axis axis, std::int64_t value);

// Device units for a coordinate cell; empty cells give the empty-cell marker.
inline constexpr std::int32_t kEmptyCoordinateE5 = -2147483647 - 1;
std::int32_t CoordinateCellE5(const Document& doc, int row, Axis axis);
// The same for a cell's text.
std::int32_t CoordinateTextE5(std::u16string_view text);

// Safety cameras: the type text of a camera code (0x81-0x8C; any other code gives
// "Otros"), the speed text of a speed code, and the codes back from the cells.
inline constexpr std::uint8_t kCameraCodeFirst = 0x81;
inline constexpr std::uint8_t kCameraCodeOther = 0x86;
inline constexpr int kCameraCodeCount = 12;  // as many as camera type texts
std::u16string_view CameraTypeOfCode(std::uint8_t code);
std::u16string CameraSpeedText(std::uint8_t speed_code);
std::uint8_t CameraTypeCode(std::u16string_view type_text);
std::uint8_t CameraSpeedCode(std::u16string_view speed_text);

// Appends one camera row: fixed name (neither cleaned nor checked for duplicates),
// coordinates, speed in cell 3 and type in cell 4 as they are. Returns the row.
int AppendCameraRow(LoadContext& ctx, std::int64_t lng_e5, std::int64_t lat_e5, std::uint8_t type_code,
                    std::uint8_t speed_code);

// The rows a writer writes, in table order: on save every row except a temporary
// base-point row 0; on export the selected rows.
LargeVector<int> RowsToWrite(const Document& doc, LoadMode mode);

}  // namespace quill
