// Fuzz target: the map page's messages. Each line of the input is one text as
// GetGoogleMaps() would return it; every line is parsed, and what passes is applied
// by the map host to a small document, so a message that passes the checks can never
// take the host out of the table's bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/row_operations.h"
#include "online/map_host.h"
#include "online/map_page_message.h"

namespace {

class Panel : public quill::MapPanelView {
 public:
  void RunScript(const std::string& script) override {}
  void StartCellEdit(int row, int column) override {
    if (column < 0 || column > 4) std::abort();
  }
};

constexpr std::size_t kCounts[] = {5, 5, 8, 5, 5, 6};

void Check(const quill::MapMessage& m) {
  if (m.kind != quill::MapMessageKind::kAction) return;
  if (m.code < 0 || m.code > 5) std::abort();
  if (!m.fields.empty() && m.fields.size() != kCounts[m.code]) std::abort();
  for (const std::u16string& field : m.fields) {
    if (field.size() > quill::kMaxMapTextField) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::Document doc;
  const char16_t* names[] = {u"A", u"B", u"C"};
  for (int i = 0; i < 3; ++i) {
    const int row = quill::InsertPoiRow(doc, quill::kAppendRow, names[i], false);
    quill::SetPoiCell(doc, row, quill::kColLng, i == 2 ? u"" : u"1.00000");
    quill::SetPoiCell(doc, row, quill::kColLat, u"2.00000");
  }
  Panel panel;
  quill::MapHost host(doc, panel);
  host.PageLoaded({0, 1});
  host.Receive("Quillmap");
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (const auto m = quill::ParseMapMessage(line)) Check(*m);
    host.Receive(line);
    host.Tick();
    host.SelectionChanged();
    host.SendSelection();
  }
  return 0;
}
