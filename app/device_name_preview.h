#pragma once
// The device-name line of the open and save dialogs: what the typed or chosen name
// becomes on a drive-mounted device.
class QFileDialog;

namespace quill::app {

// Adds the line under the file-type row of a (non-native) file dialog.
void AddDeviceNamePreview(QFileDialog& dialog);

}  // namespace quill::app
