#pragma once
// Device file names compared as the device's own file system compares them: without case.
//   FoldDeviceName()      the key of a name in lookups
//   SameDeviceName()      two names equal without case
#include <string>
#include <string_view>

namespace quill {

std::u16string FoldDeviceName(std::u16string_view name);
bool SameDeviceName(std::u16string_view a, std::u16string_view b);
// ASCII letters only, for markers and extensions in device pages.
bool EqualsAsciiNoCase(std::u16string_view text, std::string_view ascii);

}  // namespace quill
