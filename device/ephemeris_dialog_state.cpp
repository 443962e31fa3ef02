/*
 * Drives the ephemeris dialog one step per Tick while busy_ is set. Open lists the drives and
 * starts at kRecognise; a recognised device goes straight to kDownload and then kInstall.
 * SaveChosen instead enters kChosen, which copies the folder field and chosen chip into folder_
 * and target_chip_ before downloading. Stop and a cancelled download clear busy_ but keep step_,
 * so Retry resumes the step that failed.
 */
#include "device/ephemeris_dialog_state.h"

#include "core/settings_path.h"
#include "core/string_table.h"

namespace quill {

EphemerisDialogState::EphemerisDialogState(Services services) : services_(std::move(services)) {}

void EphemerisDialogState::Open() {
  FillDrives();
  busy_ = true;
  step_ = Step::kRecognise;
}

void EphemerisDialogState::FillDrives() {
  drives_ = services_.drives ? services_.drives() : std::vector<Drive>{};
  if (drives_.empty()) {
    selected_drive_ = -1;
    return;
  }
  // A non-empty list always selects the first drive, replacing the folder field with that drive's
  // ephemeris folder.
  ChooseDrive(0);
}

void EphemerisDialogState::ChooseDrive(int index) {
  // Out-of-range indices, including -1, leave the selection and the folder field as they were.
  if (index < 0 || index >= static_cast<int>(drives_.size())) return;
  selected_drive_ = index;
  folder_text_ = TextFromPath(EphemerisFolderOf(drives_[index].path));
}

void EphemerisDialogState::Tick() {
  if (!busy_) return;
  switch (step_) {
    case Step::kRecognise:
      Recognise();
      break;
    case Step::kChosen:
      folder_ = PathFromText(folder_text_);
      target_chip_ = chip_;
      step_ = Step::kDownload;
      break;
    case Step::kDownload:
      Download();
      break;
    case Step::kInstall:
      Install();
      break;
  }
}

void EphemerisDialogState::Recognise() {
  ShowStatus(std::u16string(LoadText(msg::kRecognisingChip)));
  const auto device = FindEphemerisDevice(drives_);
  if (!device) return Stop(msg::kChipUnknown);
  // Recognition sets both the shown chip and the working chip, and the folder field follows the
  // found folder.
  chip_ = target_chip_ = device->chip;
  selected_drive_ = static_cast<int>(device->drive_index);
  folder_ = device->folder;
  folder_text_ = TextFromPath(folder_);
  step_ = Step::kDownload;
}

void EphemerisDialogState::Download() {
  ShowStatus(std::u16string(LoadText(msg::kConnectingMaker)));
  cabinet_.clear();
  EphemerisDownload download;
  if (services_.http)
    download = DownloadEphemeris(*services_.http, services_.base_url, target_chip_);
  else
    download.message_id = msg::kMakerConnectFailed;
  // Cancellation sets neither stopped_ nor a message, so Retry does nothing afterwards.
  if (download.cancelled) {
    busy_ = false;
    cancelled_ = true;
    return;
  }
  if (download.message_id != 0) return Stop(download.message_id);
  cabinet_ = std::move(download.cabinet);
  ShowStatus(FormatMessage(msg::kDownloadingEphemeris, {static_cast<long long>(cabinet_.size())}));
  step_ = Step::kInstall;
}

void EphemerisDialogState::Install() {
  ShowStatus(std::u16string(LoadText(msg::kUpdatingEphemerisFile)));
  if (const int message = InstallEphemeris(cabinet_, folder_, target_chip_); message != 0) return Stop(message);
  ShowStatus(std::u16string(LoadText(msg::kEphemerisUpdated)));
  busy_ = false;
  finished_ = true;
}

void EphemerisDialogState::Stop(int message_id) {
  ShowStatus(std::u16string(LoadText(message_id)));
  busy_ = false;
  stopped_ = true;
}

void EphemerisDialogState::ShowStatus(std::u16string text) {
  status_text_ = std::move(text);
  if (services_.status_changed) services_.status_changed(status_text_);
}

void EphemerisDialogState::Retry() {
  // Retry only restarts a stopped, idle machine; it does not touch step_.
  if (!stopped_ || busy_) return;
  stopped_ = false;
  busy_ = true;
}

void EphemerisDialogState::SaveChosen() {
  if (busy_) return;
  stopped_ = false;
  finished_ = false;
  busy_ = true;
  step_ = Step::kChosen;
}

void EphemerisDialogState::DrivesChanged() {
  const std::u16string folder = folder_text_;
  FillDrives();
  if (drives_.empty()) folder_text_ = folder;
  // A stopped machine restarts at once on new media, at the step that failed.
  if (stopped_) Retry();
}

}  // namespace quill
