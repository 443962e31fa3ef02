#pragma once
// Results a worker thread makes ahead of a reader, handed to the reading thread in
// the order they were made, a batch at a time so the threads rarely meet on the
// lock.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace quill {

template <class Result>
class ResultsAhead {
 public:
  static constexpr std::size_t kBatch = 1024;
  // The worker's job: it hands each result to Push, and returns when it is done or
  // asked to stop.
  using Work = std::function<void(std::stop_token, ResultsAhead&)>;

  explicit ResultsAhead(Work work)
      : worker_([this, work = std::move(work)](std::stop_token stop) { Run(stop, work); }) {}
  // Stops the worker and waits for it.
  ~ResultsAhead() {
    worker_.request_stop();
    worker_.join();
  }
  ResultsAhead(const ResultsAhead&) = delete;
  ResultsAhead& operator=(const ResultsAhead&) = delete;

  // Worker side.
  void Push(Result&& result) {
    pending_.push_back(std::move(result));
    if (pending_.size() >= kBatch) Publish();
  }

  // Reader side: the next result, waiting for it; nullptr once the worker is done
  // and every result was taken. A failure of the worker is thrown here, after the
  // results it made before.
  Result* Next() {
    if (taken_ < current_.size()) return &current_[taken_++];
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !batches_.empty() || done_; });
    if (batches_.empty()) {
      if (failure_) std::rethrow_exception(failure_);
      return nullptr;
    }
    current_ = std::move(batches_.front());
    batches_.pop_front();
    taken_ = 0;
    return &current_[taken_++];
  }

 private:
  void Run(std::stop_token stop, const Work& work) {
    std::exception_ptr failure;
    try {
      work(stop, *this);
    } catch (...) {
      failure = std::current_exception();
    }
    Publish();
    {
      std::lock_guard lock(mutex_);
      failure_ = failure;
      done_ = true;
    }
    ready_.notify_one();
  }

  void Publish() {
    if (pending_.empty()) return;
    {
      std::lock_guard lock(mutex_);
      batches_.push_back(std::move(pending_));
    }
    pending_ = std::vector<Result>();
    pending_.reserve(kBatch);
    ready_.notify_one();
  }

  // The worker's own.
  std::vector<Result> pending_;
  // Shared, under the mutex.
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::vector<Result>> batches_;
  bool done_ = false;
  std::exception_ptr failure_;
  // The reader's own.
  std::vector<Result> current_;
  std::size_t taken_ = 0;
  // Last, so it starts once everything it uses is there.
  std::jthread worker_;
};

}  // namespace quill
