#pragma once
// The loop of the XML readers, whose records (waypoints, placemarks) are found one
// start tag at a time and share nothing but the position of the next search. Big
// files are read on two threads: a second one starts at the first record from about
// the middle and makes its rows ahead; this thread reads from the start, and once it
// reaches that same record it appends the rows made ahead. Were it to reach another
// one (the middle fell inside something that merely looks like a record), it reads
// on alone. Rows, cells, messages and notifications are those of one thread.
//
// A RecordReader has
//   std::size_t Find(std::size_t pos)   the next record's start from pos, or kNotFound
//   RecordStep Read(std::size_t at)     reads it; for a row, name() and cells() hold it
//   std::u16string& name();  ReaderRow& cells();
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "formats/results_ahead.h"
#include "formats/row_rules.h"
#include "formats/xml_scan.h"

namespace quill {

// What reading one record start found.
struct RecordStep {
  enum class Kind : std::uint8_t {
    kOther,   // another tag that starts the same way: nothing to report
    kNoRow,   // a record that gives no row
    kRow,     // a record whose row is made (unless its name cleans away)
    kBroken,  // a broken record: the read stops there
  };
  Kind kind = Kind::kOther;
  bool unnamed = false;  // a row whose record has no name: it gets the new-row name
  std::size_t at = 0;    // where the record starts
  std::size_t next = 0;  // where the search for the next one starts
};

// What every record reader keeps: the file, the row being made and its name.
class RecordReaderBase {
 public:
  RecordReaderBase(std::string_view data, LoadContext& ctx)
      : data_(data), cells_(ctx), compact_(ctx.doc.compact_records) {}
  std::u16string& name() { return name_; }
  ReaderRow& cells() { return cells_; }

 protected:
  const std::string_view data_;
  ReaderRow cells_;
  const bool compact_;  // compact documents keep no comment
  std::u16string name_;
};

namespace record_scan {

template <class RecordReader>
class RecordsAhead {
 public:
  struct Made {
    RecordStep step;
    PreparedReaderRow row;
    bool last = false;     // no record after this one: the read ends after it
    bool by_hand = false;  // this one could not be made ahead: the reader reads on from it
  };

  RecordsAhead(std::unique_ptr<RecordReader> reader, std::u16string unnamed, std::size_t from)
      : reader_(std::move(reader)),
        unnamed_(std::move(unnamed)),
        results_([this, from](std::stop_token stop, ResultsAhead<Made>& out) { Work(stop, from, out); }) {}

  // The second thread's first record, once it knows it; kNotFound for none.
  std::size_t Start() {
    if (!started_) {
      first_ = results_.Next();
      started_ = true;
    }
    return first_ && !first_->last ? first_->step.at : kNotFound;
  }
  // The next record made ahead, from the first on; nullptr after the last.
  Made* Next() {
    if (first_) return std::exchange(first_, nullptr);
    return results_.Next();
  }

 private:
  void Work(std::stop_token stop, std::size_t from, ResultsAhead<Made>& out) {
    std::size_t pos = from;
    while (!stop.stop_requested()) {
      Made made;
      const std::size_t at = reader_->Find(pos);
      if (at == kNotFound) {
        made.last = true;
        out.Push(std::move(made));
        return;
      }
      made.step = reader_->Read(at);
      if (made.step.kind == RecordStep::Kind::kRow) {
        if (made.step.unnamed) reader_->name() = unnamed_;
        made.by_hand = !reader_->cells().Prepare(reader_->name(), made.row);
      }
      const bool stops = made.by_hand || made.step.kind == RecordStep::Kind::kBroken;
      pos = made.step.next;
      out.Push(std::move(made));
      if (stops) return;
    }
  }

  std::unique_ptr<RecordReader> reader_;  // the second thread's
  const std::u16string unnamed_;
  Made* first_ = nullptr;
  bool started_ = false;
  ResultsAhead<Made> results_;  // last: its thread uses the members above
};

// Whether the rows may be made on two threads: an open whose names need no
// duplicate check, of a file big enough to pay for a thread.
inline bool SplitsRead(const LoadContext& ctx, std::size_t size) {
  constexpr std::size_t kMinBytesPerRow = 64;
  return !ctx.importing() && ctx.doc.journal.state() == JournalState::Replaying && !ctx.doc.display.check_name &&
         size >= std::max<std::size_t>(ctx.split_open_min_rows, 1) * kMinBytesPerRow &&
         std::thread::hardware_concurrency() > 1;
}

}  // namespace record_scan

// Reads every record of `size` bytes with `reader`. `second_reader` makes the
// reader of the second thread; `broken(at)` gives the message for a broken record.
template <class RecordReader>
int ReadRecords(LoadContext& ctx, std::size_t size, RecordReader& reader,
                const std::function<std::unique_ptr<RecordReader>()>& second_reader,
                const std::function<int(std::size_t)>& broken) {
  using Ahead = record_scan::RecordsAhead<RecordReader>;
  std::unique_ptr<Ahead> ahead;
  if (record_scan::SplitsRead(ctx, size)) {
    // This thread appends the second one's rows too, so it takes a little less than half.
    ahead = std::make_unique<Ahead>(second_reader(), std::u16string(UnnamedRecordName(ctx)), size / 100 * 45);
    ctx.rows_made_ahead = true;
  }
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = reader.Find(pos);
    if (ahead && at != kNotFound && at >= ahead->Start()) {
      if (at == ahead->Start()) {
        // The rows made ahead, in order, up to the end or to one this thread reads.
        typename Ahead::Made* made = ahead->Next();
        for (; made && !made->last && !made->by_hand; made = ahead->Next()) {
          const RecordStep& step = made->step;
          if (step.kind == RecordStep::Kind::kBroken) return broken(step.at);
          if (step.kind == RecordStep::Kind::kRow) AppendPreparedReaderRow(ctx.doc, made->row);
          if (step.kind != RecordStep::Kind::kOther) ctx.ReportProgress(size, step.next);
        }
        if (!made || made->last) return 0;
        pos = made->step.at;
        ahead.reset();
        continue;
      }
      ahead.reset();
    }
    if (at == kNotFound) return 0;
    const RecordStep step = reader.Read(at);
    if (step.kind == RecordStep::Kind::kBroken) return broken(at);
    if (step.kind == RecordStep::Kind::kRow) {
      if (step.unnamed) reader.name() = UnnamedRecordName(ctx);
      reader.cells().Append(reader.name());
    }
    if (step.kind != RecordStep::Kind::kOther) ctx.ReportProgress(size, step.next);
    pos = step.next;
  }
}

}  // namespace quill
