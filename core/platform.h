#pragma once
// The few calls the logic makes to the outside world. The GUI implements them with
// Qt; tests implement them with scripted fakes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// Message box icons and buttons.
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class Buttons {
  Ok, OkCancel, YesNo, YesNoCancel, RetryCancel,
  // Dialog 6000 (a name already in the table): Answer::YesToAll "G&uardar Todo"
  // (default, also Esc), Yes "&Guardar", No "&Eliminar", NoToAll "Eliminar &Todo".
  DuplicateName,
  // Dialog 6005 (a target file exists): Yes "&Sí", YesToAll "Sí a &Todo", No "&No",
  // NoToAll "N&o a Todo", Cancel "Cancelar".
  YesNoAllCancel,
};
enum class Answer { Ok, Cancel, Yes, No, Retry, YesToAll, NoToAll };

// The button a box preselects unless told otherwise: its first one.
Answer FirstButton(Buttons buttons);

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows message `id` with one %s argument, caption "Quillmap", with `preselected`
  // as the default button (Enter answers it); returns the answer.
  Answer Ask(int message_id, std::u16string_view arg, Buttons buttons, MessageIcon icon, Answer preselected) {
    return Show(message_id, arg, buttons, icon, preselected);
  }
  Answer Ask(int message_id, std::u16string_view arg, Buttons buttons, MessageIcon icon) {
    return Show(message_id, arg, buttons, icon, FirstButton(buttons));
  }

 protected:
  virtual Answer Show(int message_id, std::u16string_view arg, Buttons buttons, MessageIcon icon,
                      Answer preselected) = 0;
};

// The status bar with its progress bar, and the Esc test.
class StatusSink {
 public:
  virtual ~StatusSink() = default;
  // The status text (already shaped by the status-text rule).
  virtual void ShowStatusText(std::u16string_view text) = 0;
  // The progress bar: -1 hides it, 0..100 shows it at that value.
  virtual void ShowProgressBar(int percent) = 0;
  // A bar that moves continuously.
  virtual void ShowBusyBar() = 0;
  // Runs the main window's periodic refresh once (title, command states).
  virtual void RefreshNow() = 0;
  // Lets paint and timer events through. With `test_esc`, returns true when the
  // user pressed Esc (dropping other key presses and pending clicks).
  virtual bool PumpMessages(bool test_esc) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t TickCountMs() = 0;
  // Local time, for default names.
  struct LocalTime { int year, month, day, hour, minute, second; };
  virtual LocalTime Now() = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint32_t seed) = 0;
  // 0..32767, as the C library's rand().
  virtual int Next() = 0;
};

// The system clipboard. The Has... answers may come from a cache kept up to date when
// the clipboard changes, so command states can ask them on every tick.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool HasFormat(std::u16string_view format) = 0;
  virtual bool HasText() = 0;
  // The bytes under `format`, or nullopt when the clipboard cannot be read or lacks it.
  virtual std::optional<std::vector<std::uint8_t>> Get(std::u16string_view format) = 0;
  // The text, or nullopt when the clipboard cannot be read.
  virtual std::optional<std::u16string> GetText() = 0;
  // Replaces the clipboard's content with a block under `format` and its text copy in
  // one go (setting them one after the other would leave only the second). False when
  // the clipboard cannot be used.
  virtual bool SetBlockAndText(std::u16string_view format, std::vector<std::uint8_t> block,
                               std::u16string_view text) = 0;
  virtual bool SetText(std::u16string_view text) = 0;
};

}  // namespace quill
