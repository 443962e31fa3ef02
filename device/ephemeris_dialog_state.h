#pragma once
// The QuickGPSfix dialog's machine. The dialog's timer calls Tick; each tick runs one
// step: recognise the device, take the user's choice, download, install. A failed
// step stops the machine with its message until Retry.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/http_client.h"
#include "device/ephemeris_update.h"
#include "shell/drive_list.h"

namespace quill {

class EphemerisDialogState {
 public:
  enum class Step { kRecognise, kChosen, kDownload, kInstall };

  struct Services {
    HttpClient* http = nullptr;
    std::optional<std::string> base_url;  // the download service; nullopt when off
    std::function<std::vector<Drive>()> drives;
    // Told at once of each new status text, so it shows while a step blocks.
    std::function<void(std::u16string_view)> status_changed;
  };

  explicit EphemerisDialogState(Services services);

  // The dialog opens: the drives are listed and recognition starts.
  void Open();
  void Tick();
  // "Reintentar": the failed step runs again.
  void Retry();
  // "Guardar": the folder field and the chosen chip.
  void SaveChosen();
  void ChooseChip(EphemerisChip chip) { chip_ = chip; }
  // A new drive in the list puts its ephemeris folder into the folder field.
  void ChooseDrive(int index);
  void SetFolderText(std::u16string text) { folder_text_ = std::move(text); }
  // Media came or went: the list is read again, and a stopped machine retries.
  void DrivesChanged();

  // Running: the timer ticks and the controls are off.
  bool busy() const { return busy_; }
  bool stopped() const { return stopped_; }
  // The update went through; "Cancelar" becomes "Cerrar".
  bool finished() const { return finished_; }
  // Esc during the download ends the dialog.
  bool cancelled() const { return cancelled_; }
  Step step() const { return step_; }
  const std::u16string& status_text() const { return status_text_; }
  EphemerisChip chip() const { return chip_; }
  const std::vector<Drive>& drives() const { return drives_; }
  int selected_drive() const { return selected_drive_; }
  const std::u16string& folder_text() const { return folder_text_; }
  // The chip buttons and "Reintentar": off while running and after success.
  bool ControlsEnabled() const { return !busy_ && !finished_; }
  // "Guardar en", the drive list, the folder field and "Guardar".
  bool ChoiceEnabled() const { return ControlsEnabled() && !drives_.empty(); }

 private:
  void FillDrives();
  void Recognise();
  void Download();
  void Install();
  void Stop(int message_id);
  void ShowStatus(std::u16string text);

  Services services_;
  Step step_ = Step::kRecognise;
  bool busy_ = false;
  bool stopped_ = false;
  bool finished_ = false;
  bool cancelled_ = false;
  std::u16string status_text_;
  EphemerisChip chip_ = EphemerisChip::kGlobalLocate;
  std::vector<Drive> drives_;
  int selected_drive_ = -1;
  std::u16string folder_text_;
  // what the machine works on once the folder and chip are settled
  std::filesystem::path folder_;
  EphemerisChip target_chip_ = EphemerisChip::kGlobalLocate;
  std::string cabinet_;
};

}  // namespace quill
