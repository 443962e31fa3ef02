#pragma once
// The operations through which readers and editors build and change rows. They apply
// each column's rules and record the changes in the journal.
#include <string>
#include <string_view>

#include "core/document.h"

namespace quill {

std::u16string GetPoiCell(const Document& doc, int row, int column);

// Inserts a row with the given name (already cleaned) at position (kAppendRow
// appends) and returns its index. Selected and focused when `select`. Records an
// InsertRow change unless the journal is Replaying.
int InsertPoiRow(Document& doc, int position, std::u16string_view name, bool select);
// The same with every data cell filled at once (each cut to its column's limit). The
// journal gets only the InsertRow change, so callers that must record each cell use
// SetPoiCell instead; readers use this while the journal is Replaying.
int InsertPoiRowWithCells(Document& doc, int position, const std::u16string_view (&cells)[kDataColumnCount],
                          bool select);
// What SetPoiCell tells the observer after a cell changed (`was_empty`: before).
void NotifyCellChanged(Document& doc, int row, int column, bool was_empty);

// Sets a cell (an empty text empties it), recording per the journal state, telling
// the results window, and redrawing when a coordinate (or a phonebook's phone)
// went from empty to non-empty or back.
void SetPoiCell(Document& doc, int row, int column, std::u16string_view text);

// Whether the cell's emptiness decides the row's colour (a row missing a coordinate,
// or a phonebook row missing its phone, is drawn red).
bool IsColourColumn(const Document& doc, int column);

// Normalises a name in place; returns its length, 0 meaning "no name".
std::size_t CleanName(std::u16string& text);

// column 1 or 2; text is decimal degrees. With `clear`, an unusable text empties the cell.
void SetCoordinateCell(Document& doc, int column, std::u16string_view text, int row, bool clear);
// Whether `text` is already what the cell would show for it in the decimal form
// without compass letters: "%.5f" shape (no leading zero, no negative zero) within
// the axis's range. Readers mostly pass such texts; storing them as they are
// halves their load time.
bool IsShownDecimalText(const DisplaySettings& s, std::u16string_view text, int column);
// The text SetCoordinateCell stores for `text` into `out`; false when the text is
// unusable and the cell would be left (or, with `clear`, made empty). Touches no
// document.
bool ShownCoordinateText(const DisplaySettings& s, int column, std::u16string_view text, std::u16string& out);
void SetPhoneCell(Document& doc, std::u16string_view text, int row);
// The text SetPhoneCell stores for `text` in a document of that kind, into `out`
// (touches no document: safe on any thread).
void PhoneCellText(DocumentKind kind, std::u16string_view text, std::u16string& out);
void SetCommentCell(Document& doc, std::u16string_view text, int row);
// The text SetCommentCell stores for `text` in a document of that kind, into `out`.
void CommentCellText(DocumentKind kind, std::u16string_view text, std::u16string& out);

// First row other than `excepted` whose name is exactly `name`, or -1.
int FindRowByName(const Document& doc, std::u16string_view name, int excepted = kNoRow);
// First row whose RowDistance is BaseRowMark, or -1.
int FindBaseRow(const Document& doc);

// Deletes one row, recording DeleteRow with its cells unless the journal is
// Replaying or PendingInsert (and adjusting BaseRow as the journal's base flag rule says), telling the
// map panel and results window.
void DeletePoiRow(Document& doc, int row);

// Moves a row one place up (direction -1) or down (+1) by exchanging cells with the
// neighbour, the row keeping its RowId; records MoveUp/MoveDown unless Replaying;
// selection and focus follow;
// BaseRow follows; distances of both rows and the next are refreshed; the results
// window learns of the exchange; Modified is set.
void MovePoiRow(Document& doc, int row, int direction);

// Deletes a new row whose name was never committed: forgets the parked insert and
// removes the row without recording anything.
void AbandonNewRow(Document& doc, int row);

// Records a change of the current command: the journal's RecordChange with the
// document's Modified, opening a further step when a parked insert took the new one
// (commands other than the name commit always want their node). nullptr while
// Replaying.
UndoNode* RecordCommandChange(Document& doc, UndoKind kind, int row, int base_flag = 0);
// The base-point commands' records: the base row before and after.
void RecordSetBase(Document& doc, int previous_base, int new_base);
void RecordToggleDistance(Document& doc, int base_before, int base_after);

// The texts of the type column, from the string table: camera types by code order
// (0 to 11), phonebook icons (0 to 3), and the name of every camera row.
inline constexpr int kCameraTypeCount = 12;
inline constexpr int kPhonebookTypeCount = 4;
std::u16string_view CameraTypeText(int index);
std::u16string_view PhonebookTypeText(int index);
std::u16string_view CameraRowName();

}  // namespace quill
