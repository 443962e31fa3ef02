#pragma once
// A first line of column titles in delimited text, as spreadsheets and converters
// write it, and the order of columns it gives.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The field of a line that holds each part of a row; -1 when no field does.
struct TextColumns {
  int lng = -1;
  int lat = -1;
  int name = -1;
  int comment = -1;
  int phone = -1;
};

// The columns the titles name, when `fields` is a title line: the fields where
// `fixed` expects coordinates hold no digit and at least one field is a title we
// know (in any case). Fields with unknown titles are left out of the result.
std::optional<TextColumns> ColumnsFromTitles(const std::vector<std::u16string_view>& fields, const TextColumns& fixed);

}  // namespace quill
