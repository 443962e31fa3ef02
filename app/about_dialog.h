#pragma once
// About: product name, version and credits; any click or key closes it.
class QWidget;

namespace quill::app {

void ShowAbout(QWidget* owner);

}  // namespace quill::app
