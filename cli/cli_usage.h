#pragma once
// The help of quillmap-cli: one text per command, shown by --help and COMMAND --help
// and turned into the man page, so the three never disagree.
#include <string>
#include <string_view>

namespace quill::cli {

// The overview of every command and option.
std::string OverviewUsage();
// One command's usage; empty for an unknown command.
std::string CommandUsage(std::string_view command);
// The man page (roff) made from the same texts.
std::string ManPage(std::string_view version);

}  // namespace quill::cli
