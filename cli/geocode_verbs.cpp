/*
 * Runs the editor's geocoding over an opened file, and the update check, both with settings read
 * only from --settings. GeocodeVerb opens the input, sets the selection from --rows, runs
 * RunGeocode with a Curl client and the session's prompter, then saves the output whether or not
 * the run stopped. UpdateCheckVerb prints a notice only when a check is due and a newer version is
 * reported.
 */
#include "cli/geocode_verbs.h"

#include <chrono>
#include <cstdio>

#include "core/endpoints.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "net/curl_http_client.h"
#include "online/geocode_run.h"
#include "online/update_check.h"
#include "online/update_version.h"

namespace quill {
namespace {

// Without --settings the built-in defaults apply, never the user's own file.
Profile SettingsOf(const Options& o) {
  Profile profile;
  if (!o.settings.empty()) profile.Load(o.settings);
  return profile;
}

bool SelectRows(Document& doc, const Options& o) {
  // The selection is cleared first, so without --rows no row is selected.
  doc.table.SelectAll(false);
  if (!o.rows) return true;
  auto rows = ParseRowList(*o.rows, doc.table.RowCount());
  if (!rows) return false;
  for (int row : *rows) doc.table.SetSelected(row, true);
  return true;
}

}  // namespace

int GeocodeVerb(const Options& o) {
  // Equal flags mean both or neither were given; exactly one is required.
  if (o.geocode_coordinates == o.geocode_addresses) return Usage("geocode takes one of --coordinates and --addresses");
  if (o.args.size() != 2) return Usage("geocode takes an input and an output file");
  Session s(o);
  if (!s.Open(o.args[0])) return 1;
  if (!SelectRows(s.doc, o)) return Usage("--rows names a row the file does not have");
  const GeocodeCommand command = o.geocode_coordinates ? GeocodeCommand::kCoordinates : GeocodeCommand::kAddresses;
  CurlHttpClient http({}, GeocodeTimeouts());
  const GeocodeRunResult result =
      RunGeocode(s.doc, command, ResolveGeocoder(SettingsOf(o)), {&http, nullptr, &s.prompter, {}});
  // Rows handled before a stop keep their answers, so the output is written either way.
  const bool saved = s.SaveAs(o.args[1], o);
  // Exit 0 needs both a saved output and a run that ended with message 0.
  Finish(saved && result.message == 0 ? 0 : 1);
}

int UpdateCheckVerb(const Options& o) {
  if (!o.args.empty()) return Usage("update-check takes no file");
  Profile settings = SettingsOf(o);
  const std::uint32_t now = NotifyClockSeconds(std::chrono::system_clock::now());
  // Every early return here gives 0: a check not yet due, no endpoint or no newer version is not a
  // failure.
  if (!UpdateCheckDue(now, ReadLastNotify(settings))) return 0;
  const auto base = ResolveEndpoint(Endpoint::Update, settings);
  if (!base) return 0;
  CurlHttpClient http({}, UpdateCheckTimeouts());
  const auto text = CheckForUpdate(http, *base, ProductVersionText());
  if (!text) return 0;
  std::printf("%s\n%s\n", Utf8(LoadText(msg::kNewVersionTitle)).c_str(), Utf8(UpdateNoticeText(*text)).c_str());
  // The time of this notice is written back only when a settings file was named.
  if (!o.settings.empty()) EditProfileFile(o.settings, [now](Profile& p) { WriteLastNotify(p, now); });
  return 0;
}

}  // namespace quill
