/*
 * Turns a geocoding answer into edits of one row. The comment becomes the address to send. The
 * answer's position fills the longitude and latitude cells, or its address fills the comment cell.
 * The comment gains the found address only when it does not already read like it. Case is folded
 * with ICU here, unlike the ASCII-only folding of the marker reader.
 */
#include "online/geocode_rows.h"

#include <unicode/uchar.h>

#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "editing/command_common.h"

namespace quill {
namespace {

// This limit counts UTF-16 units: an answer address is cut to its first 255 before it is cleaned
// and compared.
constexpr std::size_t kMaxAddressChars = 255;

char16_t Folded(char16_t c) {
  // Surrogate halves fold to themselves, so pairs compare unit by unit.
  return static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void SetPosition(Document& doc, int row, const std::optional<std::u16string>& lng,
                 const std::optional<std::u16string>& lat) {
  doc.view().ShowRow(row);
  // A missing value is written as an empty string, so the cell is cleared rather than keeping an
  // old coordinate.
  SetCoordinateCell(doc, kColLng, lng.value_or(std::u16string()), row, true);
  SetCoordinateCell(doc, kColLat, lat.value_or(std::u16string()), row, true);
}

void MarkRowChanged(Document& doc, int row) {
  // Editing an inserted base row does not mark the document as modified.
  if (!IsTemporaryBaseRow(doc, row)) doc.modified = true;
}

}  // namespace

std::u16string AddressOfComment(std::u16string_view comment) {
  const std::size_t cut = comment.find_first_of(LoadText(msg::kCommentCutCharacters));
  // With no cut character, find_first_of gives npos and substr keeps the whole comment.
  return CleanedText(comment.substr(0, cut));
}

std::u16string WithoutCountrySuffix(std::u16string_view address) {
  for (int id : {msg::kCountryLocalName, msg::kCountryEnglishName}) {
    const std::u16string suffix = u", " + std::u16string(LoadText(id));
    // At most one suffix is removed, and only together with its leading ", ".
    if (EndsWith(address, suffix)) return std::u16string(address.substr(0, address.size() - suffix.size()));
  }
  return std::u16string(address);
}

bool CommentTakesAddress(std::u16string_view sent, std::u16string_view address) {
  if (SameIgnoringCase(address, sent)) return false;
  const std::u16string walked = WithoutCountrySuffix(address);
  std::size_t in_comment = 0, in_address = 0;
  // The sent comment is matched as a subsequence of the address. Example: sent "Mayor 5 Madrid"
  // and address "Calle Mayor 5, Madrid" (21 units). The last match is the final 'd', so both
  // indexes reach their ends and the result is false. With "Calle Mayor 5 Madrid, Centro", the
  // comment runs out first at index 20 of 28, so the comment is rewritten.
  while (in_comment < sent.size() && in_address < walked.size()) {
    if (Folded(walked[in_address]) == Folded(sent[in_comment])) ++in_comment;
    ++in_address;
  }
  return !(in_comment == sent.size() && in_address == walked.size());
}

void ApplyCoordinatesAnswer(Document& doc, int row, std::u16string_view sent, const GeocodeAnswer* answer) {
  if (answer == nullptr || !answer->address) {
    SetPosition(doc, row, std::nullopt, std::nullopt);
    MarkRowChanged(doc, row);
    return;
  }
  std::u16string address = answer->address->substr(0, kMaxAddressChars);
  CleanText(address);
  const bool rewrite = CommentTakesAddress(sent, address);
  SetPosition(doc, row, answer->lng, answer->lat);
  // The comment is rewritten only when both coordinates came back; a partial position still fills
  // its cell.
  if (answer->lng && answer->lat && rewrite) {
    const std::u16string comment = GetPoiCell(doc, row, kColComment);
    SetCommentCell(doc, FormatMessage(msg::kAddressComment, {comment, address}), row);
  }
  MarkRowChanged(doc, row);
}

void ApplyAddressAnswer(Document& doc, int row, const GeocodeAnswer* answer) {
  std::u16string address;
  if (answer != nullptr && answer->address) {
    address = CleanedText(*answer->address);
    const std::u16string_view prefix = LoadText(msg::kGeoAddressPrefix);
    // An address that begins with the prefix text keeps its country suffix; every other address
    // loses it.
    if (address.compare(0, prefix.size(), prefix) != 0) address = WithoutCountrySuffix(address);
  }
  doc.view().ShowRow(row);
  // A null answer writes an empty comment.
  SetCommentCell(doc, address, row);
  MarkRowChanged(doc, row);
}

}  // namespace quill
