#include "cli/cli_verbs.h"

#include <array>

#include "cli/handover_verbs.h"

namespace quill {

namespace {

// One row per command; keep each group's rows together, one line each.
constexpr std::array<CliVerb, 3> kVerbs = {{
    {"favourites", FavouritesVerb},
    {"translate-names", TranslateNamesVerb},
    {"send-rows", SendRowsVerb},
}};

}  // namespace

std::span<const CliVerb> CliVerbs() { return kVerbs; }

}  // namespace quill
