#pragma once
// Command 1004: screen captures from the device, through dialog 6002, until the user
// copies, cancels or something fails. Kept apart from the window so it can run where
// the window's device state is not known yet (tests, a device found by probing).
#include <QString>

#include <functional>

class QWidget;

namespace quill::app {

class QtPrompter;
class StatusPanel;

struct CaptureCommandHost {
  QWidget* parent;
  QtPrompter* prompter;
  StatusPanel* status;
  QString settings_path;
  // Tells the other copies the device is away while its captures are deleted (may be empty).
  std::function<void(bool connected)> broadcast;
};

void RunCaptureCommand(const CaptureCommandHost& host);

}  // namespace quill::app
