#pragma once
// Helpers for driving the editor the way a person would: files to open, clicks on
// cells and headers, answers to message boxes and file dialogs.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cell_editor.h"
#include "app/main_window.h"
#include "app/poi_table_model.h"
#include "app/poi_table_view.h"
#include "app/qt_text.h"
#include "core/row_operations.h"
#include "formats/ov2_reader.h"
#include "shell/dialog_texts.h"

namespace quill::app::test {

struct Poi {
  std::string name;
  double lng, lat;
};

// A plain .ov2 file of simple records.
inline void WriteOv2File(const QString& path, const std::vector<Poi>& pois) {
  std::vector<std::uint8_t> bytes;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (const Poi& p : pois) {
    bytes.push_back(2);
    put32(static_cast<std::uint32_t>(13 + p.name.size() + 1));
    put32(static_cast<std::uint32_t>(static_cast<std::int32_t>(p.lng * 100000 + (p.lng < 0 ? -0.5 : 0.5))));
    put32(static_cast<std::uint32_t>(static_cast<std::int32_t>(p.lat * 100000 + (p.lat < 0 ? -0.5 : 0.5))));
    bytes.insert(bytes.end(), p.name.begin(), p.name.end());
    bytes.push_back(0);
  }
  std::ofstream out(path.toStdString(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The rows a saved .ov2 file gives when read again.
inline std::unique_ptr<Document> ReadBack(const QString& path) {
  auto doc = std::make_unique<Document>();
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LoadContext ctx(*doc);
  const int error = ReadOv2(ctx, data);
  EXPECT_EQ(error, 0) << path.toStdString();
  return doc;
}

inline std::vector<std::u16string> Names(const Document& doc) {
  std::vector<std::u16string> names;
  for (int r = 0; r < doc.table.RowCount(); ++r) names.push_back(doc.table.GetCell(r, kColName));
  return names;
}

// Runs `act` once the next modal window (message box or dialog) is up.
inline void WhenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

// Clicks a standard button of the next message box; `seen` gets its text.
inline void AnswerMessageBox(QMessageBox::StandardButton button, QString* seen = nullptr) {
  WhenModal([button, seen](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    if (seen) *seen = box->text();
    QTest::mouseClick(box->button(button), Qt::LeftButton);
  });
}

// Types a path into the next file dialog and presses Enter.
inline void AnswerFileDialog(const QString& path) {
  WhenModal([path](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    window_ = std::make_unique<MainWindow>(dir_.filePath(QStringLiteral("quillmap.ini")));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    if (!window_) return;
    window_->document().modified = false;
    window_.reset();
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  Document& doc() { return window_->document(); }
  PoiTableView* view() { return window_->table_view(); }
  QHeaderView* header() { return view()->header(); }
  std::u16string Cell(int row, int column) { return doc().table.GetCell(row, column); }

  QPoint CellCenter(int row, int column) {
    return view()->visualRect(view()->model()->index(row, column)).center();
  }
  QPoint HeaderCenter(int column) {
    const int x = header()->sectionViewportPosition(column) + header()->sectionSize(column) / 2;
    return QPoint(x, header()->height() / 2);
  }
  void ClickCell(int row, int column, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, mods, CellCenter(row, column));
  }
  void DoubleClickCell(int row, int column) {
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, CellCenter(row, column));
  }
  void ClickHeader(int column) { QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, HeaderCenter(column)); }
  // Keys go where the keyboard focus is: the cell editor while it is open, else the
  // table. (Offscreen windows are not always active, so focusWidget() may be empty.)
  QWidget* KeyTarget() {
    CellEditorWidget* editor = window_->cell_editor();
    if (editor->IsOpen()) {
      if (editor->line_edit()->isVisible()) return editor->line_edit();
      return editor->combo_box();
    }
    return view();
  }
  void Key(int key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(KeyTarget(), static_cast<Qt::Key>(key), mods);
  }
  void Type(const QString& text) { QTest::keyClicks(KeyTarget(), text); }

  QTemporaryDir dir_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace quill::app::test
