#include "cli/cli_verbs.h"

#include <array>

#include "cli/geocode_verbs.h"

namespace quill {

namespace {

// One row per command; keep each group's rows together, one line each.
constexpr std::array<CliVerb, 2> kVerbs = {{
    {"geocode", GeocodeVerb},
    {"update-check", UpdateCheckVerb},
}};

}  // namespace

std::span<const CliVerb> CliVerbs() { return kVerbs; }

}  // namespace quill
