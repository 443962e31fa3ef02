#include "cli/cli_verbs.h"

#include <array>

#include "cli/device_verbs.h"
#include "cli/ephemeris_verbs.h"

namespace quill {

namespace {

// One row per command; keep each group's rows together, one line each.
constexpr std::array<CliVerb, 2> kVerbs = {{
    {"device", RunDeviceVerb},
    {"ephemeris", RunEphemeris},
}};

}  // namespace

std::span<const CliVerb> CliVerbs() { return kVerbs; }

}  // namespace quill
