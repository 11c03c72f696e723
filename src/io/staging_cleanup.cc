#include "io/staging_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace ringfocus {
namespace {

// A slot is free (0), being filled (1) or listed (2, a file; 3, a folder).
// Only the handler reads a listed slot's path while another thread may
// run; a slot is filled before it is marked listed and marked free before
// it is filled again.
constexpr int kSlots = 512;
constexpr int kFree = 0, kFilling = 1, kFile = 2, kFolder = 3;

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

Slot slots[kSlots];
std::atomic<int> highest{0};  // slots at or above it were never used
// While a commit runs, a signal taken by another thread (a worker that does
// not block it) is held back and raised again when the commit ends.
std::atomic<int> committing{0};
std::atomic<int> heldSignal{0};

extern "C" void onCleanupSignal(int signal) {
  const int saved = errno;
  if (committing.load() > 0) {
    heldSignal.store(signal);
    errno = saved;
    return;
  }
  removeStagedPaths();
  // The default action, as if no handler had been installed.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  errno = saved;
}

}  // namespace

StagedPath::StagedPath(const std::string& path, Kind kind) {
  if (path.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(kind == Kind::kFile ? kFile : kFolder);
    int top = highest.load();
    while (top < i + 1 && !highest.compare_exchange_weak(top, i + 1)) {
    }
    slot_ = i;
    return;
  }
}

StagedPath::StagedPath(StagedPath&& other) noexcept : slot_(other.slot_) {
  other.slot_ = -1;
}

StagedPath& StagedPath::operator=(StagedPath&& other) noexcept {
  if (this != &other) {
    release();
    slot_ = other.slot_;
    other.slot_ = -1;
  }
  return *this;
}

void StagedPath::release() noexcept {
  if (slot_ >= 0) slots[slot_].state.store(kFree);
  slot_ = -1;
}

void removeStagedPaths() noexcept {
  const int top = highest.load();
  for (int i = 0; i < top; ++i) {
    if (slots[i].state.load() == kFile) ::unlink(slots[i].path);
  }
  // Folders last, the most recently created first: a deeper folder was
  // created after the one that holds it. One that is not empty stays.
  for (int i = top - 1; i >= 0; --i) {
    if (slots[i].state.load() == kFolder) ::rmdir(slots[i].path);
  }
}

void installStagingCleanup() {
  for (const int signal : kCleanupSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onCleanupSignal;
    sigemptyset(&action.sa_mask);
    for (const int other : kCleanupSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

CleanupSignalsBlocked::CleanupSignalsBlocked() {
  sigset_t block;
  sigemptyset(&block);
  for (const int signal : kCleanupSignals) sigaddset(&block, signal);
  ::pthread_sigmask(SIG_BLOCK, &block, &previous_);
  committing.fetch_add(1);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked() {
  committing.fetch_sub(1);
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  const int held = heldSignal.exchange(0);
  if (held != 0) ::raise(held);
}

}  // namespace ringfocus
