/*
 * Adds a device-name preview line to a Qt widget-based QFileDialog. It finds the dialog's own
 * grid, name label, name edit and type combo by object name. It then relabels the name row and
 * inserts a label and an ElidedLine on the row below the type combo. Typed names, and directories
 * highlighted in the view, are passed through FileNameToTomTomName and shown in that line.
 */
#include "app/device_name_preview.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "app/qt_text.h"
#include "core/string_ids.h"
#include "formats/tomtom_code.h"

namespace quill::app {

namespace {

// One line that ends in an ellipsis when the name is wider than the box.
class ElidedLine : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Draws the text itself, cut with an ellipsis at the right to the current contents width,
  // instead of using QLabel's own painting.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
  }
  // A zero minimum width lets the layout shrink the line below its text width, while the height
  // stays the label's own.
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

QString DeviceName(const QString& name) { return Q(FileNameToTomTomName(U(name))); }

}  // namespace

void AddDeviceNamePreview(QFileDialog& dialog) {
  auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
  auto* name_label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
  auto* name_edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* type_combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  // If any of these named children is missing, nothing is added and the dialog stays as it was.
  if (grid == nullptr || name_label == nullptr || name_edit == nullptr || type_combo == nullptr) return;
  name_label->setText(Text(msg::kWindowsNameLabel));
  int row = 0, column = 0, row_span = 0, column_span = 0;
  // Finds the type combo's column and column span so the preview lines up under it, one row lower.
  grid->getItemPosition(grid->indexOf(type_combo), &row, &column, &row_span, &column_span);
  auto* label = new QLabel(Text(msg::kTomTomNameLabel), &dialog);
  label->setObjectName(QStringLiteral("tomtomNameLabel"));
  auto* preview = new ElidedLine(&dialog);
  preview->setObjectName(QStringLiteral("tomtomNamePreview"));
  grid->addWidget(label, row + 1, 0);
  grid->addWidget(preview, row + 1, column, 1, column_span);
  QObject::connect(name_edit, &QLineEdit::textEdited, preview,
                   [preview](const QString& text) { preview->setText(DeviceName(text)); });
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
    const QFileInfo info(path);
    // Only directories update the preview on a highlight change; highlighting a file leaves the
    // preview as it was.
    if (info.isDir()) preview->setText(DeviceName(info.fileName()));
  });
}

}  // namespace quill::app
