#include "online/map_earth_handoff.h"

#include <cstdlib>

#include "formats/kml_writer.h"

namespace quill {

int WriteEarthHandoff(const Document& doc, PrivateTempFile& file, Progress* progress, int* placemarks) {
  // Export writes the selection; Save writes every row but an inserted base row.
  const LoadMode mode = doc.table.SelectedCount() > 0 ? LoadMode::Export : LoadMode::Save;
  return file.Write([&](OutputFile& out) { return WriteKml(doc, mode, out, progress, placemarks); });
}

std::optional<std::string> EarthCommand() {
  const char* command = std::getenv("QUILLMAP_EARTH_COMMAND");
  if (command == nullptr || *command == '\0') return std::nullopt;
  return std::string(command);
}

}  // namespace quill
