// Fuzz target: geocoding answers of both protocols on any bytes, applied to a row as
// a run would apply them, and the update notice's version file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/document.h"
#include "core/row_operations.h"
#include "online/geocode_answer.h"
#include "online/geocode_rows.h"
#include "online/update_check.h"

namespace {

void ApplyToRow(const quill::GeocodeAnswer& answer) {
  quill::Document doc;
  const int row = quill::InsertPoiRow(doc, quill::kAppendRow, u"POI", false);
  quill::SetPoiCell(doc, row, quill::kColComment, u"Calle Mayor 1 (casa)");
  if (answer.status != quill::GeocodeStatus::kFound) return;
  quill::ApplyCoordinatesAnswer(doc, row, u"Calle Mayor 1", &answer);
  quill::ApplyAddressAnswer(doc, row, &answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ApplyToRow(quill::ReadMarkerAnswer(bytes));
  ApplyToRow(quill::ReadNominatimAnswer(200, bytes));
  quill::NewerVersionText(bytes, u"v2.1.5.1 Espa\u00F1ol");
  return 0;
}
