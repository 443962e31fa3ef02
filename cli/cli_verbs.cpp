#include "cli/cli_verbs.h"
#include "cli/map_verbs.h"
#include "cli/geocode_verbs.h"
#include "cli/handover_verbs.h"

namespace quill {

namespace {

// One row per command; keep each group's rows together, one line each.
constexpr CliVerb kVerbs[] = {
    {"map-page", MapPageVerb},
    {"map-messages", MapMessagesVerb},
    {"geocode", GeocodeVerb},
    {"update-check", UpdateCheckVerb},
    {"favourites", FavouritesVerb},
    {"translate-names", TranslateNamesVerb},
    {"send-rows", SendRowsVerb},
};

}  // namespace

std::span<const CliVerb> CliVerbs() { return kVerbs; }

}  // namespace quill
