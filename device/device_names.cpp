/*
 * Compares device names per UTF-16 unit with ICU's default case folding, while EqualsAsciiNoCase
 * lowers only A to Z for markers and extensions.
 */
#include "device/device_names.h"

#include <unicode/uchar.h>

namespace quill {

std::u16string FoldDeviceName(std::u16string_view name) {
  std::u16string folded(name);
  // Folding unit by unit keeps the length equal to the input's.
  for (char16_t& c : folded) c = static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
  return folded;
}

bool SameDeviceName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && u_foldCase(a[i], U_FOLD_CASE_DEFAULT) != u_foldCase(b[i], U_FOLD_CASE_DEFAULT)) return false;
  }
  return true;
}

bool EqualsAsciiNoCase(std::u16string_view text, std::string_view ascii) {
  if (text.size() != ascii.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 32) : text[i];
    char a = ascii[i] >= 'A' && ascii[i] <= 'Z' ? static_cast<char>(ascii[i] + 32) : ascii[i];
    // A text unit above 255 can never equal a byte here.
    if (c != static_cast<unsigned char>(a)) return false;
  }
  return true;
}

}  // namespace quill
