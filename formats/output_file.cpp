/*
 * A memory write always succeeds by appending. The replacing writer returns 0 on success and turns
 * a failed create or commit of its temporary file into a message code.
 */
#include "formats/output_file.h"

#include "core/string_ids.h"

namespace quill {

bool MemoryOutputFile::Write(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
  return true;
}

int SafeFileWriter::Create() { return file_.Create() ? 0 : msg::kSaveFailed; }

int SafeFileWriter::Commit() {
  return file_.Commit() ? 0 : msg::kWriteFailed;
}

}  // namespace quill
