#pragma once
// quillmap-cli device SUBCOMMAND: the window's device commands without the window, on
// the same device/ code. Sub-commands are rows of the table in device_verbs.cpp; one
// kept in another file declares its function in that file's header.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "cli/cli_session.h"
#include "device/device_link.h"
#include "net/curl_http_client.h"

namespace quill {

// The row of `device` in the command table.
int RunDeviceVerb(const Options& o);

// A device sub-command: `args` are the words after its name.
struct DeviceSubcommand {
  std::string_view name;
  int (*run)(const Options& o, std::span<const std::string> args);
};

// The link to the device the settings name, with the device's time-outs.
struct CliDevice {
  CurlHttpClient http{{}, DeviceHttpTimeouts()};
  DeviceLink link;
  explicit CliDevice(std::string base) : link(http, std::move(base)) {}
};
// Null after printing why there is none (the device endpoint is off).
std::unique_ptr<CliDevice> OpenCliDevice(const Options& o);

// Prints message `code` on standard error unless it is 0; gives the exit status.
int DeviceExitStatus(int code);

}  // namespace quill
