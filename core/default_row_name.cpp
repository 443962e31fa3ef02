/*
 * Builds a new row's default name: cameras always get CameraRowName, and phonebooks and other
 * kinds fill a message with the local date and time.
 */
#include "core/default_row_name.h"

#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/string_table.h"

namespace quill {

std::u16string DefaultRowName(DocumentKind kind, const Clock::LocalTime& now) {
  if (kind == DocumentKind::Cameras) return std::u16string(CameraRowName());
  const int id = kind == DocumentKind::Phonebook ? msg::kNewEntryName : msg::kNewPoiName;
  // Twelve-hour clock with midnight and noon as 12: hour 0 gives 12 with 'A', hour 13 gives 1 with
  // 'P'.
  const int hour12 = now.hour % 12 == 0 ? 12 : now.hour % 12;
  return FormatMessage(id, {static_cast<long long>(now.month), static_cast<long long>(now.day),
                            static_cast<long long>(now.hour < 12 ? u'A' : u'P'),
                            static_cast<long long>(hour12), static_cast<long long>(now.minute),
                            static_cast<long long>(now.second)});
}

}  // namespace quill
