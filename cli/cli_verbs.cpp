#include "cli/cli_verbs.h"

#include <array>

namespace quill {

namespace {

// One row per command; keep each group's rows together, one line each.
constexpr std::array<CliVerb, 0> kVerbs = {{
}};

}  // namespace

std::span<const CliVerb> CliVerbs() { return kVerbs; }

}  // namespace quill
