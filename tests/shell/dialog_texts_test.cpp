#include "shell/dialog_texts.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace quill {
namespace {

// Every control of the device dialogs, the ephemeris dialog and the "target exists" box has its text;
// a dialog built from these shows no blank button or label.
TEST(DialogTexts, DeviceDialogsAreComplete) {
  const struct {
    const char* dialog;
    std::vector<int> ids;
  } dialogs[] = {
      {"open from device", {dlg::kOpenDeviceTitle, dlg::kOpenDeviceDelete, dlg::kOpenDeviceRefresh}},
      {"captures",
       {dlg::kCapturesTitle, dlg::kCapturesTimestamp, dlg::kCapturesSelectAll, dlg::kCapturesDeleteAll,
        dlg::kCapturesRefresh, dlg::kCapturesBrowse, dlg::kCapturesSpecifySize, dlg::kCapturesWidth,
        dlg::kCapturesHeight, dlg::kCapturesPixels, dlg::kCapturesPercent, dlg::kCapturesKeepRatio,
        dlg::kCapturesResultSize, dlg::kCapturesRotate, dlg::kCapturesConvertTo}},
      {"save to device",
       {dlg::kSaveDeviceTitle, dlg::kSaveDeviceBox, dlg::kSaveDeviceBox + 1, dlg::kSaveDeviceBox + 2,
        dlg::kSaveDeviceBox + 3, dlg::kSaveDeviceBox + 4}},
      {"target exists",
       {dlg::kExistsTitle, dlg::kExistsYes, dlg::kExistsYesToAll, dlg::kExistsNo, dlg::kExistsNoToAll}},
      {"ephemeris",
       {dlg::kEphemerisTitle, dlg::kEphemerisGlobalLocate, dlg::kEphemerisSirfStar, dlg::kEphemerisSaveIn,
        dlg::kEphemerisSave, dlg::kEphemerisRetry}},
      {"shared buttons", {dlg::kOk, dlg::kCancel}},
  };
  for (const auto& d : dialogs) {
    for (int id : d.ids) EXPECT_FALSE(LoadDialogText(id).empty()) << d.dialog << " " << id;
  }
  EXPECT_TRUE(LoadDialogText(dlg::kSaveDeviceBox + 5).empty());
}

// The texts a person picks by their access keys stand as the dialogs show them.
TEST(DialogTexts, AccessKeysAndAccents) {
  const struct {
    int id;
    std::u16string_view text;
  } cases[] = {
      {dlg::kExistsTitle, u"Mismos Nombres de Archivos"},
      {dlg::kSaveDeviceBox + 2, u"o&gg"},
      {dlg::kCapturesSpecifySize, u"Especificar tama\u00F1o"},
      {dlg::kCapturesKeepRatio, u"Mantener proporci\u00F3n"},
      {dlg::kEphemerisRetry, u"Reintentar"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadDialogText(c.id), c.text) << c.id;
}

}  // namespace
}  // namespace quill
