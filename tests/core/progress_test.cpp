/*
 * Checks how Progress drives a StatusSink while reporting reads, writes, imports and exports.
 * RecordingSink turns each sink call into one string, kept in call order. ShownText builds the
 * exact text line the sink should get for a message and a percentage. The tests cover when a
 * percentage is shown, which message each load mode picks, and the busy bar with Esc polling. They
 * also cover how ShapeStatusText prefixes and trims status texts.
 */
#include "core/progress.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/string_table.h"

namespace quill {
namespace {

// Records every call as one line.
class RecordingSink : public StatusSink {
 public:
  std::vector<std::u16string> calls;
  // PumpMessages reports this only when the caller asks for the Esc test, so a plain pump returns
  // false even while it is set.
  bool esc_pressed = false;

  void ShowStatusText(std::u16string_view text) override { calls.push_back(u"text:" + std::u16string(text)); }
  // Num keeps the sign, so EndProgress shows up as "bar:-1".
  void ShowProgressBar(int percent) override { calls.push_back(u"bar:" + Num(percent)); }
  void ShowBusyBar() override { calls.push_back(u"busy"); }
  void RefreshNow() override { calls.push_back(u"refresh"); }
  bool PumpMessages(bool test_esc) override {
    calls.push_back(test_esc ? u"pump:esc" : u"pump");
    return test_esc && esc_pressed;
  }

 private:
  // std::to_string gives only ASCII digits and '-', so widening each char to char16_t is exact.
  static std::u16string Num(int n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }
};

// The message gets the percentage as its only argument and is then shaped, as Progress does before
// ShowStatusText.
std::u16string ShownText(int id, int percent) {
  return u"text:" + ShapeStatusText(FormatMessage(id, {static_cast<long long>(percent)}));
}

TEST(ShowProgress, ShowsEachNewPercentageOnce) {
  RecordingSink sink;
  Progress progress(&sink);
  progress.SetOperation(LoadMode::Open, false);
  progress.ShowProgress(200, 3);  // 1%
  progress.ShowProgress(200, 2);  // 1% again: nothing
  // A new percentage makes four calls in this order. 3 of 200 is 1.5 percent and shows as 1, so 2
  // of 200 repeats 1 and adds nothing.
  ASSERT_EQ(sink.calls.size(), 4u);
  EXPECT_EQ(sink.calls[0], u"refresh");
  EXPECT_EQ(sink.calls[1], ShownText(msg::kReadingFile, 1));
  EXPECT_EQ(sink.calls[2], u"bar:1");
  EXPECT_EQ(sink.calls[3], u"pump");  // never the Esc test: reads cannot be stopped
  EXPECT_EQ(progress.last_percent(), 1);

  sink.calls.clear();
  progress.ShowProgress(0, 0);      // total 0
  progress.SetQuiet(true);
  progress.ShowProgress(200, 100);  // the backup save shows nothing
  // Neither the zero total nor the quiet call reaches the sink, and last_percent keeps the 1 from
  // before.
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_EQ(progress.last_percent(), 1);

  progress.SetQuiet(false);
  progress.ShowProgress(10, 25);  // more than done is 100
  // Index 2 is the bar, after refresh and text.
  EXPECT_EQ(sink.calls.at(2), u"bar:100");
  sink.calls.clear();
  progress.ShowProgress(std::uint64_t(1) << 63, std::uint64_t(1) << 62);  // no overflow
  // 2^62 times 100 is beyond 2^64, so a plain done*100/total would wrap; 2^62 of 2^63 must still
  // show 50.
  EXPECT_EQ(sink.calls.at(2), u"bar:50");
}

TEST(ShowProgress, TextFollowsLoadModeAndFavourites) {
  struct Case {
    LoadMode mode;
    bool favourites;
    int id;
  } cases[] = {
      {LoadMode::Open, false, msg::kReadingFile},
      {LoadMode::Save, false, msg::kWritingFile},
      {LoadMode::Import, false, msg::kImportingFile},
      {LoadMode::Export, false, msg::kExportingFile},
      {LoadMode::Open, true, msg::kReadingFavourites},
      {LoadMode::Import, true, msg::kReadingFavourites},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    Progress progress(&sink);
    progress.SetOperation(c.mode, c.favourites);
    // 3 of 4 is 75 percent; favourites replaces the mode's message for Open and Import alike.
    progress.ShowProgress(4, 3);
    ASSERT_EQ(sink.calls.size(), 4u);
    EXPECT_EQ(sink.calls[1], ShownText(c.id, 75)) << c.id;
  }
}

TEST(Progress, BusyBarPumpAndStatus) {
  RecordingSink sink;
  Progress progress(&sink);
  bool status_reset = true;
  progress.SetStatusResetFlag(&status_reset);
  // The busy bar clears the flag given through SetStatusResetFlag, and its text comes from
  // LoadText with no percentage.
  progress.ShowBusyBar(msg::kDeletingDeviceFiles);
  EXPECT_FALSE(status_reset);  // the text must stay until the wait ends
  ASSERT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[0], u"text:" + ShapeStatusText(LoadText(msg::kDeletingDeviceFiles)));
  EXPECT_EQ(sink.calls[1], u"busy");

  sink.esc_pressed = true;
  EXPECT_FALSE(progress.PumpMessages(false));
  EXPECT_TRUE(progress.PumpMessages(true));
  progress.EndProgress();
  EXPECT_EQ(sink.calls.back(), u"bar:-1");
}

// A leading space is added unless the text already starts with one. One final '.' or U+3002 is
// dropped, but ".." and "..." stay. The result is cut to 254 code units: 252 'a', '.' and "bbb"
// cut right after the stop, which then goes. A surrogate pair that would straddle the limit is
// dropped whole.
TEST(ShapeStatusText, LeadingSpaceCutAndFinalFullStop) {
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"", u""},
      {u" Hecho.", u" Hecho."},  // space-led texts come as they are
      {u"Hecho", u" Hecho"},
      {u"Hecho.", u" Hecho"},
      {u"Espere...", u" Espere..."},
      {u"Hecho..", u" Hecho.."},
      {u"\u5B8C\u6210\u3002", u" \u5B8C\u6210"},
      {u".", u" "},
      {std::u16string(300, u'a'), u" " + std::u16string(253, u'a')},
      {std::u16string(252, u'a') + u"." + u"bbb", u" " + std::u16string(252, u'a')},  // cut, then the stop goes
      {std::u16string(252, u'a') + u"\U0001F600", u" " + std::u16string(252, u'a')},  // no half surrogate pair
  };
  for (const Case& c : cases) EXPECT_EQ(ShapeStatusText(c.in), c.out) << c.in.size();
}

}  // namespace
}  // namespace quill
