/*
 * Keeps the capture dialog's fields as texts and flags, loaded from the "Dump Device" settings
 * section in the constructor and written back by Save. The width and height are held as digit
 * strings of at most four characters and read back by Value. The pixel/percent choice and the kept
 * ratio convert between them using the native size, which the constructor keeps at 1×1 or more so
 * the divisions are defined. TargetSize and Request turn the fields into a CaptureCopyRequest,
 * where a size equal to the native one means no scaling.
 */
#include "device/capture_dialog_state.h"

#include <algorithm>
#include <filesystem>

#include "core/settings_path.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "device/device_url.h"

namespace quill {

namespace {

// Four digits are enough for the largest pixel value, 4096, and the largest percent, 1000.
constexpr std::size_t kSizeFieldChars = 4;

int Clamp(int value, CaptureDialogState::Range range) { return std::clamp(value, range.low, range.high); }

}  // namespace

std::vector<CaptureItem> CaptureItemsOf(const DeviceListing& listing) {
  std::vector<CaptureItem> items;
  // Each capture keeps its name as listed; only the date cell is passed through CleanedText.
  for (const DeviceFileEntry& entry : listing.list(kDeviceCaptureList)) {
    items.push_back({entry.name, CleanedText(ReadDeviceRowCells(listing, entry).date)});
  }
  return items;
}

CaptureDialogState::CaptureDialogState(int device_kind, std::vector<CaptureItem> captures, ImageSize native,
                                       const Profile& settings)
    : kind_(device_kind), captures_(std::move(captures)), native_(native) {
  // A zero or negative side would break the percent and ratio divisions below, so any unusable
  // measurement falls back to the default screen.
  if (native_.width < 1 || native_.height < 1) native_ = kDefaultCaptureScreen;
  const auto flag = [&](std::u16string_view key, int fallback) {
    return settings.GetInt(kDumpDeviceSection, key, fallback) != 0;
  };
  folder_text_ = CleanedText(settings.GetString(kDumpDeviceSection, u"Dest Folder", u"", 260));
  std::error_code error;
  // A remembered folder that no longer exists, or cannot be checked, is dropped. The field is then
  // empty and OK stays disabled until a folder is chosen.
  if (!std::filesystem::is_directory(PathFromText(folder_text_), error)) folder_text_.clear();
  // kept as it was on a device that has no use for it
  timestamp_ = flag(u"Append Timestamp", 0);
  // Out-of-range stored indexes are pulled into the lists' ranges rather than rejected.
  rotation_ = std::clamp(settings.GetInt(kDumpDeviceSection, u"Rotate Image", 0), 0, 3);
  format_ = std::clamp(settings.GetInt(kDumpDeviceSection, u"Image Format", 0), 0, kCaptureFormatCount - 1);
  // With size not specified, the stored width, height and units are ignored; the fields show the
  // native size in pixels.
  if (!flag(u"Specify Size", 0)) {
    SetSpecifySize(false);
    return;
  }
  specify_size_ = true;
  pixels_ = flag(u"Image Pixel", 1);
  // The default width is the native width in pixels, or 100 in percent. It is then clamped to the
  // active range, so a stored 5000 pixels becomes 4096.
  const int width = Clamp(settings.GetInt(kDumpDeviceSection, u"Image Width", pixels_ ? native_.width : 100), range());
  keep_ratio_ = flag(u"Keep Ratio", 0);
  // With the ratio kept, the stored height is ignored and derived from the width, so the two agree
  // after loading.
  const int height = keep_ratio_ ? FollowingValue(width, native_.width, native_.height)
                                 : Clamp(settings.GetInt(kDumpDeviceSection, u"Image Height",
                                                         pixels_ ? native_.height : 100),
                                         range());
  SetValues(width, height);
}

bool CaptureDialogState::TimestampEnabled() const { return kind_ == kDeviceKindScreendump; }
bool CaptureDialogState::DeleteAllEnabled() const { return kind_ == kDeviceKindDumps && !captures_.empty(); }

std::u16string CaptureDialogState::folder() const { return CleanedText(folder_text_); }

// Digits has already limited the text to at most four decimal digits, so the result is 0 to 9999,
// and an empty text gives 0.
int CaptureDialogState::Value(const std::u16string& text) {
  int value = 0;
  for (char16_t c : text) value = value * 10 + (c - u'0');
  return value;
}

std::u16string CaptureDialogState::Digits(std::u16string_view text) {
  std::u16string digits;
  for (char16_t c : text)
    if (c >= u'0' && c <= u'9' && digits.size() < kSizeFieldChars) digits += c;
  return digits;
}

// In percent both sides share one value. In pixels the other side is scaled by
// other_native/this_native and rounded half up through the extra factor of ten: on 480×272, width
// 240 gives (240*272*10/480+5)/10 = (1360+5)/10 = 136.
int CaptureDialogState::FollowingValue(int value, int this_native, int other_native) const {
  if (!pixels_) return value;
  return (value * other_native * 10 / this_native + 5) / 10;
}

void CaptureDialogState::SetValues(int width, int height) {
  width_text_ = Digits(IntToU16(width));
  height_text_ = Digits(IntToU16(height));
}

void CaptureDialogState::SetSpecifySize(bool on) {
  specify_size_ = on;
  // Switching it on keeps whatever the fields held.
  if (on) return;
  pixels_ = true;
  keep_ratio_ = false;
  SetValues(native_.width, native_.height);
}

void CaptureDialogState::ChoosePixels() {
  if (pixels_) return;
  const int width = ToPixels(Value(width_text_), native_.width);
  // With the ratio kept, the height in percent equals the width, so both are converted from the
  // width text: on 480×272, 50% gives 240 × 136.
  const int height = ToPixels(keep_ratio_ ? Value(width_text_) : Value(height_text_), native_.height);
  pixels_ = true;
  SetValues(width, height);
}

void CaptureDialogState::ChoosePercent() {
  if (!pixels_) return;
  // Rounds to the nearest percent: 240 of 480 gives (240*1000/480+5)/10 = 505/10 = 50. With the
  // ratio kept, the height percent copies the width's.
  const int width = (Value(width_text_) * 1000 / native_.width + 5) / 10;
  const int height = keep_ratio_ ? width : (Value(height_text_) * 1000 / native_.height + 5) / 10;
  pixels_ = false;
  SetValues(width, height);
}

void CaptureDialogState::SetKeepRatio(bool on) {
  keep_ratio_ = on;
  // Turning the ratio off leaves the fields as they are. Turning it on lets the width win when
  // both fields hold text; the height drives only when the width is empty.
  if (!on) return;
  if (!width_text_.empty()) {
    height_text_ = Digits(IntToU16(FollowingValue(Value(width_text_), native_.width, native_.height)));
  } else if (!height_text_.empty()) {
    width_text_ = Digits(IntToU16(FollowingValue(Value(height_text_), native_.height, native_.width)));
  }
}

void CaptureDialogState::TypeWidth(std::u16string_view text) {
  width_text_ = Digits(text);
  // An emptied field leaves the other one untouched rather than setting it from 0.
  if (keep_ratio_ && !width_text_.empty())
    height_text_ = Digits(IntToU16(FollowingValue(Value(width_text_), native_.width, native_.height)));
}

void CaptureDialogState::TypeHeight(std::u16string_view text) {
  height_text_ = Digits(text);
  if (keep_ratio_ && !height_text_.empty())
    width_text_ = Digits(IntToU16(FollowingValue(Value(height_text_), native_.height, native_.width)));
}

std::u16string CaptureDialogState::ResultSizeText() const {
  int width = Value(width_text_), height = Value(height_text_);
  // Percent values are converted so the label always shows the pixels that will be written.
  if (!pixels_) {
    width = ToPixels(width, native_.width);
    height = ToPixels(height, native_.height);
  }
  return FormatMessage(msg::kCaptureSize, {width, height});
}

// The width is checked before the height, so only the first bad field is reported. An empty field
// counts as out of range even though Value reads it as 0.
std::optional<CaptureDialogState::Refusal> CaptureDialogState::CheckSize() const {
  const Range r = range();
  const int message = pixels_ ? msg::kBadPixels : msg::kBadPercent;
  const auto outside = [&](const std::u16string& text) {
    const int v = Value(text);
    return text.empty() || v < r.low || v > r.high;
  };
  if (outside(width_text_)) return Refusal{message, Field::kWidth, r.low, r.high};
  if (outside(height_text_)) return Refusal{message, Field::kHeight, r.low, r.high};
  return std::nullopt;
}

std::optional<ImageSize> CaptureDialogState::TargetSize() const {
  if (!specify_size_) return std::nullopt;
  ImageSize size{Value(width_text_), Value(height_text_)};
  if (!pixels_) size = {ToPixels(size.width, native_.width), ToPixels(size.height, native_.height)};
  // Returning nullopt for the native size lets CaptureNeedsConversion keep a capture byte for byte
  // when nothing else changes; sides under 1 also mean no scaling.
  if (size == native_ || size.width < 1 || size.height < 1) return std::nullopt;
  return size;
}

CaptureCopyRequest CaptureDialogState::Request() const {
  // The timestamp goes through timestamp(), so it is false on any device kind that does not enable
  // it.
  return {PathFromText(folder()), timestamp(), {TargetSize(), rotation_, format_}};
}

// The size fields are stored as raw texts. timestamp_ is stored unmasked, so the choice survives a
// session on another device kind.
void CaptureDialogState::Save(Profile& settings) const {
  const std::u16string_view s = kDumpDeviceSection;
  settings.WriteString(s, u"Dest Folder", folder());
  settings.WriteString(s, u"Image Width", width_text_);
  settings.WriteString(s, u"Image Height", height_text_);
  settings.WriteInt(s, u"Append Timestamp", timestamp_ ? 1 : 0);
  settings.WriteInt(s, u"Specify Size", specify_size_ ? 1 : 0);
  settings.WriteInt(s, u"Image Pixel", pixels_ ? 1 : 0);
  settings.WriteInt(s, u"Keep Ratio", keep_ratio_ ? 1 : 0);
  settings.WriteInt(s, u"Rotate Image", rotation_);
  settings.WriteInt(s, u"Image Format", format_);
}

}  // namespace quill
