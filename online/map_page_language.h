#pragma once
// The language end of the map page: it closes LoadMarker, sets the page's language
// variables (code, labels of the information window, column names) and closes the
// page with its body.
#include <string>

namespace quill {

// Language 0 to 8 as Google Maps Lang counts them; anything else reads as 0.
std::u16string_view MapLanguageCode(int language);
void AppendMapLanguageTail(std::string& page, int language);

}  // namespace quill
