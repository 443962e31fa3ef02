/*
 * Runs one geocoding command over a document. Run takes the selected rows or, with none selected,
 * every row that passes the command's filter. Each such row goes through HandleRow, which builds a
 * URL, asks through Ask and writes the answer into the row. Ask returns kDone, kAskAgain or kStop:
 * kAskAgain repeats the same row, and kStop ends the loop with result_ holding any message.
 * Pacing, progress and fitting are state of the one GeocodeRunner a run builds, and the whole loop
 * sits inside one EditStep.
 */
#include "online/geocode_run.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "core/coordinates.h"
#include "core/distances.h"
#include "core/edit_step.h"
#include "core/endpoints.h"
#include "core/progress.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "editing/command_common.h"
#include "online/geocode_answer.h"
#include "online/geocode_rows.h"
#include "online/geocode_url.h"

namespace quill {
namespace {

using Clock = std::chrono::steady_clock;

// Fallback waits sleep in slices this long so the window is pumped between them.
constexpr std::chrono::milliseconds kWaitSlice{20};
// Geocoding answers are small; anything past this is no answer of a geocoder.
constexpr std::size_t kAnswerCap = kHttpStatusAnswerCap;

enum class RowOutcome { kDone, kAskAgain, kStop };

class GeocodeRunner {
 public:
  GeocodeRunner(Document& doc, GeocodeCommand command, const GeocoderConfig& config, const GeocodeServices& services)
      : doc_(doc),
        command_(command),
        config_(config),
        services_(services),
        status_(services.status ? *services.status : NullStatusSink()),
        paced_(config.protocol == GeocoderProtocol::kNominatim && !IsLoopbackUrl(config.base_url)) {}

  GeocodeRunResult Run();

 private:
  bool coordinates() const { return command_ == GeocodeCommand::kCoordinates; }
  int FailureMessage() const { return coordinates() ? msg::kQueryCoordinatesFailed : msg::kQueryAddressesFailed; }
  bool PassesFilter(int row) const;
  bool ShowProgressAndTestEsc(bool always);
  RowOutcome HandleRow(int row);
  RowOutcome Ask(const std::string& url, GeocodeAnswer& answer);
  void RowChanged();
  void Wait(std::chrono::milliseconds how_long);
  void FinishRun();

  Document& doc_;
  GeocodeCommand command_;
  const GeocoderConfig& config_;
  const GeocodeServices& services_;
  StatusSink& status_;
  bool paced_;
  GeocodeRunResult result_;
  int count_ = 0;
  bool changed_any_ = false;
  bool fit_after_first_ = false;
  Clock::time_point last_pump_{};
  Clock::time_point last_request_{};
  bool asked_before_ = false;
};

bool GeocodeRunner::PassesFilter(int row) const {
  // In all-rows mode, a coordinates run asks only rows missing a longitude or a latitude, and an
  // addresses run asks only rows with an empty comment.
  if (coordinates()) return doc_.table.CellEmpty(row, kColLng) || doc_.table.CellEmpty(row, kColLat);
  return doc_.table.CellEmpty(row, kColComment);
}

// Passing over a million rows must not spend its time in the event loop: rows that
// are passed over show their count and look for Esc only now and then.
bool GeocodeRunner::ShowProgressAndTestEsc(bool always) {
  const Clock::time_point now = Clock::now();
  // Asked rows pass always as true and pump every time. Passed-over rows pump at most once per
  // kPassOverPumpInterval.
  if (!always && now - last_pump_ < kPassOverPumpInterval) return false;
  last_pump_ = now;
  status_.ShowStatusText(ShapeStatusText(FormatMessage(
      msg::kQueryingProgress, {static_cast<long long>(result_.handled), static_cast<long long>(count_)})));
  return status_.PumpMessages(true);
}

void GeocodeRunner::Wait(std::chrono::milliseconds how_long) {
  if (services_.wait) {
    services_.wait(how_long);
    return;
  }
  const Clock::time_point until = Clock::now() + how_long;
  while (Clock::now() < until) {
    status_.PumpMessages(false);
    // The last slice is cut to the time left, so a 50 ms wait sleeps 20, 20 and 10 ms.
    std::this_thread::sleep_for(std::min<Clock::duration>(kWaitSlice, until - Clock::now()));
  }
}

RowOutcome GeocodeRunner::Ask(const std::string& url, GeocodeAnswer& answer) {
  if (paced_ && asked_before_) {
    const auto since = Clock::now() - last_request_;
    // Pacing counts from the start of the previous request. One sent 300 ms ago makes this one
    // wait 700 ms, rounded up to whole milliseconds.
    if (since < kPublicServicePace) Wait(std::chrono::ceil<std::chrono::milliseconds>(kPublicServicePace - since));
  }
  // Retries after kOverQueryLimit are counted in requests as well.
  last_request_ = Clock::now();
  asked_before_ = true;
  ++result_.requests;
  const HttpResult got = services_.http->Get(url, kAnswerCap);
  if (got.error == HttpError::kCancelled) {
    // No message is set, so RunGeocode shows no prompt for a cancelled run.
    result_.cancelled = true;
    return RowOutcome::kStop;
  }
  if (got.error == HttpError::kTooLarge) {
    result_.message = FailureMessage();
    return RowOutcome::kStop;
  }
  if (!got.ok()) {
    result_.message = msg::kGeocoderConnectFailed;
    return RowOutcome::kStop;
  }
  // The kGoogle reader works from the body alone; the Nominatim reader also takes the HTTP status.
  answer = config_.protocol == GeocoderProtocol::kGoogle ? ReadMarkerAnswer(got.body)
                                                         : ReadNominatimAnswer(got.status, got.body);
  switch (answer.status) {
    case GeocodeStatus::kFound:
    case GeocodeStatus::kNoResult:
      return RowOutcome::kDone;
    case GeocodeStatus::kOverQueryLimit:
      // The same row is asked again after kPublicServicePace when paced, or after kOverLimitWait
      // otherwise.
      Wait(paced_ ? kPublicServicePace : kOverLimitWait);
      return RowOutcome::kAskAgain;
    case GeocodeStatus::kRequestDenied:
      result_.message = msg::kQueryServiceUnavailable;
      return RowOutcome::kStop;
    case GeocodeStatus::kUnreadable:
      break;
  }
  // kUnreadable, and any status the switch does not return for, ends the run with the command's
  // failure message.
  result_.message = FailureMessage();
  return RowOutcome::kStop;
}

RowOutcome GeocodeRunner::HandleRow(int row) {
  GeocodeAnswer answer;
  if (coordinates()) {
    const std::u16string sent = AddressOfComment(GetPoiCell(doc_, row, kColComment));
    // A comment with no address text sends no request, and the null answer below clears the row's
    // coordinates.
    if (!sent.empty()) {
      const RowOutcome outcome = Ask(AddressRequestUrl(config_, sent), answer);
      if (outcome != RowOutcome::kDone) return outcome;
    }
    const bool found = !sent.empty() && answer.status == GeocodeStatus::kFound;
    ApplyCoordinatesAnswer(doc_, row, sent, found ? &answer : nullptr);
  } else {
    const std::u16string lng = GetPoiCell(doc_, row, kColLng), lat = GetPoiCell(doc_, row, kColLat);
    const bool have_position = !lng.empty() && !lat.empty();
    if (have_position) {
      // Latitude is passed first, matching PositionRequestUrl's parameter order.
      const std::string url =
          PositionRequestUrl(config_, DisplayToDecimal(doc_.display, lat), DisplayToDecimal(doc_.display, lng));
      const RowOutcome outcome = Ask(url, answer);
      if (outcome != RowOutcome::kDone) return outcome;
    }
    // A row without both coordinates gets an empty comment written.
    const bool found = have_position && answer.status == GeocodeStatus::kFound;
    ApplyAddressAnswer(doc_, row, found ? &answer : nullptr);
  }
  RowChanged();
  return RowOutcome::kDone;
}

void GeocodeRunner::RowChanged() {
  // Columns are fitted once, after the first changed row, so widths follow the answers early in a
  // long run. A one-row run fits only in FinishRun.
  if (!changed_any_ && fit_after_first_) {
    if (coordinates()) {
      FitChangedColumn(doc_, kColLng);
      FitChangedColumn(doc_, kColLat);
    }
    FitChangedColumn(doc_, kColComment);
  }
  changed_any_ = true;
}

void GeocodeRunner::FinishRun() {
  if (!changed_any_) return;
  if (coordinates()) {
    // A coordinates run that changed a row drops the base row. It fits the distance column only
    // when distances are shown.
    if (doc_.base_row >= 0) SetBaseRow(doc_, -1, false);
    FitChangedColumn(doc_, kColLng);
    FitChangedColumn(doc_, kColLat);
    if (doc_.display.show_distance) FitChangedColumn(doc_, kColDistance);
  }
  FitChangedColumn(doc_, kColComment);
}

GeocodeRunResult GeocodeRunner::Run() {
  std::vector<int> rows = doc_.table.SelectedRows();
  const bool all_rows = rows.empty();
  count_ = all_rows ? doc_.table.RowCount() : static_cast<int>(rows.size());
  fit_after_first_ = count_ != 1;
  // The window's tick would otherwise put "Listo" over the progress text.
  doc_.status_reset = false;
  status_.ShowBusyBar();
  {
    EditStep step(doc_, EditStep::Journal::NewStep, EditStep::Redraw::Keep);
    // i advances only at the end of the body, so the continue after kAskAgain repeats the same
    // row.
    for (int i = 0; i < count_;) {
      const int row = all_rows ? i : rows[static_cast<std::size_t>(i)];
      const bool asks = !all_rows || PassesFilter(row);
      if (ShowProgressAndTestEsc(asks)) {
        result_.cancelled = true;
        break;
      }
      if (asks) {
        const RowOutcome outcome = HandleRow(row);
        if (outcome == RowOutcome::kStop) break;
        if (outcome == RowOutcome::kAskAgain) continue;
      }
      // Passed-over rows are counted as handled along with the asked ones.
      ++result_.handled;
      ++i;
    }
    // FinishRun runs before the EditStep's scope closes, so its base-row change and fitting happen
    // inside the step.
    FinishRun();
  }
  status_.ShowProgressBar(-1);
  FinishCommand(doc_, false);
  return result_;
}

}  // namespace

HttpTimeouts GeocodeTimeouts() { return {std::chrono::milliseconds(5000), std::chrono::seconds(15)}; }

GeocodeRunResult RunGeocode(Document& doc, GeocodeCommand command, const std::optional<GeocoderConfig>& config,
                            const GeocodeServices& services) {
  GeocodeRunResult result;
  // Without a config or an HTTP client, no runner is built and the document is left unchanged.
  if (config && services.http)
    result = GeocodeRunner(doc, command, *config, services).Run();
  else
    result.message = msg::kGeocoderConnectFailed;
  // Only a run that ended with a message prompts; an Esc run leaves message at 0.
  if (result.message != 0 && services.prompter)
    services.prompter->Ask(result.message, {}, Buttons::Ok, MessageIcon::Information);
  return result;
}

}  // namespace quill
