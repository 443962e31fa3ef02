#pragma once
// quillmap-cli map-page and map-messages: the map page and its messages without a window.
#include "cli/cli_session.h"

namespace quill {

int MapPageVerb(const Options& o);
int MapMessagesVerb(const Options& o);

}  // namespace quill
