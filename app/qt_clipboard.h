#pragma once
// The system clipboard through QClipboard. What it offers is noted when it changes,
// so the command states never ask the owner (on X11 a round trip that can hang).
#include <QObject>
#include <QString>

#include "core/platform.h"

class QClipboard;

namespace quill::app {

class QtClipboard : public QObject, public Clipboard {
  Q_OBJECT

 public:
  explicit QtClipboard(QObject* parent = nullptr);

  bool HasFormat(std::u16string_view format) override;
  bool HasText() override { return has_text_; }
  std::optional<std::vector<std::uint8_t>> Get(std::u16string_view format) override;
  std::optional<std::u16string> GetText() override;
  bool SetBlockAndText(std::u16string_view format, std::vector<std::uint8_t> block,
                       std::u16string_view text) override;
  bool SetText(std::u16string_view text) override;

 private:
  void NoteContents();

  QClipboard* clipboard_;
  bool has_poi_ = false, has_camera_ = false, has_route_editor_ = false, has_text_ = false;
};

}  // namespace quill::app
