/*
 * Provides one shared observer whose inherited default methods ignore every notification.
 */
#include "core/table_observer.h"

namespace quill {

TableObserver& NullTableObserver() {
  static TableObserver nobody;
  return nobody;
}

}  // namespace quill
