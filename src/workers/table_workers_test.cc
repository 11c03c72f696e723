/*
 * Checks how the worker setting is read, how blocks are ordered, bounded and split, and how
 * exceptions travel. The block tests run real threads and use short sleeps to disturb their
 * timing; the callbacks note what happened, and checks in deliver and after runBlocks compare the
 * notes with what is promised. Plain variables serve where a slot or the calling thread owns the
 * data, while counters shared between threads are atomic.
 */
#include "workers/table_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ringfocus {
namespace {

struct SettingCase {
  const char* setting;  // null: unset
  int workers;          // 0: the CPUs this process may run on
  // True when the setting is refused and a line on the notes is expected.
  bool noted;
};

// The value is capped after each digit, so "65" goes 6, then min(65, 64) = 64, and the long run of
// nines stays at 64 without overflowing. "0" is made of digits, but its result 0 is also the mark
// of a refused setting.
const SettingCase kSettingCases[] = {
    {nullptr, 0, false},
    {"1", 1, false},
    {"7", 7, false},
    {"007", 7, false},
    {"64", 64, false},
    {"65", 64, false},                       // capped
    {"99999999999999999999999", 64, false},  // whole, however long
    {"0", 0, true},
    {"-2", 0, true},
    {"+2", 0, true},
    {"2.5", 0, true},
    {" 2", 0, true},
    {"two", 0, true},
    {"", 0, true},
    {"4\nx", 0, true},  // the note stays one line
};

TEST(TableWorkersTest, SettingIsAPositiveWholeNumberOrIgnoredWithANote) {
  // The CPU count differs between machines, so the unset setting supplies the value that the 0
  // entries are compared with.
  const int cpus = tableWorkers(nullptr, std::cerr);
  EXPECT_GE(cpus, 1);
  EXPECT_LE(cpus, kMaxTableWorkers);
  for (const SettingCase& test : kSettingCases) {
    SCOPED_TRACE(test.setting ? test.setting : "(unset)");
    std::ostringstream notes;
    EXPECT_EQ(tableWorkers(test.setting, notes),
              test.workers == 0 ? cpus : test.workers);
    const std::string note = notes.str();
    if (test.noted) {
      // rfind from position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(note.rfind("ringfocus: RINGFOCUS_THREADS=", 0), 0u) << note;
      // The first newline must be the last character. For "4\nx" this holds because the note shows
      // the setting as "4?x". An empty note would pass here, npos being equal to 0 - 1, so the
      // prefix test above has to catch it.
      EXPECT_EQ(note.find('\n'), note.size() - 1) << note;
    } else {
      EXPECT_EQ(note, "");
    }
  }
}

// Blocks whose compute takes longer the earlier they are, so that on many
// workers they finish out of order.
void slowEarlyBlocks(std::int64_t block, std::int64_t blocks) {
  // With 100 blocks, block 0 sleeps at least 2000 microseconds and block 99 at least 20.
  std::this_thread::sleep_for(std::chrono::microseconds(20 * (blocks - block)));
}

TEST(TableWorkersTest, BlocksAreDeliveredInOrderOnTheCallingThread) {
  // One worker takes the path without threads. The others get 4, 16 and 128 slots; with 128 for
  // 100 blocks no slot is used twice.
  for (int workers : {1, 2, 8, 64}) {
    SCOPED_TRACE(workers);
    constexpr std::int64_t kBlocks = 100;
    // No lock is needed: a block owns its entry from compute to deliver, and the slot's semaphore
    // orders the worker's write before the caller's read.
    std::vector<std::int64_t> slotBlock(blockSlots(workers, kBlocks), -1);
    std::vector<std::int64_t> delivered;
    const std::thread::id caller = std::this_thread::get_id();
    runBlocks(
        workers, kBlocks,
        [&](std::int64_t block, std::size_t slot) {
          slowEarlyBlocks(block, kBlocks);
          slotBlock[slot] = block;
        },
        [&](std::int64_t block, std::size_t slot) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          // Had a later block been given this slot too early, its number would stand here instead.
          EXPECT_EQ(slotBlock[slot], block) << "the slot still holds it";
          delivered.push_back(block);
        });
    // Stops the test on a wrong count, so that the loop below cannot index past the end.
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kBlocks));
    for (std::int64_t i = 0; i < kBlocks; ++i) EXPECT_EQ(delivered[i], i);
  }
}

// However fast the workers, no more blocks are computed ahead of the
// calling thread than there are slots.
TEST(TableWorkersTest, WorkersRunAtMostAWindowAheadOfTheWriter) {
  constexpr int kWorkers = 4;
  constexpr std::int64_t kBlocks = 200;
  const auto window = static_cast<std::int64_t>(blockSlots(kWorkers, kBlocks));
  EXPECT_EQ(window, 2 * kWorkers);
  std::atomic<std::int64_t> delivered{0};
  std::atomic<std::int64_t> furthestAhead{0};
  runBlocks(
      kWorkers, kBlocks,
      [&](std::int64_t block, std::size_t) {
        // With 8 slots, block b is taken only after b - 7 blocks were delivered, and `delivered`
        // is stored before the place is given back. The lead is therefore at most 7, which is why
        // the check below is a strict less-than.
        const std::int64_t ahead = block - delivered.load();
        std::int64_t seen = furthestAhead.load();
        // Keeps the maximum across threads: a failed exchange reloads `seen`, and the loop ends
        // once the recorded lead is at least this one.
        while (ahead > seen &&
               !furthestAhead.compare_exchange_weak(seen, ahead))
          ;
      },
      [&](std::int64_t block, std::size_t) {
        // A slow writer gives the workers time to fill the window.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        delivered = block + 1;
      });
  EXPECT_LT(furthestAhead.load(), window);
  EXPECT_GT(furthestAhead.load(), 1) << "the workers did run ahead";
}

// A fault, memory exhaustion or anything else thrown while a block is
// computed reaches the calling thread at that block's turn: every earlier
// block is delivered, no later one, and the workers have ended.
struct ThrowCase {
  const char* name;
  std::function<void()> raise;
  std::function<void(std::exception_ptr)> check;
};

// The int is not derived from std::exception, so it gets across only if the worker catches
// everything.
const ThrowCase kThrowCases[] = {
    {"fault", [] { throw std::runtime_error("write failure (boom)"); },
     [](std::exception_ptr error) {
       // An exception of another type is not caught here and leaves the check, which fails the
       // test.
       try {
         std::rethrow_exception(error);
       } catch (const std::runtime_error& fault) {
         EXPECT_STREQ(fault.what(), "write failure (boom)");
       }
     }},
    {"memory exhaustion", [] { throw std::bad_alloc(); },
     [](std::exception_ptr error) {
       EXPECT_THROW(std::rethrow_exception(error), std::bad_alloc);
     }},
    {"anything", [] { throw 42; },
     [](std::exception_ptr error) {
       EXPECT_THROW(std::rethrow_exception(error), int);
     }},
};

TEST(TableWorkersTest, AnExceptionInAWorkerIsRethrownAtItsBlocksTurn) {
  for (const ThrowCase& test : kThrowCases) {
    for (int workers : {1, 3, 16}) {
      SCOPED_TRACE(std::string(test.name) + ", workers " +
                   std::to_string(workers));
      // Blocks 0 to 36 come before it, so the expected number of deliveries is also 37.
      constexpr std::int64_t kFailing = 37;
      std::vector<std::int64_t> delivered;
      std::atomic<int> running{0};
      std::exception_ptr error;
      try {
        runBlocks(
            workers, 100,
            [&](std::int64_t block, std::size_t) {
              ++running;
              // The sleeps fall from 200 to 20 microseconds within each ten blocks, so block 37
              // (60) can fail before block 30 (200) is done.
              slowEarlyBlocks(block % 10, 10);
              // Counted down before the throw, so that the failing block does not leave the count
              // above zero.
              --running;
              if (block == kFailing) test.raise();
            },
            [&](std::int64_t block, std::size_t) {
              delivered.push_back(block);
            });
      } catch (...) {
        error = std::current_exception();
      }
      // Must come before the check, because rethrowing a null exception_ptr is undefined.
      ASSERT_TRUE(error) << "the exception was lost";
      test.check(error);
      EXPECT_EQ(delivered.size(), static_cast<std::size_t>(kFailing));
      EXPECT_EQ(running.load(), 0) << "a worker outlived its table";
    }
  }
}

TEST(TableWorkersTest, AnExceptionWhileDeliveringStopsTheWorkers) {
  std::atomic<int> computed{0};
  EXPECT_THROW(runBlocks(
                   8, 10000, [&](std::int64_t, std::size_t) { ++computed; },
                   [&](std::int64_t block, std::size_t) {
                     if (block == 5)
                       throw std::runtime_error("write failure (x)");
                   }),
               std::runtime_error);
  // Read once runBlocks has thrown, when its workers should have ended; one still running would
  // raise the count during the sleep.
  const int atThrow = computed.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(computed.load(), atThrow) << "a worker went on after the table";
  // The 16 slots and the 5 places given back for blocks 0 to 4 allow at most 21 computed blocks,
  // below the limit of 5 + 1 + 16 = 22.
  EXPECT_LT(atThrow, 5 + 1 + static_cast<int>(blockSlots(8, 10000)));
}

struct BlockRowsCase {
  int workers;
  std::int64_t rows;
  std::int64_t fewest;
  std::int64_t expected;
};

// The share is rows / (8 * workers), rounded down: 2001 / 120 = 16 is raised to 64, 1000000 / 120
// = 8333 is cut to 1024, and 10000 / 16 = 625 stands.
constexpr BlockRowsCase kBlockRowsCases[] = {
    {15, 2001, 64, 64},       // short table: the fewest
    {15, 1000000, 64, 1024},  // long table: the most
    {2, 10000, 64, 625},      // eight blocks per worker between the two
    {1, 10, 8, 8},            //
    {1, 0, 8, 8},             // no rows
};

TEST(TableWorkersTest, BlocksHoldAboutAnEighthOfAWorkersShare) {
  for (const BlockRowsCase& test : kBlockRowsCases) {
    SCOPED_TRACE(test.rows);
    EXPECT_EQ(blockRows(test.workers, test.rows, test.fewest), test.expected);
  }
}

TEST(TableWorkersTest, RowsAreSplitIntoBlocksCoveringEveryRowOnce) {
  // Sizes around the 64-row minimum: 64 rows make one block, 65 make two, the second with a single
  // row. 5000 rows give 156 per block, hence 33 blocks, the last with 8 rows.
  for (std::int64_t rows : {0, 1, 63, 64, 65, 5000}) {
    SCOPED_TRACE(rows);
    // Rows are numbered from 1, so entry 0 stays unused.
    std::vector<int> seen(static_cast<std::size_t>(rows) + 1, 0);
    std::int64_t next = 1;
    tableInBlocks<std::vector<std::int64_t>>(
        4, rows, 64,
        [&](std::int64_t first, std::int64_t last,
            std::vector<std::int64_t>& block) {
          // The storage is reused from block to block and still holds the rows of an earlier one.
          block.clear();
          for (std::int64_t row = first; row <= last; ++row)
            block.push_back(row);
        },
        [&](std::int64_t first, std::int64_t last,
            std::vector<std::int64_t>& block) {
          // Each block must start right after the one before, which rules out gaps and overlaps.
          // `next` is touched on the calling thread only.
          EXPECT_EQ(first, next);
          EXPECT_EQ(block.size(), static_cast<std::size_t>(last - first + 1));
          for (std::int64_t row : block) ++seen[static_cast<std::size_t>(row)];
          next = last + 1;
        });
    // With 0 rows nothing is delivered and `next` keeps its starting value 1.
    EXPECT_EQ(next, rows + 1);
    for (std::int64_t row = 1; row <= rows; ++row)
      EXPECT_EQ(seen[static_cast<std::size_t>(row)], 1) << row;
  }
}

}  // namespace
}  // namespace ringfocus
