#include "app/log/console_line_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace quillfen::logging {

struct ConsoleLineQueue::Shared {
  struct Line {
    std::wstring message;
    Severity severity;
    LineTint tint;
  };

  std::mutex mutex;
  std::condition_variable changed;  // a line, a written line or the stop
  Writer writer;                    // guarded by mutex
  std::deque<Line> lines;           // guarded by mutex
  std::size_t capacity = 0;
  std::size_t skipped = 0;          // guarded by mutex: lines given way since the last note
  bool writing = false;             // guarded by mutex: the thread is in the writer
  bool stop = false;                // guarded by mutex
  bool finished = false;            // guarded by mutex: the thread has left run()
};

ConsoleLineQueue::ConsoleLineQueue(Writer writer, std::size_t capacity)
    : shared_(std::make_shared<Shared>()) {
  shared_->writer = std::move(writer);
  shared_->capacity = capacity == 0 ? 1 : capacity;
  thread_ = std::thread(run, shared_);
}

ConsoleLineQueue::~ConsoleLineQueue() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->changed.notify_all();
  std::unique_lock lock(shared_->mutex);
  const bool finished = shared_->changed.wait_for(lock, std::chrono::milliseconds(500),
                                                  [this] { return shared_->finished; });
  lock.unlock();
  // A thread stuck in a blocked console keeps its own reference to the shared part.
  if (finished) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

void ConsoleLineQueue::push(std::wstring message, Severity severity, LineTint tint) {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->lines.size() >= shared_->capacity) {
      shared_->lines.pop_front();
      ++shared_->skipped;
    }
    shared_->lines.push_back({std::move(message), severity, tint});
  }
  shared_->changed.notify_all();
}

bool ConsoleLineQueue::wait_until_written(std::chrono::milliseconds limit) {
  std::unique_lock lock(shared_->mutex);
  return shared_->changed.wait_for(lock, limit, [this] {
    return (shared_->lines.empty() && !shared_->writing) || shared_->finished;
  });
}

ConsoleLineQueue::Writer ConsoleLineQueue::replace_writer(Writer writer) {
  std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->writer, std::move(writer));
}

void ConsoleLineQueue::run(const std::shared_ptr<Shared>& shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    shared->changed.wait(lock, [&] { return shared->stop || !shared->lines.empty(); });
    if (shared->lines.empty()) break;  // stopping, and nothing left to write
    std::wstring note;
    if (shared->skipped > 0) note = skipped_lines_note(std::exchange(shared->skipped, 0));
    Shared::Line line = std::move(shared->lines.front());
    shared->lines.pop_front();
    Writer writer = shared->writer;
    shared->writing = true;
    lock.unlock();
    // The console may block here for minutes; nobody else waits for it.
    if (writer) {
      if (!note.empty()) writer(note, Severity::warning, {});
      writer(line.message, line.severity, line.tint);
    }
    lock.lock();
    shared->writing = false;
    shared->changed.notify_all();
  }
  shared->finished = true;
  shared->changed.notify_all();
}

std::wstring skipped_lines_note(std::size_t count) {
  return L"[... " + std::to_wstring(count) + L" lines not shown here; log.txt has them]";
}

}  // namespace quillfen::logging
