// quillmap-cli ephemeris: the QuickGPSfix update of a drive-mounted device, through
// the same step machine as the window's dialog.
#include "cli/ephemeris_verbs.h"

#include <cstdio>

#include "core/endpoints.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "core/string_table.h"
#include "device/ephemeris_dialog_state.h"
#include "net/curl_http_client.h"

namespace quill {

namespace {

int Fail(std::u16string_view text) {
  std::fprintf(stderr, "%s\n", Utf8(text).c_str());
  return 1;
}

}  // namespace

int RunEphemeris(const Options& o) {
  std::optional<EphemerisChip> chip;
  // --chip is checked before anything else, so a bad chip name is a usage error even when file
  // names are also given.
  if (o.ephemeris_chip) {
    chip = ChipFromName(*o.ephemeris_chip);
    if (!chip) return Usage("--chip takes globallocate or sirf");
  }
  if (!o.args.empty()) return Usage("ephemeris takes no file names");
  std::filesystem::path folder;
  if (o.ephemeris_folder) {
    folder = *o.ephemeris_folder;
    // With --folder and no --chip, the chip is the one found in the folder, or GlobalLocate when
    // none is found.
    if (!chip) chip = ChipInFolder(folder).value_or(EphemerisChip::kGlobalLocate);
  } else {
    const auto device = FindEphemerisDevice(MachineDrives());
    if (!device) return Fail(LoadText(msg::kChipUnknown));
    folder = device->folder;
    if (!chip) chip = device->chip;
  }

  Profile settings;
  // A named settings file that cannot be read stops the run instead of falling back to defaults.
  if (!o.settings.empty() && !settings.Load(o.settings)) return Fail(u"cannot read the settings file");
  CurlHttpClient http({}, {std::chrono::milliseconds(10000), std::chrono::seconds(20)});
  EphemerisDialogState state({&http, ResolveEndpoint(Endpoint::Ephemeris, settings), {}, {}});
  state.SetFolderText(TextFromPath(folder));
  state.ChooseChip(*chip);
  state.SaveChosen();
  while (state.busy()) state.Tick();
  if (!state.finished()) return Fail(state.status_text());
  std::printf("%s\t%s\n", Utf8(state.status_text()).c_str(), folder.string().c_str());
  return 0;
}

}  // namespace quill
