#pragma once
// Runs quillmap-cli through the shell and keeps what it printed.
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

// `line` follows the program's path; `environment` ("NAME=value ...") goes before it.
inline CliRun RunCli(const std::string& line, const std::filesystem::path& scratch, const std::string& environment = "") {
  const std::string out = (scratch / "stdout").string(), err = (scratch / "stderr").string();
  const std::string command = environment + " " + QUILL_CLI_PATH + " " + line + " >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  CliRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace quill::testing
