/*
 * Runs the update notice's check. It converts the clock to the 32-bit seconds the notice stores
 * and decides whether a week has passed. It then fetches the version file with a size cap and
 * accepts it only when its leading version token sorts after ours.
 */
#include "online/update_check.h"

#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quill {
namespace {

// Unix time of 2001-01-01 00:00:00 UTC.
constexpr std::int64_t kNotifyEpoch = 978307200;

}  // namespace

// For example, 2001-01-08 00:00 UTC is 978912000 Unix seconds, which gives 604800.
std::uint32_t NotifyClockSeconds(std::chrono::system_clock::time_point now) {
  const std::int64_t unix_seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  return static_cast<std::uint32_t>(unix_seconds - kNotifyEpoch);
}

bool UpdateCheckDue(std::uint32_t now, std::uint32_t last_notify) {
  // Unsigned subtraction wraps, so a Last Notify later than now counts as due: now 100 and last
  // 200 give 4294967196. An exact week (604800) is not due yet.
  return static_cast<std::uint32_t>(now - last_notify) > kUpdateCheckInterval;
}

std::optional<std::u16string> NewerVersionText(std::string_view file_bytes, std::u16string_view own_version) {
  // Files that are empty, 256 bytes or longer, or not starting with "v" are refused.
  if (file_bytes.empty() || file_bytes.size() >= kVersionFileLimit || file_bytes.front() != 'v') return std::nullopt;
  std::u16string text = CodePageToUtf16(file_bytes);
  const std::size_t space = text.find(u' ');
  if (space == std::u16string::npos) return std::nullopt;
  // Textual on purpose: "v2.1.10.0" does not count as newer than "v2.1.5.1".
  const std::u16string_view own = own_version.substr(0, space);
  const std::u16string_view token = std::u16string_view(text).substr(0, space);
  // An equal or smaller token means no notice.
  if (!(own < token)) return std::nullopt;
  return text;
}

std::u16string UpdateNoticeText(std::u16string_view version_text) {
  return std::u16string(version_text) + std::u16string(LoadText(msg::kNewVersionClickHint));
}

std::optional<std::u16string> CheckForUpdate(HttpClient& http, std::string_view base_url,
                                             std::u16string_view own_version) {
  const std::string url = std::string(base_url) + Utf16ToUtf8(LoadText(msg::kVersionFilePath));
  // A longer body is refused whole: a cut one could pass for a version file.
  const HttpResult got = http.Get(url, kVersionFileLimit);
  // Only a completed request with status 200 is read.
  if (!got.ok() || got.status != 200) return std::nullopt;
  return NewerVersionText(got.body, own_version);
}

HttpTimeouts UpdateCheckTimeouts() { return {std::chrono::milliseconds(3000), std::chrono::seconds(5)}; }

}  // namespace quill
