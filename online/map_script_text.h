#pragma once
// Texts put into the map page's script, and read back from it.
//
//   AppendScriptString(out, text)  the inside of a '...' or "..." literal in the page
//   AppendJsonString(out, text)    a quoted JSON string (arguments of PutGoogleMaps)
//
// Both write UTF-8 and escape every character that could end the literal or the
// script block around it, so a cell holding "</script>" or a quote stays data.
#include <string>
#include <string_view>

namespace quill {

// \ ' " < > & as \x.., controls, U+2028 and U+2029 as \u....; a lone surrogate becomes
// U+FFFD. Whole escapes only: the output never ends inside one.
void AppendScriptString(std::string& out, std::u16string_view text);

// The same rules in JSON's form (\u.... instead of \x..), with the quotes.
void AppendJsonString(std::string& out, std::u16string_view text);

}  // namespace quill
