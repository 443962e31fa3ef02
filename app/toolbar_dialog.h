#pragma once
// Toolbar customisation: every button offered with its label, insert, remove,
// reorder, reset, and "Espacio:" 0 to 9. Qt has no such dialog of its own.
#include <QDialog>
#include <functional>
#include <vector>

class QListWidget;
class QSpinBox;
class QPushButton;

namespace quill::app {

class ToolbarDialog : public QDialog {
  Q_OBJECT

 public:
  // `layout`: the commands on the toolbar (0 = separator). `changed` runs after every
  // change with the new layout (nullopt-like empty optional = reset) and spacing.
  ToolbarDialog(QWidget* owner, std::vector<int> layout, int spacing, bool stored_layout,
                std::function<void(const std::vector<int>*, int spacing)> changed);

  const std::vector<int>& layout() const { return layout_; }

 private:
  void Fill();
  void Changed(bool reset = false);

  std::vector<int> layout_;
  std::function<void(const std::vector<int>*, int)> changed_;
  QListWidget* available_;
  QListWidget* current_;
  QSpinBox* spacing_;
  QPushButton* reset_;
};

}  // namespace quill::app
