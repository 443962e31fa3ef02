/*
 * Builds the version text from QUILL_VERSION, 0.1.0 when the build sets none.
 */
#include "online/update_version.h"

#include "core/text.h"

#ifndef QUILL_VERSION
#define QUILL_VERSION "0.1.0"
#endif

namespace quill {

std::u16string ProductVersionText() { return u"v" + ToU16(QUILL_VERSION) + u" Espa\u00F1ol"; }

}  // namespace quill
