// Tables on worker threads, written as one thread writes them: the rows are
// computed in blocks on the workers and handed back to the calling thread
// block after block, in order, so every file and the console get the same
// bytes whatever the number of workers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace ringfocus {

inline constexpr int kMaxTableWorkers = 64;

// The environment variable that sets the number of workers.
inline constexpr const char* kThreadsVariable = "RINGFOCUS_THREADS";

// The number of workers for tables: `setting` (the value of
// kThreadsVariable, null when unset) when it is a positive whole number,
// else the CPUs this process may run on (its affinity mask); never more
// than kMaxTableWorkers. 1 keeps every table on the calling thread. A
// setting that is not a positive whole number is ignored with a one-line
// note on `notes`.
int tableWorkers(const char* setting, std::ostream& notes);
// The same of this process's environment: the one place it is read.
int tableWorkersFromEnvironment(std::ostream& notes);

// The workers a table of `rows` rows uses: one per `rowsPerWorker` rows, at
// most `workers`. Starting a thread costs about 0.1 ms, so each must have
// rows enough to repay it; a short table stays on the calling thread.
inline int workersFor(int workers, std::int64_t rows,
                      std::int64_t rowsPerWorker) {
  return static_cast<int>(
      std::clamp<std::int64_t>(rows / rowsPerWorker, 1, std::max(workers, 1)));
}

// Computes blocks 0 .. blocks-1 with compute(block, slot) on up to `workers`
// threads and hands each to deliver(block, slot) on the calling thread, in
// block order. compute runs on several threads at once: it may only read
// state that the blocks share, and write the storage of its own slot. `slot`
// indexes blockSlots(workers, blocks) entries of storage that a block owns from
// its compute to its deliver. At most that many blocks are done and waiting, so
// a block is delivered before the one that many places later is computed and
// memory stays bounded. An exception from compute (on any thread) is rethrown
// on the calling thread when its block's turn comes, after every earlier block
// was delivered; one from deliver propagates at once. Either way every worker
// has ended before this returns or throws.
using BlockTask = std::function<void(std::int64_t block, std::size_t slot)>;
void runBlocks(int workers, std::int64_t blocks, const BlockTask& compute,
               const BlockTask& deliver);
std::size_t blockSlots(int workers, std::int64_t blocks);

// Rows per block: about eight blocks per worker, at least `fewest` (so that
// a block is long against handing it over) and at most kMostBlockRows (so
// that the blocks in flight stay small).
inline constexpr std::int64_t kMostBlockRows = 1024;
std::int64_t blockRows(int workers, std::int64_t rows, std::int64_t fewest);

// The rows 1 .. rows of a table in blocks of blockRows(workers, rows,
// fewestPerBlock): compute(first, last, block) on the workers, then
// deliver(first, last, block) on the calling thread, block after block. A
// Block is the storage for one block's results, reused from block to block.
template <typename Block, typename Compute, typename Deliver>
void tableInBlocks(int workers, std::int64_t rows, std::int64_t fewestPerBlock,
                   Compute compute, Deliver deliver) {
  const std::int64_t rowsPerBlock = blockRows(workers, rows, fewestPerBlock);
  const std::int64_t blocks = (rows + rowsPerBlock - 1) / rowsPerBlock;
  std::vector<Block> storage(blockSlots(workers, blocks));
  auto rowsOf = [&](std::int64_t block, auto&& task, std::size_t slot) {
    const std::int64_t first = block * rowsPerBlock + 1;
    const std::int64_t last = std::min(first + rowsPerBlock - 1, rows);
    task(first, last, storage[slot]);
  };
  runBlocks(
      workers, blocks,
      [&](std::int64_t block, std::size_t slot) {
        rowsOf(block, compute, slot);
      },
      [&](std::int64_t block, std::size_t slot) {
        rowsOf(block, deliver, slot);
      });
}

}  // namespace ringfocus
