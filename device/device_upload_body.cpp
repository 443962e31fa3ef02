/*
 * Builds a multipart/form-data body for the device in one string. ComposeDeviceUploadBody first
 * measures every file whose bit is set in the mask, and fails before any byte is written if one
 * cannot be measured. It then appends, for each of those files, a part head, the file's bytes and
 * the closing boundary, and ends with FinishDeviceUploadBody. AppendDeviceUploadPart writes the
 * same part layout from bytes already in memory, so a caller that uses it must call
 * FinishDeviceUploadBody after its last part.
 */
#include "device/device_upload_body.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "core/string_ids.h"
#include "core/text.h"
#include "device/device_listing.h"

namespace quill {
namespace {

constexpr std::string_view kPartOpening =
    "--Quillnote\r\nContent-Disposition: form-data; name=\"file\"; filename=\"";
constexpr std::string_view kPartHeaderEnd = "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
constexpr std::string_view kPartClosing = "\r\n--Quillnote";
constexpr std::string_view kBodyClosing = "--\r\n";

void AppendPartHead(std::string& body, std::u16string_view name, std::string_view extension) {
  // The first part opens the body directly; each later part gets CRLF after the previous part's
  // closing boundary, which gives the doubled boundary line between parts.
  if (!body.empty()) body += "\r\n";
  body += kPartOpening;
  body += DeviceUploadFileName(name, extension);
  body += kPartHeaderEnd;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Appends the whole file; false when it cannot be opened or read in full.
bool AppendFileBytes(std::string& body, const std::filesystem::path& path, std::size_t size) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  const std::size_t start = body.size();
  // The body grows before the read so fread fills it in place; on failure the grown bytes stay,
  // and ComposeDeviceUploadBody clears the body.
  body.resize(start + size);
  if (size > 0 && std::fread(body.data() + start, 1, size, file.get()) != size) return false;
  // A file that grew since its size was taken is not sent half.
  return std::fgetc(file.get()) == EOF;
}

}  // namespace

std::filesystem::path DeviceSetFile(const std::filesystem::path& file, std::string_view extension) {
  std::filesystem::path set_file = file;
  set_file.replace_extension(std::string(extension));
  return set_file;
}

std::string DeviceUploadFileName(std::u16string_view name, std::string_view extension) {
  std::string escaped;
  // Only the double quote, CR and LF are escaped; for example, name a"b with extension ov2 gives
  // a%22b.ov2.
  for (char c : Utf16ToUtf8(name) + "." + std::string(extension)) {
    if (c == '"') {
      escaped += "%22";
    } else if (c == '\r') {
      escaped += "%0D";
    } else if (c == '\n') {
      escaped += "%0A";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

void AppendDeviceUploadPart(std::string& body, std::u16string_view name, std::string_view extension,
                            std::string_view bytes) {
  AppendPartHead(body, name, extension);
  body += bytes;
  body += kPartClosing;
}

void FinishDeviceUploadBody(std::string& body) { body += kBodyClosing; }

int ComposeDeviceUploadBody(std::u16string_view name, const std::filesystem::path& file, AssociatedFileMask mask,
                            std::string& body) {
  body.clear();
  std::uintmax_t total = 0;
  for (std::size_t i = 0; i < kDeviceExtensions.size(); ++i) {
    // Mask 0b101 selects kDeviceExtensions[0] and kDeviceExtensions[2].
    if ((mask & (1u << i)) == 0) continue;
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(DeviceSetFile(file, kDeviceExtensions[i]), error);
    if (error) return msg::kFileSystemError;
    total += size + 1536;
  }
  // The estimate only sets capacity; a wrong estimate never changes the content that is appended.
  body.reserve(total + kBodyClosing.size());
  for (std::size_t i = 0; i < kDeviceExtensions.size(); ++i) {
    if ((mask & (1u << i)) == 0) continue;
    const std::filesystem::path part = DeviceSetFile(file, kDeviceExtensions[i]);
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(part, error);
    AppendPartHead(body, name, kDeviceExtensions[i]);
    if (error || !AppendFileBytes(body, part, size)) {
      body.clear();
      return msg::kFileSystemError;
    }
    body += kPartClosing;
  }
  FinishDeviceUploadBody(body);
  return 0;
}

}  // namespace quill
