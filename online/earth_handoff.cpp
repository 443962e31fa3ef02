#include "online/earth_handoff.h"

#include "formats/kml_writer.h"

namespace quill {

int WriteEarthHandoff(const Document& doc, OutputFile& out, Progress* progress) {
  // An export writes the selection; a save writes every row but an inserted base point.
  const LoadMode mode = doc.table.SelectedCount() > 0 ? LoadMode::Export : LoadMode::Save;
  return WriteKml(doc, mode, out, progress);
}

}  // namespace quill
