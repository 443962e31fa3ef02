#pragma once
// "Consultar Nombres": a device name and its file name, each following the other as
// the person types.
#include <QDialog>

#include "device/name_translation_query.h"

class QLineEdit;

namespace quill::app {

class NameQueryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit NameQueryDialog(QWidget* parent);

  QLineEdit* tomtom_field() const { return tomtom_; }
  QLineEdit* file_field() const { return file_; }

 private:
  NameQueryFields fields_;
  QLineEdit* tomtom_ = nullptr;
  QLineEdit* file_ = nullptr;
};

}  // namespace quill::app
