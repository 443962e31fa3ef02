#pragma once
// Converting every POI file of one folder in a single run: the foreign formats to
// .ov2, or every .ov2 to one chosen format. Files are read and written through the
// same readers and writers as the file dispatch, on a document of their own, so the
// open document is never touched.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/display_settings.h"
#include "core/platform.h"
#include "formats/file_types.h"
#include "formats/open_file_state.h"

namespace quill {

struct BatchTarget {
  int text_id;                   // "kml", "csv (ANSI)", ...
  std::u16string_view extension;  // written extension
  FileType save_type;             // what the writer writes
};
inline constexpr int kBatchTargetCount = 14;
std::span<const BatchTarget> BatchTargets();

// The reader type of a file converted to .ov2 (kml, gpx, gpi, csv, asc, poi, txt),
// or nullopt when the file is not converted.
std::optional<FileType> BatchSourceType(std::u16string_view file_name);

// What the folder browser's OK hands over; kept for the next run.
struct BatchRequest {
  std::u16string folder;
  bool to_ov2 = false;   // "Convertir a ov2", else "Convertir a" target_index
  int target_index = 0;  // 0-13
};

enum class BatchEnd { Finished, Cancelled, Stopped, Failed };

struct BatchResult {
  int converted = 0;
  BatchEnd end = BatchEnd::Finished;
  int message_id = 0;  // the message shown at the end (14557 or the failure's)
};

// Runs one conversion. `display` is the open document's display form (the run reads
// and writes decimal degrees whatever it says). Questions (6005) and the final
// message go through `prompter`; the status texts and Esc through `status`.
BatchResult ConvertFolder(const BatchRequest& request, const DisplaySettings& display,
                          const FileOptions& options, Prompter& prompter, StatusSink& status);

}  // namespace quill
