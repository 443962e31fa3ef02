#pragma once
// The commands of quillmap-cli. Each takes the arguments after its name and returns
// the exit code: 0 done, 1 failed (the message is on standard error), 2 misuse.
#include <string>
#include <vector>

namespace quill::cli {

using Args = std::vector<std::string>;

int RunDump(const Args& args);
int RunInfo(const Args& args);
int RunConvert(const Args& args);

// Prints the usage text on standard error and returns 2.
int Usage();

}  // namespace quill::cli
