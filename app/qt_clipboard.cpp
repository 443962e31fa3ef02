/*
 * Connects the logic's Clipboard interface to the system clipboard. The constructor records which
 * block formats the clipboard holds and whether it holds text. It records them again on each
 * dataChanged signal and after every write, so HasFormat and HasText answer from these flags
 * without asking the clipboard. Get and GetText read the live contents. The two setters build a
 * new QMimeData, give it to the clipboard and report whether it stayed.
 */
#include "app/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/qt_text.h"
#include "editing/clipboard_block.h"

namespace quill::app {

namespace {

// Whether the clipboard now holds what we gave it.
bool Owns(QClipboard* clipboard, const QMimeData* data) {
  // Either test is enough: ownership as Qt reports it, or the clipboard still returning the exact
  // object that was just set.
  return clipboard->ownsClipboard() || clipboard->mimeData() == data;
}

}  // namespace

QtClipboard::QtClipboard(QObject* parent) : QObject(parent), clipboard_(QGuiApplication::clipboard()) {
  // With no clipboard, every flag stays false and Get, GetText and both setters return nullopt or
  // false.
  if (clipboard_) {
    connect(clipboard_, &QClipboard::dataChanged, this, &QtClipboard::NoteContents);
    NoteContents();
  }
}

void QtClipboard::NoteContents() {
  const QMimeData* data = clipboard_->mimeData();
  has_poi_ = data && data->hasFormat(Q(kPoiBlockFormat));
  has_camera_ = data && data->hasFormat(Q(kCameraBlockFormat));
  has_route_editor_ = data && data->hasFormat(Q(kRouteEditorBlockFormat));
  has_text_ = data && data->hasText();
}

bool QtClipboard::HasFormat(std::u16string_view format) {
  if (format == kPoiBlockFormat) return has_poi_;
  if (format == kCameraBlockFormat) return has_camera_;
  if (format == kRouteEditorBlockFormat) return has_route_editor_;
  // Any other format counts as absent, even if the clipboard offers it.
  return false;
}

std::optional<std::vector<std::uint8_t>> QtClipboard::Get(std::u16string_view format) {
  const QMimeData* data = clipboard_ ? clipboard_->mimeData() : nullptr;
  if (!data || !data->hasFormat(Q(format))) return std::nullopt;
  const QByteArray bytes = data->data(Q(format));
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::u16string> QtClipboard::GetText() {
  if (!clipboard_) return std::nullopt;
  return U(clipboard_->text());
}

bool QtClipboard::SetBlockAndText(std::u16string_view format, std::vector<std::uint8_t> block,
                                  std::u16string_view text) {
  if (!clipboard_) return false;
  auto* data = new QMimeData;
  data->setData(Q(format),
                QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
  block = {};  // the block lives on in the mime data only
  data->setText(Q(text));
  clipboard_->setMimeData(data);  // the clipboard takes the data
  NoteContents();
  return Owns(clipboard_, data);
}

bool QtClipboard::SetText(std::u16string_view text) {
  if (!clipboard_) return false;
  auto* data = new QMimeData;
  data->setText(Q(text));
  clipboard_->setMimeData(data);
  NoteContents();
  return Owns(clipboard_, data);
}

}  // namespace quill::app
