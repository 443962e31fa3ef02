#pragma once
#include <span>
#include <string>

#include "cli/cli_session.h"

namespace quill {

// quillmap-cli device copy-captures [--format F] [--size WxH] [--rotate R] [--timestamp] FOLDER
int CopyDeviceCaptures(const Options& o, std::span<const std::string> args);

}  // namespace quill
