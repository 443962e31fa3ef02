#pragma once
// Quiet stand-ins for the platform: a prompter that answers from a queue, a fixed
// clock, scripted random numbers and a status sink that keeps its texts.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace quill::testing {

// Answers from a queue; with the queue empty a notice gets Ok and a question Cancel,
// so a test that does not care about questions needs no script.
class QueuedPrompter : public Prompter {
 public:
  Answer Show(int message_id, std::u16string_view, Buttons buttons, MessageIcon, Answer) override {
    asked.push_back(message_id);
    if (answers.empty()) return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::vector<int> asked;
  std::deque<Answer> answers;
};

// The same time on every call.
class FixedClock : public Clock {
 public:
  std::uint32_t TickCountMs() override { return ticks; }
  LocalTime Now() override { return now; }
  std::uint32_t ticks = 12345;
  LocalTime now{2026, 3, 7, 15, 5, 9};
};

// Returns `values` in turn, round and round.
class ScriptedRandom : public RandomSource {
 public:
  void Seed(std::uint32_t s) override { seed = s; }
  int Next() override {
    const int v = values[next % values.size()];
    ++next;
    return v;
  }
  std::uint32_t seed = 0;
  std::vector<int> values{0};
  std::size_t next = 0;
};

// Keeps the status texts; Esc is never pressed.
class RecordingSink : public StatusSink {
 public:
  void ShowStatusText(std::u16string_view text) override { texts.emplace_back(text); }
  void ShowProgressBar(int) override {}
  void ShowBusyBar() override {}
  void RefreshNow() override {}
  bool PumpMessages(bool) override { return false; }
  std::vector<std::u16string> texts;
};

}  // namespace quill::testing
