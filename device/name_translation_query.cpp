/*
 * Each edit caps the typed field at kNameQueryFieldCap UTF-16 units, then recomputes the other
 * field from the capped text.
 */
#include "device/name_translation_query.h"

#include "formats/tomtom_code.h"

namespace quill {

void NameQueryFields::EditTomTomName(std::u16string_view text) {
  tomtom_name_ = text.substr(0, kNameQueryFieldCap);
  file_name_ = TomTomNameToFileName(tomtom_name_);
}

void NameQueryFields::EditFileName(std::u16string_view text) {
  file_name_ = text.substr(0, kNameQueryFieldCap);
  tomtom_name_ = FileNameToTomTomName(file_name_);
}

}  // namespace quill
