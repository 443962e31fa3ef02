/*
 * Turns each table observer callback into one text event in `events`, kept in call order, so a
 * test can check both what a table announced and in which sequence. Numbers follow the event name,
 * separated by single spaces. Count and Find then search that list by exact text.
 */
#pragma once
// A table observer that writes down what it is told, in order.
#include <string>
#include <vector>

#include "core/document_listeners.h"

namespace quill::testing {

class RecordingObserver : public TableObserver {
 public:
  std::vector<std::string> events;

  void BeforeRowChange(int row) override { Add("before", row); }
  void CellChanged(int row, int column) override { Add("cell", row, column); }
  void RowRemoved(int row) override { Add("removed", row); }
  void RowsExchanged(int a, int b) override { Add("exchanged", a, b); }
  void RowInserted(int row) override { Add("inserted", row); }
  void RowsReordered() override { events.push_back("reordered"); }
  void RedrawRow(int row) override { Add("redraw", row); }
  void SuspendRedraw() override { events.push_back("suspend"); }
  void ResumeRedraw() override { events.push_back("resume"); }
  // The direction is written as 1 for ascending and 0 otherwise, so column 3 ascending gives
  // "sortmark 3 1".
  void SortMarkChanged(int column, bool ascending) override { Add("sortmark", column, ascending ? 1 : 0); }

  int Count(const std::string& event) const {
    int n = 0;
    // Only whole events match, so Count("cell") misses "cell 2 3"; events with numbers must be
    // given with them, as in Count("removed 4").
    for (const auto& e : events) n += e == event;
    return n;
  }
  // Position of the first event equal to `event`, or -1.
  int Find(const std::string& event) const {
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i] == event) return static_cast<int>(i);
    return -1;
  }

 private:
  // Add("inserted", 7) records "inserted 7".
  void Add(const char* what, int a) { events.push_back(std::string(what) + " " + std::to_string(a)); }
  void Add(const char* what, int a, int b) {
    events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
  }
};

}  // namespace quill::testing
