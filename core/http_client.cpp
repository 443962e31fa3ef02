/*
 * Adapts a status sink's PumpMessages(true) into the pump that HTTP calls poll between blocks.
 */
#include "core/http_client.h"

#include "core/platform.h"

namespace quill {

HttpPump PumpWithEsc(StatusSink* sink) {
  if (sink == nullptr) return [] { return false; };
  return [sink] { return sink->PumpMessages(true); };
}

}  // namespace quill
