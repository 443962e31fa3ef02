/*
 * Drives the prompter's Ask through a real message box, once per expected answer. For each case a
 * modal hook records the box's title, text and icon, then clicks the button whose label matches
 * that case's dialog text. The test then checks that Ask returns the answer paired with that
 * button, and that the box named the file.
 */
#include <QAbstractButton>
#include <QMessageBox>

#include "app/qt_platform.h"
#include "app/qt_text.h"
#include "shell/dialog_texts.h"
#include "gui_fixture.h"

namespace quill::app::test {
namespace {

// The "target exists" box names the file and takes its caption from its own dialog, and each
// button gives its own answer.
TEST(QtPrompter, ExistingTargetShowsCaptionPathAndAnswers) {
  // Pairs each dialog text id used as a button label with the answer Ask must return when that
  // button is clicked.
  const struct {
    int button;
    Answer answer;
  } cases[] = {
      {dlg::kExistsYes, Answer::Yes},       {dlg::kExistsYesToAll, Answer::YesToAll},
      {dlg::kExistsNo, Answer::No},         {dlg::kExistsNoToAll, Answer::NoToAll},
      {dlg::kCancel, Answer::Cancel},
  };
  const std::u16string path = u"/tmp/destino/Cámaras.kml";
  for (const auto& c : cases) {
    QString title, text;
    bool question = false;
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      question = box->icon() == QMessageBox::Question;
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == Q(LoadDialogText(c.button))) b->click();
      }
    });
    QtPrompter prompter(nullptr, nullptr);
    EXPECT_EQ(prompter.Ask(6005, path, Buttons::YesNoAllCancel, MessageIcon::Question), c.answer) << c.button;
    EXPECT_EQ(title, QStringLiteral("Mismos Nombres de Archivos"));
    EXPECT_EQ(text, Q(path));
    EXPECT_TRUE(question);
  }
}

}  // namespace
}  // namespace quill::app::test
