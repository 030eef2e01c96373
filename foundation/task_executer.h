#pragma once
// Runs parameterless calls on the main thread: at once when asked from it, else queued and
// run one per frame.

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "foundation/singleton.h"

namespace game {

class TaskExecuter : public SingletonDontDestory<TaskExecuter> {
 public:
  using Task = std::function<void()>;
  void ScheduleTask(Task newTask, bool runImmediatelyIfPossible = true);
  size_t QueuedCount();

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::deque<Task> tasks;
  // Re-entrant: a task run under the lock may schedule another.
  std::recursive_mutex _lock;
  std::thread::id mainThread;
};

}  // namespace game
