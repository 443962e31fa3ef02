#pragma once
// The name a row gets when nobody gave it one: a new row in the editor, and a
// placemark or waypoint read without a name.
#include <string>

#include "core/document.h"
#include "core/platform.h"

namespace quill {

// From the local time, so rows made in turn tell apart.
std::u16string DefaultRowName(DocumentKind kind, const Clock::LocalTime& now);

}  // namespace quill
