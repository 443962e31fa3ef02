#pragma once
// The body of an upload to the device, composed byte for byte: one part per file of the
// set, boundary Quillnote, and between two parts the boundary line twice, as the device
// expects it.
//   ComposeDeviceUploadBody(name, file, mask, body)  reads the chosen files of the set straight into `body`
//   AppendDeviceUploadPart(body, name, ext, bytes)   one part from bytes in memory
//   FinishDeviceUploadBody(body)                     the closing "--\r\n"
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

inline constexpr char kDeviceUploadContentType[] = "multipart/form-data; boundary=Quillnote";

// Bit i of an associated-file mask = kDeviceExtensions[i] takes part.
using AssociatedFileMask = unsigned;

// The file of the set with extension `extension`: `file` with its extension replaced.
std::filesystem::path DeviceSetFile(const std::filesystem::path& file, std::string_view extension);

// `"`, CR and LF in the name would end the filename parameter or the header line.
std::string DeviceUploadFileName(std::u16string_view name, std::string_view extension);

void AppendDeviceUploadPart(std::string& body, std::u16string_view name, std::string_view extension,
                            std::string_view bytes);
void FinishDeviceUploadBody(std::string& body);

// 0, or msg::kFileSystemError when a chosen file cannot be opened or read in full.
int ComposeDeviceUploadBody(std::u16string_view name, const std::filesystem::path& file, AssociatedFileMask mask,
                            std::string& body);

}  // namespace quill
