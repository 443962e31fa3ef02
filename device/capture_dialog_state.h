#pragma once
// What the screen-capture dialog shows and hands over: the captures with their dates,
// the destination folder, the size in pixels or percent of the device's screen (with
// its ratio kept on request), the turn and the format, remembered in the settings file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"
#include "core/profile.h"
#include "device/capture_copy.h"
#include "device/device_listing.h"

namespace quill {

inline constexpr std::u16string_view kDumpDeviceSection = u"Dump Device";
inline constexpr ImageSize kDefaultCaptureScreen{480, 272};

// The captures of a capture listing in list order, each with its date cell.
std::vector<CaptureItem> CaptureItemsOf(const DeviceListing& listing);

class CaptureDialogState {
 public:
  struct Range {
    int low, high;
  };
  static constexpr Range kPixelRange{16, 4096};
  static constexpr Range kPercentRange{10, 1000};

  CaptureDialogState(int device_kind, std::vector<CaptureItem> captures, ImageSize native, const Profile& settings);

  const std::vector<CaptureItem>& captures() const { return captures_; }
  int device_kind() const { return kind_; }
  ImageSize native() const { return native_; }

  // The timestamp only means something on a live-screendump device; deleting all only
  // on a dump-folder device.
  bool TimestampEnabled() const;
  bool DeleteAllEnabled() const;
  bool SelectAllEnabled() const { return !captures_.empty(); }
  bool OkEnabled(int selected_count) const { return !folder().empty() && selected_count > 0; }

  // The folder field, cleaned. The remembered folder is offered only while it exists.
  std::u16string folder() const;
  const std::u16string& folder_text() const { return folder_text_; }
  void SetFolderText(std::u16string text) { folder_text_ = std::move(text); }

  // The box as shown: ticked only where it is enabled.
  bool timestamp() const { return timestamp_ && TimestampEnabled(); }
  void SetTimestamp(bool on) { timestamp_ = on; }
  int rotation() const { return rotation_; }
  void SetRotation(int index) { rotation_ = index; }
  int format() const { return format_; }
  void SetFormat(int index) { format_ = index; }

  bool specify_size() const { return specify_size_; }
  // Switching it off goes back to the screen's own size in pixels, ratio not kept.
  void SetSpecifySize(bool on);
  bool pixels() const { return pixels_; }
  void ChoosePixels();
  void ChoosePercent();
  bool keep_ratio() const { return keep_ratio_; }
  void SetKeepRatio(bool on);
  Range range() const { return pixels_ ? kPixelRange : kPercentRange; }
  // The fields' texts: digits only, at most 4.
  const std::u16string& width_text() const { return width_text_; }
  const std::u16string& height_text() const { return height_text_; }
  // Typing in a field; with the ratio kept the other field follows.
  void TypeWidth(std::u16string_view text);
  void TypeHeight(std::u16string_view text);
  // "%d x %d" in pixels.
  std::u16string ResultSizeText() const;

  // On "Aceptar": a value out of range gives its message (14535 or 14536) and which
  // field to return to.
  enum class Field { kNone, kWidth, kHeight };
  struct Refusal {
    int message_id;
    Field field;
    int low, high;
  };
  std::optional<Refusal> CheckSize() const;
  // The size the captures are scaled to; nullopt for their own size.
  std::optional<ImageSize> TargetSize() const;
  CaptureCopyRequest Request() const;
  void Save(Profile& settings) const;

 private:
  static int Value(const std::u16string& text);
  static std::u16string Digits(std::u16string_view text);
  // The other side for `value` on this side, the ratio kept.
  int FollowingValue(int value, int this_native, int other_native) const;
  int ToPixels(int percent, int native) const { return (percent * native + 50) / 100; }
  void SetValues(int width, int height);

  int kind_;
  std::vector<CaptureItem> captures_;
  ImageSize native_;
  std::u16string folder_text_;
  bool timestamp_ = false;
  bool specify_size_ = false;
  bool pixels_ = true;
  bool keep_ratio_ = false;
  std::u16string width_text_;
  std::u16string height_text_;
  int rotation_ = 0;
  int format_ = 0;
};

}  // namespace quill
