#pragma once
// Opening a POI file from the device and saving the document to it, step by step as
// the window runs them; the window supplies the dialogs, the worker with its busy bar
// and the message to the other running copies.
//   DeviceFileCommands commands(doc, state, files, prompter, status, link, scratch, host);
//   commands.OpenFromDevice();   the listing, dialog, then open, delete or refresh
//   commands.SaveToDevice();     checks, the save dialog, questions, then one upload
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/document.h"
#include "core/platform.h"
#include "device/device_link.h"
#include "device/device_scratch.h"
#include "formats/file_dispatch.h"
#include "formats/open_file_state.h"

namespace quill {

struct OpenDeviceChoice {
  enum class Action { kOpen, kDelete, kRefresh, kCancel };
  Action action = Action::kCancel;
  std::u16string name;  // the chosen set
};

class DeviceCommandHost {
 public:
  virtual ~DeviceCommandHost() = default;
  // The open dialog over `listing`; the link fetches the sets' pictures.
  virtual OpenDeviceChoice ChooseDeviceFile(const DeviceListing& listing, DeviceLink& link) = 0;
  // The save dialog for the document's file; nullopt when cancelled.
  virtual std::optional<AssociatedFileMask> ChooseFilesToSave(const std::filesystem::path& document) = 0;
  // Runs `job` off the window's thread with `status_id` and the busy bar shown, keeping the
  // window painted until it ends; gives the job's result.
  virtual int RunTransfer(int status_id, const std::function<int()>& job) = 0;
  // Tells the other running copies: 0 before files on the device change, 1 after.
  virtual void BroadcastDeviceState(bool connected) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // The set's picture for a document that came from the device; the host owns the file then.
  virtual void ShowDeviceDocumentIcon(const std::filesystem::path& bitmap) = 0;
};

// The largest favourites file the device can show in full.
inline constexpr int kDeviceFavouritesLimit = 96;

class DeviceFileCommands {
 public:
  DeviceFileCommands(Document& doc, OpenFileState& state, FileDispatch& files, Prompter& prompter, StatusSink& status,
                     DeviceLink& link, DeviceScratch& scratch, DeviceCommandHost& host);

  void OpenFromDevice();
  void SaveToDevice();

 private:
  // 0 or the failure's message; the document replaced by the device's set on success.
  int OpenDeviceSet(const std::u16string& name);
  int DeleteDeviceSet(const std::u16string& name, const DeviceListing& listing);
  // The file to upload and the files of its set, or nullopt when the save stops here.
  struct Upload {
    std::filesystem::path file;
    bool temporary = false;
    AssociatedFileMask mask = 1;
  };
  bool SelectRowsWithoutCoordinates();
  std::optional<Upload> ChooseUpload();
  bool ConfirmFavouritesSize();
  bool ConfirmReplacing(AssociatedFileMask mask, int& code);
  // Writes what the upload sends; false when that failed (the failure has been shown).
  bool WriteUploadFile(Upload& upload);
  void Report(int code);

  Document& doc_;
  OpenFileState& state_;
  FileDispatch& files_;
  Prompter& prompter_;
  StatusSink& status_;
  DeviceLink& link_;
  DeviceScratch& scratch_;
  DeviceCommandHost& host_;
};

}  // namespace quill
