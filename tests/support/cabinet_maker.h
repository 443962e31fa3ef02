#pragma once
// Writes small cabinet (.cab) files for tests: one folder, stored without compression,
// so every byte of the layout is plain to see.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill::test {

struct CabinetEntry {
  std::string name;  // stored as given, path separators included
  std::string bytes;
};

inline void PutLe16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

inline void PutLe32(std::string& out, std::uint32_t v) {
  PutLe16(out, static_cast<std::uint16_t>(v & 0xffff));
  PutLe16(out, static_cast<std::uint16_t>(v >> 16));
}

inline std::string MakeCabinet(const std::vector<CabinetEntry>& entries) {
  constexpr std::size_t kHeaderSize = 36, kFolderSize = 8, kBlockLimit = 32768;
  std::string data;
  for (const CabinetEntry& e : entries) data += e.bytes;
  std::vector<std::string_view> blocks;
  for (std::size_t at = 0; at < data.size(); at += kBlockLimit)
    blocks.push_back(std::string_view(data).substr(at, kBlockLimit));
  std::size_t files_size = 0;
  for (const CabinetEntry& e : entries) files_size += 16 + e.name.size() + 1;
  const std::size_t files_at = kHeaderSize + kFolderSize;
  const std::size_t data_at = files_at + files_size;
  const std::size_t total = data_at + blocks.size() * 8 + data.size();

  std::string out = "MSCF";
  PutLe32(out, 0);
  PutLe32(out, static_cast<std::uint32_t>(total));
  PutLe32(out, 0);
  PutLe32(out, static_cast<std::uint32_t>(files_at));
  PutLe32(out, 0);
  out += '\x03';  // version 1.3
  out += '\x01';
  PutLe16(out, 1);  // folders
  PutLe16(out, static_cast<std::uint16_t>(entries.size()));
  PutLe16(out, 0);  // flags
  PutLe16(out, 0x1234);  // set id
  PutLe16(out, 0);  // cabinet number
  PutLe32(out, static_cast<std::uint32_t>(data_at));  // CFFOLDER
  PutLe16(out, static_cast<std::uint16_t>(blocks.size()));
  PutLe16(out, 0);  // stored
  std::uint32_t offset = 0;
  for (const CabinetEntry& e : entries) {  // CFFILE
    PutLe32(out, static_cast<std::uint32_t>(e.bytes.size()));
    PutLe32(out, offset);
    PutLe16(out, 0);  // folder 0
    PutLe16(out, 0x5a21);  // date
    PutLe16(out, 0x6000);  // time
    PutLe16(out, 0x20);  // archive
    out += e.name;
    out += '\0';
    offset += static_cast<std::uint32_t>(e.bytes.size());
  }
  for (std::string_view block : blocks) {  // CFDATA, no checksum
    PutLe32(out, 0);
    PutLe16(out, static_cast<std::uint16_t>(block.size()));
    PutLe16(out, static_cast<std::uint16_t>(block.size()));
    out += block;
  }
  return out;
}

}  // namespace quill::test
