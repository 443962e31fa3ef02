#pragma once
// Commands that rewrite a column over many rows: combine column data (dialog 6006),
// delete column data (dialog 6007), clear a column (1207), clear the text after
// "=>" (1208), correct coordinates (1033), and fitting the columns (1206).
// The dialogs' state lives here so the widgets only draw it and forward input.
#include <array>
#include <string>
#include <string_view>

#include "core/document.h"
#include "core/platform.h"
#include "core/progress.h"

namespace quill {

// ---- Combine column data (1018, dialog 6006) ----

enum class CombinePart { Text, Serial, Name, Phone, Comment };

// The two lists, in their order on screen.
inline constexpr std::array<CombinePart, 5> kCombineFrontItems = {
    CombinePart::Text, CombinePart::Serial, CombinePart::Name, CombinePart::Phone, CombinePart::Comment};
inline constexpr std::array<CombinePart, 5> kCombineEndItems = {
    CombinePart::Name, CombinePart::Phone, CombinePart::Comment, CombinePart::Text, CombinePart::Serial};

// The text box beside a list.
struct CombineBox {
  bool enabled = false;
  std::u16string text;
  std::size_t limit = 0;
  bool digits_only = false;  // typing lets only digits through
};

struct CombineColumnsDialogState {
  explicit CombineColumnsDialogState(bool compact_records);

  // Choosing "Texto" or "Serial" enables the list's box with its starting text;
  // choosing a column disables and empties it.
  void ChooseFront(CombinePart part);
  void ChooseEnd(CombinePart part);
  // Text typed or pasted into a box, cut to its limit.
  void SetFrontText(std::u16string_view text);
  void SetEndText(std::u16string_view text);

  bool PairAllowed() const;
  // "Aceptar": an allowed pair and usable box texts.
  bool OkEnabled() const;
  // The column the combined text goes to: the front column when the front item is a
  // column, else the end column.
  int DestinationColumn() const;

  bool compact_records;
  CombinePart front = CombinePart::Text;
  CombinePart end = CombinePart::Name;
  CombineBox front_box, end_box;
};

// Serial numbers for `count` rows, starting at the box text's value. A box text with
// a leading zero (and more than one digit) pads every number with zeros to the digits
// of the largest number used; otherwise there is no padding.
struct SerialNumbering {
  SerialNumbering(std::u16string_view box_text, int count);
  std::u16string Text(int index) const;  // the number of the index-th target row

  long long start = 0;
  int width = 0;
};

// What "Aceptar" does. Needs dialog.OkEnabled().
void CombineColumnsCommand(Document& doc, const CombineColumnsDialogState& dialog, Progress* progress);

// ---- Delete column data (1021, dialog 6007) ----

enum ColumnDataBox : int {
  kBoxLineNumber = 0,   // "Nombre/Quitar número linea"
  kBoxFinalNumber = 1,  // "Nombre/Quitar numeración final"
  kBoxLng = 2,
  kBoxLat = 3,
  kBoxPhone = 4,        // "Telf/Velocidad"
  kBoxComment = 5,      // "Comentario/Cámara/Icono"
};
inline constexpr int kColumnDataBoxCount = 6;

struct DeleteColumnDataDialogState {
  explicit DeleteColumnDataDialogState(DocumentKind kind) : kind(kind) {}

  bool BoxEnabled(int box) const;
  // A disabled box stays unchecked.
  void SetChecked(int box, bool checked);
  bool OkEnabled() const;

  DocumentKind kind;
  std::array<bool, kColumnDataBoxCount> checked{};
};

// A name without its leading line number or final numbering; the name itself when
// it has none or is nothing but digits.
std::u16string WithoutLineNumber(std::u16string_view name);
std::u16string WithoutFinalNumbering(std::u16string_view name);

void DeleteColumnDataCommand(Document& doc, const DeleteColumnDataDialogState& dialog, Progress* progress);

// ---- Header popup and POI menu ----

// 1207: empties CurrentColumn (1 to 4) in every row but the temporary base row.
void ClearColumnCommand(Document& doc, Progress* progress);
// 1208: cuts every comment at its first "=>".
void ClearAfterArrowCommand(Document& doc, Progress* progress);
// 1033: moves both coordinates of the selected rows (all rows when none is
// selected) by a random -2 to 2 device units each.
void CorrectCoordinatesCommand(Document& doc, Clock& clock, RandomSource& random, Progress* progress);
// 1206: fits every column, whatever Auto Column says.
void FitColumnsCommand(Document& doc, Progress* progress);

}  // namespace quill
