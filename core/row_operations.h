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

// Sets a cell (an empty text empties it), recording per the journal state, telling
// the results window, and redrawing when a coordinate (or a phonebook's phone)
// went from empty to non-empty or back.
void SetPoiCell(Document& doc, int row, int column, std::u16string_view text);

// Normalises a name in place; returns its length, 0 meaning "no name".
std::size_t CleanName(std::u16string& text);

// column 1 or 2; text is decimal degrees. With `clear`, an unusable text empties the cell.
void SetCoordinateCell(Document& doc, int column, std::u16string_view text, int row, bool clear);
void SetPhoneCell(Document& doc, std::u16string_view text, int row);
void SetCommentCell(Document& doc, std::u16string_view text, int row);

// First row other than `excepted` whose name is exactly `name`, or -1.
int FindRowByName(const Document& doc, std::u16string_view name, int excepted = kNoRow);
// First row whose RowDistance is BaseRowMark, or -1.
int FindBaseRow(const Document& doc);

// Deletes one row, recording DeleteRow with its five cells (and adjusting BaseRow as
// the journal's base flag rule says), telling the map panel and results window.
void DeletePoiRow(Document& doc, int row);

// Moves a row one place up (direction -1) or down (+1) by exchanging cells with the
// neighbour; records MoveUp/MoveDown unless Replaying; selection and focus follow;
// BaseRow follows; distances of both rows and the next are refreshed.
void MovePoiRow(Document& doc, int row, int direction);

// The texts a camera document uses for its type column, in code order.
extern const char16_t* const kCameraTypeTexts[12];
// The texts a phonebook uses for its type column.
extern const char16_t* const kPhonebookTypeTexts[4];
inline constexpr char16_t kCameraRowName[] = u"Cámara de Seguridad";

}  // namespace quill
