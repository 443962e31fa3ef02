#pragma once
// The update notice's check: at most once a week, the version file of the update
// server is read and, when it names a newer version than ours, its text becomes the
// notice. Any failure ends the check without a word. The check writes nothing: the
// caller stores the time in Last Notify when it shows the notice.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/http_client.h"

namespace quill {

// A week, in seconds.
inline constexpr std::uint32_t kUpdateCheckInterval = 604800;
// The version file is one line shorter than this.
inline constexpr std::size_t kVersionFileLimit = 256;

// The seconds Last Notify counts: the time 400 years back as seconds since 1601,
// which is the seconds since 2001-01-01 (the calendar repeats every 400 years).
std::uint32_t NotifyClockSeconds(std::chrono::system_clock::time_point now);

// Whether a week has passed since the last notice (counted as 32-bit seconds, so a
// Last Notify from a clock set wrong never blocks the check for good).
bool UpdateCheckDue(std::uint32_t now, std::uint32_t last_notify);

// The version file's text when it names a newer version than `own_version`: it must
// begin with "v" and have a space after its version token; the token is compared
// with the start of our text, character by character, with case.
std::optional<std::u16string> NewerVersionText(std::string_view file_bytes, std::u16string_view own_version);

// The notice's text: the version file's text and the hint that a click opens the
// download page.
std::u16string UpdateNoticeText(std::u16string_view version_text);

// Asks `base_url` for the version file; nullopt unless a newer version is named.
std::optional<std::u16string> CheckForUpdate(HttpClient& http, std::string_view base_url,
                                             std::u16string_view own_version);

// Short time-outs: neither start-up nor exit waits for the update server.
HttpTimeouts UpdateCheckTimeouts();

}  // namespace quill
