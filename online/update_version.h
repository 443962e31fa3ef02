#pragma once
// The program's own version text, "v<version> <text>", shown by About and compared
// with the version file of the update notice.
#include <string>

namespace quill {

std::u16string ProductVersionText();

}  // namespace quill
