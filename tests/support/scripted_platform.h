#pragma once
// Scripted stand-ins for the message boxes, the file dialogs and the status bar, and
// small helpers for files in a scratch folder.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/text.h"
#include "formats/file_dispatch.h"

namespace quill::testing {

struct Asked {
  int id;
  std::u16string arg;
  Buttons buttons;
  MessageIcon icon;
  Answer preselected;
};

// Answers questions in order; plain notices (Buttons::Ok) are only recorded.
class ScriptedPrompter : public Prompter {
 public:
  std::deque<Answer> answers;
  std::vector<Asked> asked;

  Answer Show(int id, std::u16string_view arg, Buttons buttons, MessageIcon icon, Answer preselected) override {
    asked.push_back({id, std::u16string(arg), buttons, icon, preselected});
    // A notice returns Ok without taking a queued answer, so `answers` holds replies to questions
    // only.
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers.empty()) {
      // An unscripted question fails the test but still returns Cancel, so the code under test can
      // carry on.
      ADD_FAILURE() << "unexpected question " << id;
      return Answer::Cancel;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::vector<int> ids() const {
    std::vector<int> out;
    for (const Asked& a : asked) out.push_back(a.id);
    return out;
  }
  int count(int id) const {
    int n = 0;
    for (const Asked& a : asked) n += a.id == id;
    return n;
  }
};

class ScriptedChooser : public FileChooser {
 public:
  std::deque<std::optional<FileDialogAnswer>> answers;
  std::vector<FileDialogSetup> shown;

  std::optional<FileDialogAnswer> Choose(const FileDialogSetup& setup) override {
    shown.push_back(setup);
    // With no answers left the dialog behaves as cancelled.
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Records status texts; Esc is pressed at the listed PumpMessages(true) calls.
class RecordingStatus : public StatusSink {
 public:
  std::vector<std::u16string> texts;
  std::vector<int> esc_at;  // 0-based indexes of Esc tests that answer "pressed"
  int esc_tests = 0;
  int bars = 0;

  void ShowStatusText(std::u16string_view text) override { texts.emplace_back(text); }
  // Only the number of calls is kept; the percentage is ignored.
  void ShowProgressBar(int percent) override { ++bars; }
  void ShowBusyBar() override {}
  void RefreshNow() override {}
  bool PumpMessages(bool test_esc) override {
    if (!test_esc) return false;
    // Only calls with test_esc true are counted: with esc_at {1}, the first such call returns
    // false and the second true.
    int n = esc_tests++;
    for (int at : esc_at)
      if (at == n) return true;
    return false;
  }
};

// A fresh scratch folder per test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            (std::string("quill_") + info->test_suite_name() + "_" + info->name());
    // Clears leftovers from an earlier run of the same test before the folder is made again.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::u16string U(const std::string& name) const { return Utf8ToUtf16((path_ / name).string()); }
  const std::filesystem::path& path() const { return path_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so names are sorted to compare stably.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file raw; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An .ov2 file of simple records (type 2), one per name, at increasing positions.
inline std::string Ov2Of(const std::vector<std::string>& names) {
  std::string out;
  int i = 0;
  for (const std::string& name : names) {
    // The length counts every byte of the record: 1 type byte, 4 length, 4 longitude, 4 latitude,
    // the name and its terminating zero, so "ab" gives 16.
    std::uint32_t len = static_cast<std::uint32_t>(14 + name.size());
    // Each record moves by 1000 on both axes, so the second one has 101000 and 4001000.
    std::int32_t lng = 100000 + i * 1000, lat = 4000000 + i * 1000;
    out += '\x02';
    // Each value is written low byte first.
    for (int b = 0; b < 4; ++b) out += static_cast<char>((len >> (8 * b)) & 0xFF);
    for (int b = 0; b < 4; ++b) out += static_cast<char>((static_cast<std::uint32_t>(lng) >> (8 * b)) & 0xFF);
    for (int b = 0; b < 4; ++b) out += static_cast<char>((static_cast<std::uint32_t>(lat) >> (8 * b)) & 0xFF);
    out += name;
    out += '\0';
    ++i;
  }
  return out;
}

}  // namespace quill::testing
