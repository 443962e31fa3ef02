#include "app/program_credits.h"

#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "shell/dialog_texts.h"

#ifndef QUILL_VERSION
// Used only when the build does not define QUILL_VERSION itself.
#define QUILL_VERSION "0.1.0"
#endif

namespace quill::app {

ProfileCredits ProgramCredits() {
  ProfileCredits credits;
  credits.product = std::u16string(LoadText(msg::kProductName));
  credits.version = ToU16(QUILL_VERSION);
  credits.company = u"Copyright (C) the Quillmap developers";
  credits.written_by = std::u16string(LoadDialogText(dlg::kAboutWrittenBy));
  credits.translated_by = std::u16string(LoadDialogText(dlg::kAboutTranslatedBy));
  return credits;
}

}  // namespace quill::app
