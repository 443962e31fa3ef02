#pragma once
// One run of "Consultar Coordenadas" (1027) or "Consultar Direcciones" (1028): the
// rows of the run, the filter of all-rows mode, the progress text and Esc, a request
// per row through either protocol, the answer into the cells, fitting, the base
// point afterwards, and the message that ends a run cut short. The whole run is one
// undo step.
#include <chrono>
#include <functional>
#include <optional>

#include "core/document.h"
#include "core/http_client.h"
#include "core/platform.h"
#include "online/geocoder_config.h"

namespace quill {

enum class GeocodeCommand { kCoordinates, kAddresses };

// An OVER_QUERY_LIMIT answer is asked again after at least this long.
inline constexpr std::chrono::milliseconds kOverLimitWait{500};
// A public service is asked at most once in this time (loopback servers are not paced).
inline constexpr std::chrono::milliseconds kPublicServicePace{1000};
// Progress text and Esc test at most this often while rows are passed over.
inline constexpr std::chrono::milliseconds kPassOverPumpInterval{50};

struct GeocodeServices {
  HttpClient* http = nullptr;    // the run's client; its pump should test Esc
  StatusSink* status = nullptr;  // progress text, bar and Esc; null: none
  Prompter* prompter = nullptr;  // the message that ends a run; null: none shown
  // Waits keeping the window painted (no Esc test); empty: pumps `status` and sleeps.
  std::function<void(std::chrono::milliseconds)> wait;
};

struct GeocodeRunResult {
  int message = 0;         // the message shown at the end, 0 for none
  bool cancelled = false;  // Esc
  int handled = 0;         // rows counted as handled
  int requests = 0;
};

// The time-outs of a run's client: a server that accepts and then says nothing ends
// the run after the stall time.
HttpTimeouts GeocodeTimeouts();

// `config` nullopt (the geocoder is off): message 14333 at once, nothing changed.
GeocodeRunResult RunGeocode(Document& doc, GeocodeCommand command, const std::optional<GeocoderConfig>& config,
                            const GeocodeServices& services);

}  // namespace quill
