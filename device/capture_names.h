#pragma once
// Where a capture from the device lands on this computer. The device names its
// captures, so a name is used only when it stays one file inside the chosen folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Not empty, not "." or "..", and without '/' or NUL.
bool UsableCaptureName(std::u16string_view name);

// The date of a capture as a name suffix: its digit groups d/m/y h:m give
// "-yyyymmdd-hhmm"; fewer than three groups give nothing, fewer than five no time.
std::u16string CaptureTimestampSuffix(std::u16string_view date);

// folder/name+suffix.extension, or nullopt when the name is not usable or the path
// would not lie directly in `folder`.
std::optional<std::filesystem::path> CaptureTargetPath(const std::filesystem::path& folder, std::u16string_view name,
                                                       std::u16string_view suffix, std::string_view extension);

}  // namespace quill
