#include "cli/cli_verbs.h"

#include <array>

#include "cli/map_verbs.h"

namespace quill {

namespace {

// One row per command; keep each group's rows together, one line each.
constexpr std::array<CliVerb, 2> kVerbs = {{
    {"map-page", MapPageVerb},
    {"map-messages", MapMessagesVerb},
}};

}  // namespace

std::span<const CliVerb> CliVerbs() { return kVerbs; }

}  // namespace quill
