#include "online/earth_handoff.h"

#include "formats/kml_writer.h"

namespace quill {

int WriteEarthHandoff(const Document& doc, const std::filesystem::path& path, Progress* progress) {
  SafeFileWriter out(path);
  if (const int error = out.Create(); error != 0) return error;
  // An export writes the selection; a save writes every row but an inserted base point.
  const LoadMode mode = doc.table.SelectedCount() > 0 ? LoadMode::Export : LoadMode::Save;
  if (const int error = WriteKml(doc, mode, out, progress); error != 0) return error;
  return out.Commit();
}

}  // namespace quill
