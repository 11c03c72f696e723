// What a run has staged on the disk under a name (a hidden file beside a
// target, a folder it created), kept where a signal handler can reach it:
// a fixed table of paths, written only outside the handler and read by it
// with plain atomics and async-signal-safe calls. A program that installs
// the handlers has every listed path removed when SIGINT, SIGTERM, SIGHUP
// or SIGXFSZ ends it, after which the signal's default action ends the
// process as it would have. A library (the Python module) installs nothing;
// its staging is then removed as a thrown fault unwinds.
#pragma once

#include <csignal>
#include <string>

namespace ringfocus {

// The signals that end a run and after which its staging is removed.
inline constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

class StagedPath {
 public:
  enum class Kind { kFile, kFolder };
  StagedPath() = default;
  // Lists `path`; when the table is full (hundreds of named files at once)
  // the path is not listed and is removed only as the run unwinds.
  StagedPath(const std::string& path, Kind kind);
  StagedPath(StagedPath&& other) noexcept;
  StagedPath& operator=(StagedPath&& other) noexcept;
  StagedPath(const StagedPath&) = delete;
  StagedPath& operator=(const StagedPath&) = delete;
  // Takes the path off the list; does not remove it.
  ~StagedPath() { release(); }
  void release() noexcept;

 private:
  int slot_ = -1;
};

// Installs the handlers for kCleanupSignals (the programs only). A signal
// ignored when the program started stays ignored.
void installStagingCleanup();

// Blocks kCleanupSignals in the calling thread while it lives, so that a
// commit either happens whole or not at all; a signal that arrived
// meanwhile is delivered when the block ends.
class CleanupSignalsBlocked {
 public:
  CleanupSignalsBlocked();
  ~CleanupSignalsBlocked();
  CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
  CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Removes every listed path now, folders deepest last listed first; what a
// signal handler does, callable from one.
void removeStagedPaths() noexcept;

}  // namespace ringfocus
