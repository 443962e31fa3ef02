#pragma once
// Qt implementations of the logic's platform interfaces: message boxes, time, random
// numbers.
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "core/busy.h"
#include "core/platform.h"

namespace quill::app {

// Message boxes with the product name as caption. Raises the busy counter while open.
class QtPrompter : public Prompter {
 public:
  QtPrompter(QWidget* owner, BusyCounter* busy) : owner_(owner), busy_(busy ? busy : &own_busy_) {}
  // Shows a ready text (no string-table lookup).
  Answer AskText(const QString& text, Buttons buttons, MessageIcon icon) {
    return AskText(text, buttons, icon, FirstButton(buttons));
  }
  Answer AskText(const QString& text, Buttons buttons, MessageIcon icon, Answer preselected);

 protected:
  Answer Show(int message_id, std::u16string_view arg, Buttons buttons, MessageIcon icon,
              Answer preselected) override;

 private:
  Answer AskDuplicateName(std::u16string_view name);
  Answer AskExisting(std::u16string_view path);

 public:

 private:
  QPointer<QWidget> owner_;
  BusyCounter own_busy_;
  BusyCounter* busy_;
};

class QtClock : public Clock {
 public:
  std::uint32_t TickCountMs() override;
  LocalTime Now() override;
};

// The C library's generator, so sequences match what users of the old program saw.
class CRandom : public RandomSource {
 public:
  void Seed(std::uint32_t seed) override { state_ = seed; }
  int Next() override {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fff);
  }

 private:
  std::uint32_t state_ = 1;
};

}  // namespace quill::app
