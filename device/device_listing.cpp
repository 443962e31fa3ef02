#include "device/device_listing.h"

#include <algorithm>

#include "core/string_ids.h"
#include "core/text.h"
#include "device/device_names.h"

namespace quill {
namespace {

constexpr std::size_t kMaxLinkText = 256;
constexpr std::size_t kMaxDateCell = 64;
constexpr std::size_t kMaxSizeCell = 32;

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// `key` is ASCII and starts with a character that has no case, so each candidate
// start is found with a plain search and only the rest compares without case.
std::size_t FindNoCase(std::u16string_view text, std::u16string_view key, std::size_t from,
                       std::size_t end = std::u16string_view::npos) {
  end = std::min(end, text.size());
  while (from < end) {
    std::size_t at = text.find(key[0], from);
    if (at == std::u16string_view::npos || at + key.size() > end) return std::u16string_view::npos;
    std::size_t i = 1;
    while (i < key.size() && AsciiLower(text[at + i]) == AsciiLower(key[i])) ++i;
    if (i == key.size()) return at;
    from = at + 1;
  }
  return std::u16string_view::npos;
}

// Where the extension of a link text starts (after its dot), or npos.
std::size_t ExtensionStart(std::u16string_view text) {
  std::size_t dot = text.find_last_of(u"./\\");
  if (dot == std::u16string_view::npos || text[dot] != u'.' || dot + 1 == text.size()) return std::u16string_view::npos;
  return dot + 1;
}

int ListOfExtension(std::u16string_view extension, DeviceMode mode, int kind) {
  if (mode == DeviceMode::kCaptures) {
    return EqualsAsciiNoCase(extension, DeviceCaptureExtension(kind)) ? kDeviceCaptureList : -1;
  }
  for (std::size_t i = 0; i < kDeviceExtensions.size(); ++i) {
    if (EqualsAsciiNoCase(extension, kDeviceExtensions[i])) return static_cast<int>(i);
  }
  return -1;
}

// The content of the next "<td>" cell at or after `from` whose content is not markup;
// false when there is none or its "</td>" is missing. `from` moves past the cell.
bool NextTextCell(std::u16string_view page, std::size_t& from, std::size_t end, std::u16string_view& content) {
  while (true) {
    std::size_t open = FindNoCase(page, u"<td>", from, end);
    if (open == std::u16string_view::npos) return false;
    std::size_t start = open + 4;
    if (start < page.size() && page[start] == u'<') {
      from = start;
      continue;
    }
    std::size_t close = FindNoCase(page, u"</td>", start, end);
    if (close == std::u16string_view::npos) return false;
    content = page.substr(start, close - start);
    from = close + 5;
    return true;
  }
}

std::u16string CellText(std::u16string_view content) { return CleanedText(DecodeEntities(content)); }

}  // namespace

bool PassesDeviceErrorRule(std::string_view first_bytes) {
  if (first_bytes.size() < 5) return false;
  return !EqualsAsciiNoCase(ToU16(first_bytes.substr(0, 5)), "error");
}

void DeviceListing::Clear() {
  page_.clear();
  for (auto& list : lists_) list.clear();
  for (auto& index : index_) index.clear();
}

void DeviceListing::Finish() {
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    std::reverse(lists_[i].begin(), lists_[i].end());
    for (std::size_t at = 0; at < lists_[i].size(); ++at) index_[i].emplace(FoldDeviceName(lists_[i][at].name), at);
  }
}

bool DeviceListing::Contains(int list, std::u16string_view name) const { return Find(list, name) != nullptr; }

const DeviceFileEntry* DeviceListing::Find(int list, std::u16string_view name) const {
  if (list < 0 || list >= static_cast<int>(lists_.size())) return nullptr;
  auto found = index_[list].find(FoldDeviceName(name));
  return found == index_[list].end() ? nullptr : &lists_[list][found->second];
}

int ParseDeviceListing(std::string_view body, DeviceMode mode, int kind, DeviceListing& listing) {
  listing.Clear();
  if (!PassesDeviceErrorRule(body)) return msg::kDeviceListingFailed;
  listing.page_ = Utf8ToUtf16(body);
  const std::u16string_view page = listing.page_;
  const std::u16string key = u"\"" + ToU16(DeviceFolder(mode, kind)) + u"/";
  const bool dump_links = mode == DeviceMode::kCaptures && kind == kDeviceKindDumps;
  int previous_list = -1;
  std::size_t at = 0;
  // Once a marker is missing from the rest of the page no later link can be whole, so the
  // scan stops there instead of searching the rest again for every key.
  while ((at = FindNoCase(page, key, at)) != std::u16string_view::npos) {
    if (previous_list >= 0) listing.lists_[previous_list].back().row_end = at;
    previous_list = -1;
    at += key.size();
    std::size_t text_start = page.find(u"\">", at);
    if (text_start == std::u16string_view::npos) break;
    text_start += 2;
    // Dump devices link "/dumps/name.bmp"; the folder is not part of the name.
    if (dump_links && FindNoCase(page, key.substr(1), text_start, text_start + key.size() - 1) == text_start) {
      text_start += key.size() - 1;
    }
    std::size_t text_end = page.find(u"</a>", text_start);
    if (text_end == std::u16string_view::npos) break;
    std::u16string_view text = page.substr(text_start, text_end - text_start);
    at = text_end + 4;
    if (text.size() >= kMaxLinkText) continue;
    std::size_t extension = ExtensionStart(text);
    if (extension == std::u16string_view::npos) continue;
    int list = ListOfExtension(text.substr(extension), mode, kind);
    if (list < 0) continue;
    std::u16string name = CleanedText(text.substr(0, extension - 1));
    if (name.empty()) continue;
    if (dump_links && EqualsAsciiNoCase(name, "latest")) continue;
    listing.lists_[list].push_back({std::move(name), at, page.size()});
    previous_list = list;
  }
  listing.Finish();
  return 0;
}

DeviceRowCells ReadDeviceRowCells(const DeviceListing& listing, const DeviceFileEntry& entry) {
  DeviceRowCells cells;
  const std::u16string_view page = listing.page();
  std::size_t from = entry.row_tail;
  std::u16string_view content;
  if (!NextTextCell(page, from, entry.row_end, content)) return cells;
  if (content.size() < kMaxDateCell) cells.date = CellText(content);
  if (NextTextCell(page, from, entry.row_end, content) && content.size() < kMaxSizeCell) cells.size = CellText(content);
  return cells;
}

}  // namespace quill
