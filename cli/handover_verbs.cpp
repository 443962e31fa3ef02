/*
 * Runs three commands that hand their work to device or shell code. FavouritesVerb reads a device
 * folder's map settings into a session and saves the result, TranslateNamesVerb renames a folder's
 * files in one direction, and SendRowsVerb sends a file's chosen rows to the route editor over the
 * instance bus. Each returns 0 only when that code reports success.
 */
#include "cli/handover_verbs.h"

#include <cstdio>

#include "core/string_table.h"
#include "device/favourite_folder.h"
#include "device/name_translation_folder.h"
#include "net/unix_instance_bus.h"
#include "shell/bus_inbox.h"
#include "shell/handover_sender.h"

namespace quill {

int FavouritesVerb(const Options& o) {
  if (o.args.size() != 2) return Usage("favourites needs FOLDER and OUT");
  Session session(o);
  const auto file = FindMapSettings(o.args[0]);
  // A folder without map settings is reported as an open failure naming the path where they were
  // looked for.
  if (!file) {
    const std::u16string path = MapSettingsPathText(Utf8ToUtf16(o.args[0]));
    std::fprintf(stderr, "%s\n", Utf8(FormatMessage(msg::kOpenFailed, {std::u16string_view(path)})).c_str());
    return 1;
  }
  if (!OpenFavourites(session.files, session.state, *file, o.include_home)) return 1;
  return session.SaveAs(o.args[1], o) ? 0 : 1;
}

int TranslateNamesVerb(const Options& o) {
  // Exactly one direction must be chosen; equal flags mean both or neither were given.
  if (o.args.size() != 1 || o.to_device_names == o.to_readable_names)
    return Usage("translate-names needs --to-device or --to-files, and FOLDER");
  const NameDirection direction = o.to_device_names ? NameDirection::kToEscapedNames : NameDirection::kToReadableNames;
  const NameTranslationResult result = TranslateFolderNames(o.args[0], direction, NullStatusSink());
  const std::string message = Utf8(FormatMessage(result.message_id, {std::u16string_view(result.message_arg)}));
  // Only the count message means success; it goes to standard output, and any other message goes
  // to standard error.
  const bool done = result.message_id == msg::kTranslatedCount;
  std::fprintf(done ? stdout : stderr, "%s\n", message.c_str());
  return done ? 0 : 1;
}

int SendRowsVerb(const Options& o) {
  if (o.args.size() != 1) return Usage("send-rows needs FILE");
  Session session(o);
  if (!session.Open(o.args[0])) return 1;
  std::vector<int> rows;
  if (o.rows) {
    auto chosen = ParseRowList(*o.rows, session.doc.table.RowCount());
    if (!chosen) return Usage("--rows names rows the file does not have");
    rows = std::move(*chosen);
  } else {
    for (int r = 0; r < session.doc.table.RowCount(); ++r) rows.push_back(r);
  }
  BusOpenError error = BusOpenError::kNone;
  auto bus = UnixInstanceBus::Open(DefaultInstanceBusFolder(), UnixInstanceBusOptions{}, &error);
  // If the bus cannot be opened, the route editor is reported as busy.
  int message_id = msg::kRouteEditorBusy;
  if (bus) {
    BusInbox inbox(*bus, session.doc.busy);
    HandoverSender sender(*bus, BusPump(*bus, inbox));
    // The inbox shares the document's busy counter, and the sender is attached to it before any
    // row is sent.
    sender.Attach(inbox);
    message_id = SendRowsToRouteEditor(sender, session.doc, rows);
  }
  if (message_id == 0) return 0;
  std::fprintf(stderr, "%s\n", Utf8(FormatMessage(message_id, {})).c_str());
  return 1;
}

}  // namespace quill
