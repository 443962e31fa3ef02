#pragma once
// Runs quillmap-cli as a script would and keeps what it printed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scripted_platform.h"

namespace quill::testing {

struct CliRun {
  int code;
  std::string out, err;
};

// `environment` ("NAME=value ..." or empty) goes before the tool; the output is caught
// in files of `folder`.
inline CliRun RunCli(const std::string& environment, const std::string& args, const std::filesystem::path& folder) {
  const std::string out = (folder / "stdout").string(), err = (folder / "stderr").string();
  const std::string command = environment + " " + QUILL_CLI_PATH + " " + args + " >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  CliRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace quill::testing
