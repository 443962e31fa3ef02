#pragma once
// The program's texts, by string-table id. Every user-visible text comes from here.
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "core/string_ids.h"

namespace quill {

// The text of an id; empty when the table has no such id.
std::u16string_view LoadText(int id);
// The menu item text of a command (1000 to 1215); empty when it has none.
std::u16string_view MenuText(int command);

// One argument of a printf-style placeholder.
using FormatArg = std::variant<long long, double, std::u16string_view>;

// Fills %s, %d, %u, %i, %x, %X, %c, %f, %.Nf, %%, with widths and zero padding as
// printf does, taking arguments in order. Missing arguments print nothing.
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args);
std::u16string FormatMessage(int id, std::initializer_list<FormatArg> args);

}  // namespace quill
