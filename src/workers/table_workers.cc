#include "workers/table_workers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <semaphore>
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

// Apart on their own cache lines, so that a worker finishing one block does
// not slow the threads busy with the others.
constexpr std::size_t kCacheLine = 64;

// Block b lives in slot b % slots from its compute to its deliver. Its
// semaphore is released when the block is computed; the error, if compute
// threw, is written before that release and read after the acquire.
struct alignas(kCacheLine) Slot {
  std::binary_semaphore computed{0};
  std::exception_ptr error;
};

// The workers and the calling thread share a window of `slots` blocks. A
// worker takes a free place in the window (freePlaces) before it takes the
// next block number, and the calling thread gives the place back once the
// block is delivered: so block b is taken only after block b - slots was
// delivered, and its slot is free.
class BlockPool {
 public:
  BlockPool(std::int64_t blocks, std::size_t slots, int threads,
            const BlockTask& compute)
      : blocks_(blocks),
        slotCount_(slots),
        slots_(std::make_unique<Slot[]>(slots)),
        freePlaces_(static_cast<std::ptrdiff_t>(slots)) {
    threads_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) {
      try {
        threads_.emplace_back([this, &compute] { work(compute); });
      } catch (const std::system_error&) {
        break;  // the system has no more threads: go on with those started
      }
    }
  }

  // However the table ends, every worker has ended before this returns.
  ~BlockPool() {
    stopping_.store(true);
    freePlaces_.release(static_cast<std::ptrdiff_t>(threads_.size()));
    threads_.clear();  // joins
  }

  bool started() const { return !threads_.empty(); }

  // The calling thread: waits for the block and returns its slot, or
  // rethrows what its compute threw.
  std::size_t await(std::int64_t block) {
    const std::size_t slot = slotOf(block);
    slots_[slot].computed.acquire();
    if (slots_[slot].error) std::rethrow_exception(slots_[slot].error);
    return slot;
  }

  void delivered() { freePlaces_.release(); }

 private:
  void work(const BlockTask& compute) {
    for (;;) {
      freePlaces_.acquire();
      if (stopping_.load()) return;
      const std::int64_t block = next_.fetch_add(1);
      if (block >= blocks_) return;
      Slot& slot = slots_[slotOf(block)];
      try {
        compute(block, slotOf(block));
        slot.error = nullptr;
      } catch (...) {
        slot.error = std::current_exception();
      }
      slot.computed.release();
    }
  }

  std::size_t slotOf(std::int64_t block) const {
    return static_cast<std::size_t>(block) % slotCount_;
  }

  const std::int64_t blocks_;
  const std::size_t slotCount_;
  std::unique_ptr<Slot[]> slots_;
  alignas(kCacheLine) std::counting_semaphore<> freePlaces_;
  alignas(kCacheLine) std::atomic<std::int64_t> next_{0};
  alignas(kCacheLine) std::atomic<bool> stopping_{false};
  std::vector<std::jthread> threads_;  // last: ended before the rest goes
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
    notes << "ringfocus: " << kThreadsVariable << "=" << shown(setting)
          << " ignored: not a positive whole number\n";
  }
  return std::min(availableCpus(), kMaxTableWorkers);
}

int tableWorkersFromEnvironment(std::ostream& notes) {
  return tableWorkers(std::getenv(kThreadsVariable), notes);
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
    BlockPool pool(blocks, slots, threadsFor(workers, blocks), compute);
    if (pool.started()) {
      for (std::int64_t block = 0; block < blocks; ++block) {
        const std::size_t slot = pool.await(block);
        deliver(block, slot);
        pool.delivered();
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
