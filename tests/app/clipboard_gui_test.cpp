// Rows through the system clipboard between two windows, the commands' enabling by
// what the clipboard holds, and the search dialogs from the keyboard.
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

#include "editing/clipboard_block.h"
#include "shell/command_table.h"
#include "tests/app/gui_fixture.h"

namespace quill::app::test {
namespace {

class ClipboardGui : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    for (const char16_t* name : {u"Casa", u"Bar", u"Museo"}) {
      const int r = InsertPoiRow(doc(), kAppendRow, name, false);
      SetCoordinateCell(doc(), kColLng, u"-3.5", r, true);
      SetCoordinateCell(doc(), kColLat, u"40.25", r, true);
    }
    SetPoiCell(doc(), 1, kColPhone, u"600");
    doc().journal.SetState(JournalState::NewStep);
    window_->Tick();
    // Shortcuts reach only the active window; without a window manager none is.
    QApplication::setActiveWindow(window_.get());
  }
  std::unique_ptr<MainWindow> SecondWindow() {
    auto second = std::make_unique<MainWindow>(Path(QStringLiteral("second.ini")));
    second->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    return second;
  }
  // What another program reads from the X11 clipboard under a target name.
  static std::optional<QByteArray> ReadWithXclip(const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target, QStringLiteral("-o")});
    // The window answers xclip's request from this event loop.
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 5000)) return std::nullopt;
    return xclip.readAllStandardOutput();
  }
};

TEST_F(ClipboardGui, RowsTravelBetweenWindows) {
  ClickCell(0, 1);
  ClickCell(1, 1, Qt::ControlModifier);
  window_->Tick();
  Key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat(QStringLiteral("Quillmap")));
  const QString text = QStringLiteral("Casa\t40.25000\t-3.50000\r\nBar\t40.25000\t-3.50000\t600\r\n");
  EXPECT_EQ(data->text(), text);

  auto second = SecondWindow();
  second->Tick();
  ASSERT_TRUE(second->CommandEnabled(cmd::kPaste));
  EXPECT_FALSE(second->CommandEnabled(cmd::kPasteCoordinates)) << "our own rows are not coordinates";
  second->RunCommand(cmd::kPaste);
  const Document& pasted = second->document();
  ASSERT_EQ(pasted.table.RowCount(), 2);
  EXPECT_EQ(Names(pasted), (std::vector<std::u16string>{u"Casa", u"Bar"}));
  EXPECT_EQ(pasted.table.GetCell(1, kColPhone), u"600");
  EXPECT_EQ(pasted.table.GetCell(1, kColLat), u"40.25000");

  // A camera document sees only camera rows.
  second->document().kind = DocumentKind::Cameras;
  second->Tick();
  EXPECT_FALSE(second->CommandEnabled(cmd::kPaste));
}

// Other programs read the same block and text through the X11 clipboard (run under
// xvfb with QT_QPA_PLATFORM=xcb; the offscreen platform keeps its clipboard to itself).
TEST_F(ClipboardGui, OtherProgramsReadBlockAndText) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
    GTEST_SKIP() << "no X11 clipboard or no xclip here";
  ClickCell(1, 1);
  window_->Tick();
  window_->RunCommand(cmd::kCopy);
  const std::optional<QByteArray> block = ReadWithXclip(QStringLiteral("Quillmap"));
  ASSERT_TRUE(block);
  const auto records = DecodeBlock(std::vector<std::uint8_t>(block->begin(), block->end()), BlockLayout::FiveTexts);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0].texts[kColPhone], u"600");
  EXPECT_EQ(ReadWithXclip(QStringLiteral("UTF8_STRING")), QByteArray("Bar\t40.25000\t-3.50000\t600\r\n"));

  // And the route editor's rows offered by another program arrive.
  const std::vector<std::uint8_t> route =
      EncodeBlock({{{u"Ruta", u"-3.5", u"40.25"}}}, BlockLayout::RouteEditor);
  QFile file(Path(QStringLiteral("route.bin")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(route.data()), static_cast<qint64>(route.size()));
  file.close();
  QProcess owner;
  owner.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                        QStringLiteral("clipboard"), QStringLiteral("-t"),
                                        QStringLiteral("Trailquill"), QStringLiteral("-i"), file.fileName()});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !QGuiApplication::clipboard()->ownsClipboard() && window_->CommandEnabled(cmd::kPaste); }, 5000));
  doc().table.SelectAll(false);
  window_->table_view()->clearSelection();
  window_->RunCommand(cmd::kPaste);
  EXPECT_EQ(Names(doc()).back(), u"Ruta");
  EXPECT_EQ(Cell(doc().table.RowCount() - 1, kColLng), u"-3.50000");
  owner.kill();
  owner.waitForFinished();
}

TEST_F(ClipboardGui, PasteCoordinatesFromText) {
  QGuiApplication::clipboard()->setText(QStringLiteral("N 41.5, W 2.25"));
  ClickCell(2, 1);
  window_->Tick();
  ASSERT_TRUE(window_->CommandEnabled(cmd::kPasteCoordinates));
  EXPECT_FALSE(window_->CommandEnabled(cmd::kPaste));
  Key(Qt::Key_V, Qt::AltModifier);
  EXPECT_EQ(Cell(2, kColLat), u"41.50000");
  EXPECT_EQ(Cell(2, kColLng), u"-2.25000");
  Key(Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("N 41.50000, W 2.25000"));
}

// Dialog 6009 from the keyboard alone: Tab walks the controls in a fixed order, the
// mnemonic ticks "all", Enter accepts.
TEST_F(ClipboardGui, ReplaceDialogFromTheKeyboard) {
  std::vector<QString> focus_order;
  WhenModal([&focus_order](QWidget* dialog) {
    QApplication::setActiveWindow(dialog);
    QTest::keyClicks(dialog->focusWidget(), QStringLiteral("a"));
    for (int i = 0; i < 7; ++i) {
      focus_order.push_back(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString());
      QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
    }
    auto* replace = dialog->findChild<QLineEdit*>(QStringLiteral("replaceText"));
    replace->setFocus();
    QTest::keyClicks(replace, QStringLiteral("o"));
    QTest::keyClick(replace, Qt::Key_T, Qt::AltModifier);
    auto* all = dialog->findChild<QCheckBox*>(QStringLiteral("allMatches"));
    EXPECT_TRUE(QTest::qWaitFor([all] { return all->isChecked(); }, 2000));  // a mnemonic clicks after a moment
    QTest::keyClick(replace, Qt::Key_Return);
  });
  Key(Qt::Key_H, Qt::ControlModifier);
  ASSERT_GE(focus_order.size(), 6u);
  EXPECT_EQ(std::vector<QString>(focus_order.begin(), focus_order.begin() + 6),
            (std::vector<QString>{"findText", "replaceText", "matchCase", "nameOnly", "allMatches", "ok"}));
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Coso", u"Bor", u"Museo"}));
  // The search text stays for F3 and F4.
  window_->Tick();
  EXPECT_TRUE(window_->CommandEnabled(cmd::kFindNext));
  EXPECT_TRUE(window_->CommandEnabled(cmd::kReplaceNext));
}

}  // namespace
}  // namespace quill::app::test
