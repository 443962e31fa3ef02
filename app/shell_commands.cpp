/*
 * Carries out the window's view and settings commands: the menu bar, status bar and toolbar
 * toggles, the toolbar's colour and button layout, the table font, the background image, the
 * options dialog and the help addresses. RegisterShellCommands binds each command id to a member
 * through handlers_. Those members change settings_, store some values in the profile at
 * settings_path_, and rebuild or repaint what the change touches. The colour and font dialogs can
 * apply a choice before they close, and restore the old value when cancelled.
 */
#include "app/main_window.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>

#include "app/about_dialog.h"
#include "app/cell_editor.h"
#include "app/map_view_host.h"
#include "app/options_dialog.h"
#include "app/poi_table_model.h"
#include "app/poi_table_view.h"
#include "app/qt_text.h"
#include "app/windows_colour.h"
#include "app/status_panel.h"
#include "app/toolbar_dialog.h"
#include "shell/command_table.h"
#include "shell/dialog_texts.h"
#include "core/endpoints.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "shell/status_bar_text.h"
#include "core/string_table.h"

namespace quill::app {

void MainWindow::RegisterShellCommands() {
  handlers_.Register(cmd::kShowMenuBar, [this] { ToggleMenuBar(); });
  handlers_.Register(cmd::kShowStatusBar, [this] { ToggleStatusBar(); });
  handlers_.Register(cmd::kShowToolbar, [this] { ToggleToolbarOption(kShowToolbar); });
  handlers_.Register(cmd::kLargeToolbar, [this] { ToggleToolbarOption(kLargeToolbar); });
  handlers_.Register(cmd::kWrapToolbar, [this] { ToggleToolbarOption(kWrapToolbar); });
  handlers_.Register(cmd::kToolbarColour, [this] { ChooseToolbarColour(); });
  handlers_.Register(cmd::kCustomiseToolbar, [this] { CustomiseToolbar(); });
  handlers_.Register(cmd::kFonts, [this] { ChooseTableFont(); });
  handlers_.Register(cmd::kBackground, [this] { ToggleBackgroundImage(); });
  handlers_.Register(cmd::kOptions, [this] { ShowOptions(); });
  // The help commands share one handler, which receives the command number so it can pick the
  // address.
  for (int command : {cmd::kHelpMaker, cmd::kHelpForum, cmd::kHelpHomePage, cmd::kHelpMail}) {
    handlers_.Register(command, [this, command] { OpenHelpAddress(command); });
  }
  handlers_.Register(cmd::kAbout, [this] { ShowAbout(this); });
}

void MainWindow::ToggleMenuBar() {
  // The setting is read back from the bar's new visibility, so the stored flag matches what is
  // shown.
  menuBar()->setVisible(!menuBar()->isVisible());
  settings_.set_option(kShowMenuBar, menuBar()->isVisible());
}

void MainWindow::ToggleStatusBar() {
  status_->setVisible(!status_->isVisible());
  settings_.set_option(kShowStatusBar, status_->isVisible());
}

void MainWindow::ToggleToolbarOption(OptionFlag option) {
  // Flipping the flag alone changes nothing on screen; BuildToolbar redraws the toolbar from
  // settings_.
  settings_.set_option(option, !settings_.option(option));
  BuildToolbar();
}

void MainWindow::ShowOptions() {
  // The values from before the dialog are captured so ApplyOptions gets both the old and the new
  // set. An empty result from the dialog (cancel) changes nothing.
  const OptionValues before = CurrentOptionValues(settings_, doc_.display);
  const auto after = RunOptionsDialog(this, before, doc_.kind);
  if (!after) return;
  const std::vector<OptionsStep> steps = ApplyOptions(before, *after, map_view_->shown(), settings_, doc_.display);
  // These cached values are derived from settings_, so they are refreshed only after ApplyOptions
  // has written the new options.
  file_options_ = FileOptionsFrom(settings_);
  fade_windows_ = settings_.option(kFadeWindow);
  for (const OptionsStep& step : steps) {
    switch (step.kind) {
      case OptionsStep::Kind::kRunCommand:
        // A step tied to a command runs that command when it is enabled. Otherwise the option is
        // set directly, so the choice still takes effect.
        if (CommandEnabled(step.value))
          RunWithinCommand(step.value);
        else
          ApplyOptionWithoutCommand(step.value, *after, settings_, doc_.display);
        break;
      case OptionsStep::Kind::kTrimRecentFiles:
        // A count of zero empties the recent-files list; any other count sets how many entries it
        // keeps.
        if (step.value == 0) {
          file_state_.recent.Clear();
        } else {
          file_state_.recent.SetFileCount(step.value);
        }
        break;
      case OptionsStep::Kind::kRepaintTable: model_->RedrawAll(); break;
      case OptionsStep::Kind::kStartBackupTimer:
      case OptionsStep::Kind::kStopBackupTimer: RestartAutosaveTimer(); break;
      case OptionsStep::Kind::kMapCommand: map_host_->SendOption(step.value); break;
    }
  }
}

void MainWindow::CustomiseToolbar() {
  // The profile is loaded from disk at each call, so the stored layout read here includes whatever
  // the dialog's callback last wrote.
  Profile profile;
  const auto path = PathFromText(U(settings_path_));
  profile.Load(path);
  const auto stored = ReadToolbarButtons(profile);
  std::vector<int> layout = DefaultToolbar();
  // A missing or unparsable stored layout falls back to the default buttons. stored.has_value()
  // tells the dialog whether Reset starts enabled.
  if (stored) {
    if (auto parsed = ParseToolbarLayout(*stored)) layout = *parsed;
  }
  ToolbarDialog dialog(this, layout, settings_.toolbar_spacing, stored.has_value(),
                       [this, path](const std::vector<int>* commands, int spacing) {
                         // Each change is stored at once and shown on the toolbar.
                         Profile p;
                         // Each change reloads the profile before writing, so other entries in it
                         // are kept. A null command list (from Reset) writes an empty optional
                         // instead of a layout.
                         p.Load(path);
                         WriteToolbarButtons(p, commands ? std::optional(FormatToolbarLayout(*commands))
                                                         : std::nullopt);
                         p.Save(path);
                         settings_.toolbar_spacing = spacing;
                         BuildToolbar();
                       });
  dialog.exec();
}

void MainWindow::ChooseToolbarColour() {
  Profile profile;
  const auto path = PathFromText(U(settings_path_));
  profile.Load(path);
  auto custom = ReadCustomColours(profile);
  // Qt keeps the colour dialog's custom colours in static slots. They are loaded from the profile
  // before the dialog opens and read back from those slots after it closes.
  for (int i = 0; i < kCustomColourCount; ++i) QColorDialog::setCustomColor(i, QColorFromRgb(custom[i]));
  QColorDialog dialog(QColorFromRgb(settings_.toolbar_bkgnd), this);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // old is put back when the dialog is cancelled, undoing any colour shown with the Apply button.
  const std::uint32_t old = settings_.toolbar_bkgnd;
  // "&Aplicar" shows the colour on the toolbar at once.
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
    QPushButton* apply = box->addButton(Text(msg::kApplyButton), QDialogButtonBox::ApplyRole);
    connect(apply, &QPushButton::clicked, this, [&] {
      settings_.toolbar_bkgnd = RgbFromQColor(dialog.currentColor());
      BuildToolbar();
    });
  }
  const bool accepted = dialog.exec() == QDialog::Accepted;
  settings_.toolbar_bkgnd = accepted ? RgbFromQColor(dialog.selectedColor()) : old;
  // The toolbar colour is written only when the dialog is accepted and the colour changed. The
  // custom colours are saved on every close, including a cancel.
  if (accepted && settings_.toolbar_bkgnd != old) WriteToolbarBkgnd(profile, settings_.toolbar_bkgnd);
  for (int i = 0; i < kCustomColourCount; ++i) custom[i] = RgbFromQColor(QColorDialog::customColor(i));
  WriteCustomColours(profile, custom);
  profile.Save(path);
  // Rebuilding on every close redraws the toolbar with the restored colour when Apply was used and
  // the dialog was then cancelled.
  BuildToolbar();
}

void MainWindow::ApplyTableFont(const QFont& font, const QColor& colour) {
  // The status text is shown first, so the message is up while the widgets take the new font.
  status_->ShowStatusText(ShapeStatusText(LoadText(msg::kChangingFont)));
  view_->setFont(font);
  view_->header()->setFont(font);
  // The cell editor's line edit and combo box take the same font, so an open edit matches the
  // rows.
  editor_->line_edit()->setFont(font);
  editor_->combo_box()->setFont(font);
  model_->SetTextColor(colour);
  view_->viewport()->update();
  settings_.font.name = U(font.family());
  // The height is stored as a negative pixel size; a 13-pixel font gives -13. Any weight of Bold
  // or above is stored as 700, and every other weight as 400.
  settings_.font.height = -QFontInfo(font).pixelSize();
  settings_.font.weight = font.weight() >= QFont::Bold ? 700 : 400;
  settings_.font.italic = font.italic();
  settings_.font.color = RgbFromQColor(colour);
  // -1 asks FitColumn to fit every column, since the new font changes the text widths.
  FitColumn(-1);
  doc_.status_reset = true;
}

void MainWindow::ChooseTableFont() {
  QFontDialog dialog(view_->font(), this);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  const QFont old = view_->font();
  // The font and colour from before the dialog are kept so a cancel can restore them.
  const QColor old_colour = model_->TextColor();
  // Qt's font dialog has no colour of its own: a button beside Apply picks it.
  QColor colour = old_colour;
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
    QPushButton* pick = box->addButton(Q(LoadDialogText(dlg::kFontColour)), QDialogButtonBox::ActionRole);
    pick->setObjectName(QStringLiteral("fontColour"));
    connect(pick, &QPushButton::clicked, &dialog, [&] {
      QColorDialog colours(colour, &dialog);
      colours.setOption(QColorDialog::DontUseNativeDialog);
      if (colours.exec() == QDialog::Accepted) colour = colours.selectedColor();
    });
    QPushButton* apply = box->addButton(Text(msg::kApplyButton), QDialogButtonBox::ApplyRole);
    connect(apply, &QPushButton::clicked, this, [&] { ApplyTableFont(dialog.currentFont(), colour); });
  }
  // On cancel, the old font and colour are reapplied only when Apply changed one of them;
  // otherwise nothing is redone.
  if (dialog.exec() == QDialog::Accepted) {
    ApplyTableFont(dialog.selectedFont(), colour);
  } else if (view_->font() != old || model_->TextColor() != old_colour) {
    ApplyTableFont(old, old_colour);
  }
}

void MainWindow::ApplyBackground() {
  // The image is used only when its flag is set and a path is stored; an empty path counts as off.
  const bool on = settings_.font.use_background && !settings_.font.background.empty();
  if (on) {
    // A tiled image behind the rows; the rows then have no background of their own.
    view_->setStyleSheet(QStringLiteral("QTreeView { background-image: url(\"%1\"); background-attachment: fixed; }")
                             .arg(Q(settings_.font.background)));
  } else {
    view_->setStyleSheet(QString());
  }
}

void MainWindow::ToggleBackgroundImage() {
  // When a background is showing, the command turns it off without asking. Otherwise it asks for
  // an image and turns it on.
  if (settings_.font.use_background && !settings_.font.background.empty()) {
    settings_.font.use_background = false;
    ApplyBackground();
    return;
  }
  QFileDialog dialog(this, Text(msg::kBackgroundDialogTitle));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(Text(msg::kImageFilter) + QStringLiteral(" (*.bmp *.png *.jpg *.jpeg *.gif)"));
  // The file dialog opens in the folder of the last image, when there is one.
  if (!settings_.font.background.empty()) dialog.setDirectory(QFileInfo(Q(settings_.font.background)).absolutePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().first();
  // A chosen path that is not a regular file leaves the settings unchanged.
  if (!QFileInfo(file).isFile()) return;
  settings_.font.background = U(file);
  settings_.font.use_background = true;
  ApplyBackground();
}

void MainWindow::OpenHelpAddress(int command) {
  // The address text id is found by offset: the command's distance from kHelpMaker is added to
  // kUrlMaker. The help commands and their text ids must therefore stay in the same order.
  const QUrl url(Text(msg::kUrlMaker + command - cmd::kHelpMaker));
  // In offline mode no address is opened. Only a failed mail command shows a warning; the other
  // addresses fail silently.
  const bool started = !OfflineMode() && QDesktopServices::openUrl(url);
  if (!started && command == cmd::kHelpMail) prompter_.Ask(msg::kMailFailed, u"", Buttons::Ok, MessageIcon::Warning);
}

}  // namespace quill::app
