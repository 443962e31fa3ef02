#pragma once
// F6: the rows handed to Google Earth as a KML file of this run.
//
//   PrivateTempFile earth_file("earth", ".kml");          // one per window
//   int error = WriteEarthHandoff(doc, earth_file, progress);
//   if (error == 0) start EarthCommand() or the desktop's KML program with earth_file.path()
#include <optional>
#include <string>

#include "core/document.h"
#include "core/progress.h"
#include "online/map_temp_file.h"

namespace quill {

// The selected rows when some are selected, otherwise every row but an inserted base
// row. Returns 0, 14220 (the file cannot be made) or 14221 (writing failed).
int WriteEarthHandoff(const Document& doc, PrivateTempFile& file, Progress* progress = nullptr,
                      int* placemarks = nullptr);

// The program QUILLMAP_EARTH_COMMAND names, if any: it takes the hand-off before the
// desktop's own choice, and is started with the file as its only argument.
std::optional<std::string> EarthCommand();

}  // namespace quill
