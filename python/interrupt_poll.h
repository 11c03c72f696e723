// A long call of the module runs without the interpreter's lock, so Ctrl-C
// would wait for it to end. Every so many designs or points it takes the
// lock briefly and lets the interpreter run its signal handlers; when one
// raises (KeyboardInterrupt), the call unwinds with InterruptRaised and the
// binding raises the interpreter's error once it holds the lock again.
// Only the calling thread polls; worker threads never touch the lock.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>

namespace ringfocus {

struct InterruptRaised {};

class InterruptPoll {
 public:
  explicit InterruptPoll(std::int64_t every) : every_(every) {}

  // Counts `items` more done; polls when `every` have passed since the
  // last poll. Call without the lock, on the thread that released it.
  void count(std::int64_t items) {
    since_ += items;
    if (since_ < every_) return;
    since_ = 0;
    pybind11::gil_scoped_acquire lock;
    if (PyErr_CheckSignals() != 0) throw InterruptRaised{};
  }

 private:
  std::int64_t every_;
  std::int64_t since_ = 0;
};

}  // namespace ringfocus
