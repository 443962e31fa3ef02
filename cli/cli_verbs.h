#pragma once
// Commands kept in files of their own: each group adds its rows to CliVerbs() in
// cli/cli_verbs.cpp and its help texts to cli/cli_usage.cpp.
#include <span>
#include <string_view>

#include "cli/cli_session.h"

namespace quill {

struct CliVerb {
  std::string_view name;
  int (*run)(const Options& options);
};

std::span<const CliVerb> CliVerbs();

}  // namespace quill
