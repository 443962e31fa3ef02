#pragma once
// How many commands and message boxes are running. While it is above zero the
// window still paints and lets timers tick, but starts nothing of its own: the
// automatic save, page messages and rows handed over from elsewhere wait for it to
// come down, and commands asked for meanwhile are ignored.

namespace quill {

class BusyCounter {
 public:
  bool busy() const { return depth_ > 0; }
  int depth() const { return depth_; }
  void Raise() { ++depth_; }
  void Lower() {
    if (depth_ > 0) --depth_;
  }

 private:
  int depth_ = 0;
};

// Holds the counter up for as long as it lives.
class BusyScope {
 public:
  explicit BusyScope(BusyCounter& counter) : counter_(counter) { counter_.Raise(); }
  ~BusyScope() { counter_.Lower(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  BusyCounter& counter_;
};

}  // namespace quill
