#pragma once
// What the program says about itself in the settings file's Profile section.
#include "core/settings.h"

namespace quill::app {

ProfileCredits ProgramCredits();

}  // namespace quill::app
