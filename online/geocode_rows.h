#pragma once
// What a geocoding answer does to a row: the address sent for a comment, whether the
// comment is rewritten, and the cells that receive the answer.
#include <string>
#include <string_view>

#include "core/document.h"
#include "online/geocode_answer.h"

namespace quill {

// The comment as an address: cut at the first "(" or full-width "（", then cleaned.
std::u16string AddressOfComment(std::u16string_view comment);

// The address without a trailing ", España" or ", Spain".
std::u16string WithoutCountrySuffix(std::u16string_view address);

// Whether the comment gains " => address": not when the address, without its country
// suffix, holds every character of the sent comment in order (ignoring case) and ends
// with the comment's last one.
bool CommentTakesAddress(std::u16string_view sent, std::u16string_view address);

// A coordinates answer (kFound, or null for an empty result) into the row's cells.
void ApplyCoordinatesAnswer(Document& doc, int row, std::u16string_view sent, const GeocodeAnswer* answer);
// An addresses answer (kFound, or null for an empty result) into the comment cell.
void ApplyAddressAnswer(Document& doc, int row, const GeocodeAnswer* answer);

}  // namespace quill
