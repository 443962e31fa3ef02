#pragma once
// Renaming the files of a drive-mounted device's folder between the escaped names the
// device stores and the names a person reads.
#include <filesystem>
#include <string>

#include "core/platform.h"

namespace quill {

enum class NameDirection {
  kToEscapedNames,   // as the device stores them: every character outside Latin-1 as an escape
  kToReadableNames,  // the escapes decoded
};

struct NameTranslationResult {
  int renamed = 0;
  int message_id = 0;  // the message shown at the end: the count or the failure
  std::u16string message_arg;
  bool stopped = false;  // Esc between entries
};

// Whether an entry takes part: files with an extension of ov2, bmp, ogg, rpf or vif,
// folders longer than 7 characters ending in "_Images" (any case). Hidden names never.
bool TakesPartInTranslation(std::u16string_view name, bool is_folder);

// Renames every entry that takes part and whose name changes. The folder is listed
// once before the first rename, so a renamed entry is never met again; an existing
// target stops the run (14443), never being replaced. Status texts and Esc go through
// `status`; the result is not shown.
NameTranslationResult TranslateFolderNames(const std::filesystem::path& folder, NameDirection direction,
                                           StatusSink& status);

}  // namespace quill
