/*
 * Holds calls in a queue under one lock and runs the oldest per Update, while calls made on the
 * thread that ran Awake may skip the queue.
 */
#include "foundation/task_executer.h"

namespace game {

void TaskExecuter::Awake() { mainThread = std::this_thread::get_id(); }

void TaskExecuter::ScheduleTask(Task newTask, bool runImmediatelyIfPossible) {
  if (!newTask) return;
  if (runImmediatelyIfPossible && std::this_thread::get_id() == mainThread) {
    newTask();
    return;
  }
  std::lock_guard<std::recursive_mutex> guard(_lock);
  tasks.push_back(std::move(newTask));
}

size_t TaskExecuter::QueuedCount() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  return tasks.size();
}

void TaskExecuter::Update() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  if (tasks.empty()) return;
  // Taken off the deque before it runs, since the task may push to it.
  Task task = std::move(tasks.front());
  tasks.pop_front();
  task();
}

}  // namespace game
