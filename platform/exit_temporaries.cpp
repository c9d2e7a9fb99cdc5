#include "platform/exit_temporaries.hpp"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/posix_files.hpp"

namespace sudoku {
namespace {

// Plain values only, as the handler reads them.
struct SignalTemporary {
  char path[PATH_MAX];
  volatile std::sig_atomic_t set = 0;
};
SignalTemporary gTemporaries[2];

SignalTemporary& slotOf(TemporaryKind kind) {
  return gTemporaries[kind == TemporaryKind::Replace ? 0 : 1];
}

}  // namespace

void showToSignals(TemporaryKind kind, const std::string& path) {
  SignalTemporary& temporary = slotOf(kind);
  temporary.set = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.size() >= sizeof temporary.path) return;
  std::memcpy(temporary.path, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  temporary.set = 1;
}

void hideFromSignals(TemporaryKind kind) {
  slotOf(kind).set = 0;
}

void removeTemporaryOnSignal() {
  for (const SignalTemporary& temporary : gTemporaries)
    if (temporary.set != 0) ::unlink(temporary.path);
}

}  // namespace sudoku
