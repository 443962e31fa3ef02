/*
 * Recognises a title line in delimited text and maps known titles to the columns that hold
 * longitude, latitude, name, comment and phone. ColumnsFromTitles first rejects the line when a
 * field where the fixed layout expects a coordinate contains a digit. It then normalises each
 * field with NormalTitle and looks it up in kKnownTitles. ColumnOf turns each match into the
 * TextColumns field to fill.
 */
#include "formats/column_titles.h"

#include <array>

namespace quill {
namespace {

// The row parts a title can name; ColumnOf maps each one to its TextColumns field.
enum class Part { kLng, kLat, kName, kComment, kPhone };

struct KnownTitle {
  // Compared with the output of NormalTitle, so entries must be trimmed and lower case.
  std::u16string_view title;  // lower case
  Part part;
};

// English, Spanish, French and German titles, and the x/y of GIS exports.
constexpr std::array kKnownTitles = {
    KnownTitle{u"name", Part::kName},
    KnownTitle{u"nombre", Part::kName},
    KnownTitle{u"nom", Part::kName},
    KnownTitle{u"lat", Part::kLat},
    KnownTitle{u"latitude", Part::kLat},
    KnownTitle{u"latitud", Part::kLat},
    KnownTitle{u"breite", Part::kLat},
    KnownTitle{u"breitengrad", Part::kLat},
    KnownTitle{u"y", Part::kLat},
    KnownTitle{u"lon", Part::kLng},
    KnownTitle{u"lng", Part::kLng},
    KnownTitle{u"long", Part::kLng},
    KnownTitle{u"longitude", Part::kLng},
    KnownTitle{u"longitud", Part::kLng},
    KnownTitle{u"l\u00E4nge", Part::kLng},
    KnownTitle{u"l\u00E4ngengrad", Part::kLng},
    KnownTitle{u"x", Part::kLng},
    KnownTitle{u"phone", Part::kPhone},
    KnownTitle{u"tel", Part::kPhone},
    KnownTitle{u"telephone", Part::kPhone},
    KnownTitle{u"t\u00E9l\u00E9phone", Part::kPhone},
    KnownTitle{u"telefono", Part::kPhone},
    KnownTitle{u"tel\u00E9fono", Part::kPhone},
    KnownTitle{u"telefon", Part::kPhone},
    KnownTitle{u"comment", Part::kComment},
    KnownTitle{u"description", Part::kComment},
    KnownTitle{u"desc", Part::kComment},
    KnownTitle{u"comentario", Part::kComment},
    KnownTitle{u"bemerkung", Part::kComment},
    KnownTitle{u"kommentar", Part::kComment},
    KnownTitle{u"notes", Part::kComment},
    KnownTitle{u"commentaire", Part::kComment},
};

// Lower case over ASCII and Latin-1, without the blanks and quotes around the title.
std::u16string NormalTitle(std::u16string_view field) {
  // Leading blanks and double quotes are skipped; a field made only of them gives an empty title,
  // which matches no entry.
  const std::size_t first = field.find_first_not_of(u" \"");
  if (first == std::u16string_view::npos) return {};
  // The length runs from first to the last kept unit; for u" Lat " first is 1 and last is 3,
  // giving u"Lat".
  field = field.substr(first, field.find_last_not_of(u" \"") + 1 - first);
  std::u16string title(field);
  for (char16_t& c : title) {
    // A-Z and U+00C0 to U+00DE map to lower case by adding 0x20, skipping U+00D7 (the
    // multiplication sign); for example "LÄNGE" becomes "länge".
    if ((c >= u'A' && c <= u'Z') || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7')) c += 0x20;
  }
  return title;
}

bool HasDigit(std::u16string_view field) { return field.find_first_of(u"0123456789") != std::u16string_view::npos; }

int* ColumnOf(TextColumns& columns, Part part) {
  switch (part) {
    case Part::kLng:
      return &columns.lng;
    case Part::kLat:
      return &columns.lat;
    case Part::kName:
      return &columns.name;
    case Part::kComment:
      return &columns.comment;
    case Part::kPhone:
      return &columns.phone;
  }
  // Reached only for a value outside the listed enumerators.
  return nullptr;
}

}  // namespace

std::optional<TextColumns> ColumnsFromTitles(const std::vector<std::u16string_view>& fields, const TextColumns& fixed) {
  // A digit where the fixed layout expects a coordinate marks a data line, not titles; negative or
  // out-of-range fixed columns are not checked.
  for (int fixed_column : {fixed.lng, fixed.lat}) {
    if (fixed_column >= 0 && fixed_column < static_cast<int>(fields.size()) && HasDigit(fields[fixed_column])) {
      return std::nullopt;
    }
  }
  TextColumns columns;
  bool known = false;
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    const std::u16string title = NormalTitle(fields[i]);
    // The titles in the table are all distinct, so one field fills at most one part, and several
    // spellings may target the same part.
    for (const KnownTitle& k : kKnownTitles) {
      int* column = ColumnOf(columns, k.part);
      if (title != k.title || *column >= 0) continue;  // the first column of a part wins
      *column = i;
      known = true;
    }
  }
  // A line with no known title is treated as data. For example u"Name", u"Lat", u"Lon" gives name
  // 0, lat 1, lng 2, and the other columns stay -1.
  if (!known) return std::nullopt;
  return columns;
}

}  // namespace quill
