#include "rcmd/stdin_reader.h"

#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

namespace rcmdclient {

namespace {

// This process's own lock: it guards only this process's buffer, so other clients running
// at the same time have no reason to share it.
struct ReaderState {
  std::mutex lock;
  std::string buffer;
  bool ended = false;
};

// Never destroyed: the detached reader may still be blocked in its read while the process
// ends, and must not find its buffer and lock gone.
ReaderState& readerState() {
  static ReaderState* state = new ReaderState;
  return *state;
}

void readLoop(ReaderState* state) {
  for (;;) {
    // Outside the lock: this read blocks until the user types or the input ends.
    const int c = std::fgetc(stdin);
    std::lock_guard<std::mutex> hold(state->lock);
    if (c == EOF) {
      // A read error ends the input too: no later read would succeed.
      state->ended = true;
      return;
    }
    state->buffer.push_back(static_cast<char>(c));
  }
}

void startReader() {
  ReaderState* state = &readerState();
  try {
    std::thread(readLoop, state).detach();
  } catch (const std::system_error&) {
    // Without a reader no input can arrive; say so, rather than promise input forever.
    std::lock_guard<std::mutex> hold(state->lock);
    state->ended = true;
  }
}

}  // namespace

StandardInputTake takeStandardInputBytes() {
  static std::once_flag started;
  std::call_once(started, startReader);
  ReaderState& state = readerState();
  StandardInputTake take;
  // Pass after pass until the buffer is found empty; the end mark is read under that same
  // lock, so an input that has ended has been taken whole.
  for (;;) {
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.buffer.empty()) {
      take.ended = state.ended;
      return take;
    }
    take.bytes += state.buffer;
    state.buffer.clear();
  }
}

}  // namespace rcmdclient
