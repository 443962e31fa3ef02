#pragma once
// Runs a shell command line for tests of the command-line tool: its exit status and
// standard output (standard error is redirected by the command line itself).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace quill::test {

struct ShellRun {
  int code = -1;
  std::string out;
};

inline ShellRun RunShell(const std::string& command) {
  ShellRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace quill::test
