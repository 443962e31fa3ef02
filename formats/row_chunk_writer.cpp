#include "formats/row_chunk_writer.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "core/string_ids.h"
#include "formats/format_output.h"

namespace quill {
namespace {

constexpr unsigned kMaxWorkers = 4;
// Buffers per worker: one it fills while the writer still holds the one before.
constexpr std::size_t kSlotsPerWorker = 2;

// Hands chunk k to whichever worker asks next, into slot k % slots. A worker waits
// until the writer has taken the slot's previous chunk, so memory stays bounded and
// the writer takes the chunks in order.
class ChunkPipeline {
 public:
  ChunkPipeline(std::span<const int> rows, std::size_t rows_per_chunk, std::size_t workers)
      : rows_(rows), rows_per_chunk_(rows_per_chunk), slots_(workers * kSlotsPerWorker) {}

  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;
  // Never leaves a worker running, whatever way the writer leaves.
  ~ChunkPipeline() {
    Stop();
    for (std::thread& t : threads_) t.join();
  }

  std::size_t chunk_count() const { return (rows_.size() + rows_per_chunk_ - 1) / rows_per_chunk_; }
  std::span<const int> ChunkRows(std::size_t k) const {
    const std::size_t first = k * rows_per_chunk_;
    return rows_.subspan(first, std::min(rows_per_chunk_, rows_.size() - first));
  }

  // False when no thread could be made (the system is out of them).
  bool Start(std::vector<std::unique_ptr<RowFormatter>>& formatters) {
    for (auto& formatter : formatters) {
      try {
        threads_.emplace_back([this, f = formatter.get()] { Work(*f); });
      } catch (const std::system_error&) {
        break;
      }
    }
    return !threads_.empty();
  }

  // Waits for chunk k; false when a worker failed instead. The chunk stays the
  // caller's until Release.
  bool Take(std::size_t k, std::string_view& bytes, std::size_t& count) {
    Slot& slot = slots_[k % slots_.size()];
    std::unique_lock lock(mutex_);
    filled_.wait(lock, [&] { return slot.ready || stopped_; });
    if (!slot.ready) return false;
    bytes = std::string_view(slot.storage.data(), slot.size);
    count = slot.count;
    return true;
  }

  void Release(std::size_t k) {
    {
      std::lock_guard lock(mutex_);
      slots_[k % slots_.size()].ready = false;
      ++released_;
    }
    freed_.notify_all();
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    filled_.notify_all();
    freed_.notify_all();
  }

  // Once the workers have ended: what one of them threw, if any.
  void RethrowFailure() {
    Stop();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  struct Slot {
    std::string storage;
    std::size_t size = 0;   // bytes of the chunk at the start of storage
    std::size_t count = 0;  // rows that gave bytes
    bool ready = false;
  };

  void Work(RowFormatter& formatter) {
    try {
      for (;;) {
        std::size_t k = 0;
        {
          std::unique_lock lock(mutex_);
          if (stopped_ || next_ >= chunk_count()) return;
          k = next_++;
          freed_.wait(lock, [&] { return stopped_ || k < released_ + slots_.size(); });
          if (stopped_) return;
        }
        Slot& slot = slots_[k % slots_.size()];
        ByteCursor bytes(slot.storage);
        const std::size_t count = formatter.AppendRows(ChunkRows(k), bytes);
        {
          std::lock_guard lock(mutex_);
          slot.size = bytes.size();
          slot.count = count;
          slot.ready = true;
        }
        filled_.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
      Stop();
    }
  }

  const std::span<const int> rows_;
  const std::size_t rows_per_chunk_;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable filled_, freed_;
  std::size_t next_ = 0;      // the next chunk a worker takes
  std::size_t released_ = 0;  // chunks the writer is done with
  bool stopped_ = false;
  std::exception_ptr failure_;
};

unsigned WorkerCount(const RowChunkOptions& options) {
  if (options.workers > 0) return options.workers;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
}

int WriteOnThisThread(std::span<const int> rows, OutputFile& out, Progress* progress, RowFormatter& formatter,
                      std::size_t* written, std::size_t rows_per_chunk) {
  std::string storage;
  std::size_t count = 0;
  for (std::size_t first = 0; first < rows.size(); first += rows_per_chunk) {
    const std::span<const int> chunk = rows.subspan(first, std::min(rows_per_chunk, rows.size() - first));
    ByteCursor bytes(storage);
    const std::size_t chunk_count = formatter.AppendRows(chunk, bytes);
    if (!out.Write(bytes.bytes().data(), bytes.size())) return msg::kWriteFailed;
    count += chunk_count;
    if (written != nullptr) *written = count;
    ReportProgress(progress, rows.size(), first + chunk.size());
  }
  return 0;
}

}  // namespace

int WriteRowChunks(std::span<const int> rows, OutputFile& out, Progress* progress, const MakeRowFormatter& make,
                   std::size_t* written, const RowChunkOptions& options) {
  if (written != nullptr) *written = 0;
  const std::size_t rows_per_chunk = std::max<std::size_t>(options.rows_per_chunk, 1);
  const unsigned workers = WorkerCount(options);
  std::vector<std::unique_ptr<RowFormatter>> formatters;
  formatters.push_back(make());
  if (rows.size() < options.split_from_rows || (workers < 2 && options.workers == 0)) {
    return WriteOnThisThread(rows, out, progress, *formatters[0], written, rows_per_chunk);
  }
  while (formatters.size() < workers) formatters.push_back(make());
  ChunkPipeline pipeline(rows, rows_per_chunk, formatters.size());
  if (!pipeline.Start(formatters)) {
    return WriteOnThisThread(rows, out, progress, *formatters[0], written, rows_per_chunk);
  }
  std::size_t count = 0;
  std::size_t done = 0;
  for (std::size_t k = 0; k < pipeline.chunk_count(); ++k) {
    std::string_view bytes;
    std::size_t chunk_count = 0;
    if (!pipeline.Take(k, bytes, chunk_count)) break;
    if (!out.Write(bytes.data(), bytes.size())) return msg::kWriteFailed;
    count += chunk_count;
    if (written != nullptr) *written = count;
    done += pipeline.ChunkRows(k).size();
    pipeline.Release(k);
    ReportProgress(progress, rows.size(), done);
  }
  pipeline.RethrowFailure();
  return 0;
}

}  // namespace quill
