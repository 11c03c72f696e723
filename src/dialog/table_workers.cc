#include "dialog/table_workers.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace ringfocus {
namespace {

int availableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// A positive whole number in decimal digits, or 0; values beyond the cap
// come back as the cap.
int positiveWholeNumber(std::string_view text) {
  if (text.empty()) return 0;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = std::min<long>(value * 10 + (c - '0'), kMaxTableWorkers);
  }
  return static_cast<int>(value);
}

// The setting as the note shows it: one line, however it was typed.
std::string shown(std::string_view text) {
  std::string line(text.substr(0, 40));
  for (char& c : line)
    if (c < ' ' || c > '~') c = '?';
  if (text.size() > 40) line += "...";
  return line;
}

// The blocks between the workers and the calling thread. Block b uses slot
// b % slots; a worker takes the next block only while fewer than `slots`
// blocks wait to be delivered. A worker that finds every slot taken sleeps
// until half of them are free again. Waking a thread is dear, and the
// calling thread often has the most to do: it wakes one worker per half
// window, and each worker woken wakes the next while slots are free.
class BlockQueue {
 public:
  BlockQueue(std::int64_t blocks, std::size_t slots)
      : blocks_(blocks), slots_(slots), done_(slots, -1), errors_(slots) {}

  // A worker's loop: the next block, until none is left or stop().
  void work(const BlockTask& compute) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!stopping_ && next_ < blocks_ && !slotFree()) {
        ++sleeping_;
        slotFree_.wait(
            lock, [&] { return stopping_ || next_ >= blocks_ || slotFree(); });
        --sleeping_;
      }
      if (stopping_ || next_ >= blocks_) return;
      const std::int64_t block = next_++;
      const std::size_t slot = slotOf(block);
      const bool wakeNext = sleeping_ > 0 && next_ < blocks_ && slotFree();
      lock.unlock();
      if (wakeNext) slotFree_.notify_one();
      std::exception_ptr error;
      try {
        compute(block, slot);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      errors_[slot] = error;
      done_[slot] = block;
      blockDone_.notify_one();  // only the calling thread waits for it
    }
  }

  // The calling thread: waits for the block and returns its slot, or
  // rethrows what its compute threw.
  std::size_t await(std::int64_t block) {
    std::unique_lock lock(mutex_);
    const std::size_t slot = slotOf(block);
    blockDone_.wait(lock, [&] { return done_[slot] == block; });
    if (errors_[slot]) std::rethrow_exception(errors_[slot]);
    return slot;
  }

  void delivered(std::int64_t block) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      delivered_ = block + 1;
      wake = sleeping_ > 0 && halfWindowFree();
    }
    if (wake) slotFree_.notify_one();
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    slotFree_.notify_all();
  }

 private:
  std::size_t slotOf(std::int64_t block) const {
    return static_cast<std::size_t>(block) % slots_;
  }
  bool slotFree() const {
    return next_ < delivered_ + static_cast<std::int64_t>(slots_);
  }
  bool halfWindowFree() const {
    return next_ + static_cast<std::int64_t>(slots_ / 2) <=
           delivered_ + static_cast<std::int64_t>(slots_);
  }

  const std::int64_t blocks_;
  const std::size_t slots_;
  std::mutex mutex_;
  std::condition_variable slotFree_;
  std::condition_variable blockDone_;
  std::int64_t next_ = 0;       // the next block to compute
  std::int64_t delivered_ = 0;  // blocks delivered so far
  int sleeping_ = 0;            // workers waiting for free slots
  bool stopping_ = false;
  std::vector<std::int64_t> done_;  // the block each slot holds, when done
  std::vector<std::exception_ptr> errors_;
};

// The worker threads of one table; however the table ends, they are
// stopped and joined before it returns.
class WorkerThreads {
 public:
  WorkerThreads(BlockQueue& queue, int count, const BlockTask& compute)
      : queue_(queue) {
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      try {
        threads_.emplace_back([&queue, &compute] { queue.work(compute); });
      } catch (const std::system_error&) {
        break;  // the system has no more threads: go on with those started
      }
    }
  }
  ~WorkerThreads() {
    queue_.stop();
    for (std::thread& thread : threads_) thread.join();
  }
  bool started() const { return !threads_.empty(); }

 private:
  BlockQueue& queue_;
  std::vector<std::thread> threads_;
};

int threadsFor(int workers, std::int64_t blocks) {
  return static_cast<int>(
      std::min<std::int64_t>(std::clamp(workers, 1, kMaxTableWorkers),
                             std::max<std::int64_t>(blocks, 1)));
}

}  // namespace

int tableWorkers(const char* setting, std::ostream& notes) {
  if (setting != nullptr) {
    if (const int count = positiveWholeNumber(setting); count > 0) return count;
    notes << "ringfocus: RINGFOCUS_THREADS=" << shown(setting)
          << " ignored: not a positive whole number\n";
  }
  return std::min(availableCpus(), kMaxTableWorkers);
}

std::int64_t blockRows(int workers, std::int64_t rows, std::int64_t fewest) {
  const std::int64_t perWorker = rows / (8 * std::max(workers, 1));
  return std::max(
      {std::min(perWorker, kMostBlockRows), fewest, std::int64_t{1}});
}

std::size_t blockSlots(int workers, std::int64_t blocks) {
  const int threads = threadsFor(workers, blocks);
  return threads > 1 ? 2 * static_cast<std::size_t>(threads) : 1;
}

void runBlocks(int workers, std::int64_t blocks, const BlockTask& compute,
               const BlockTask& deliver) {
  const std::size_t slots = blockSlots(workers, blocks);
  if (slots > 1) {
    BlockQueue queue(blocks, slots);
    WorkerThreads threads(queue, threadsFor(workers, blocks), compute);
    if (threads.started()) {
      for (std::int64_t block = 0; block < blocks; ++block) {
        const std::size_t slot = queue.await(block);
        deliver(block, slot);
        queue.delivered(block);
      }
      return;
    }
  }
  for (std::int64_t block = 0; block < blocks; ++block) {
    compute(block, 0);
    deliver(block, 0);
  }
}

}  // namespace ringfocus
