/*
 * Maps each button set to the answer of its first button, which the shorter Ask preselects.
 */
#include "core/platform.h"

namespace quill {

Answer FirstButton(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
    case Buttons::YesNoAllCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::DuplicateName: return Answer::YesToAll;
  }
  // Reached only for a value outside the listed enumerators.
  return Answer::Ok;
}

}  // namespace quill
