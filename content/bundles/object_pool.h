/*
 * Recycles objects so that frequent short-lived use does not allocate each time. Get takes the
 * most recently released object or makes a new one, and Release resets it through a callback and
 * stacks it again. ListPool puts one shared pool per element type on top of this, with clearing as
 * its reset.
 */
#pragma once

#include <functional>
#include <memory>
#include <stack>
#include <unordered_set>
#include <vector>

#include "engine/core/console.h"

namespace game {

// Keeps released objects for reuse.
template <class T>
class ObjectPool {
 public:
  ObjectPool(std::function<void(T&)> actionOnGet, std::function<void(T&)> actionOnRelease)
      : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

  std::shared_ptr<T> Get() {
    std::shared_ptr<T> element;
    if (m_Stack.empty()) {
      element = std::make_shared<T>();
      ++countAll;
    } else {
      element = m_Stack.top();
      m_Stack.pop();
    }
    // Runs for new objects as well as reused ones, so set-up placed in this callback covers both.
    if (m_ActionOnGet) m_ActionOnGet(*element);
    return element;
  }

  void Release(const std::shared_ptr<T>& element) {
    if (!m_Stack.empty() && m_Stack.top() == element) {
      engine::Console::Error(
          "Internal error. Trying to destroy object that is already released to pool.");
      return;
    }
    if (m_ActionOnRelease) m_ActionOnRelease(*element);
    m_Stack.push(element);
  }

  int countAll = 0;
  int countInactive() const { return static_cast<int>(m_Stack.size()); }
  // With three objects made and one back on the stack, 3 - 1 = 2 are in use.
  int countActive() const { return countAll - countInactive(); }

 private:
  std::stack<std::shared_ptr<T>> m_Stack;
  std::function<void(T&)> m_ActionOnGet;
  std::function<void(T&)> m_ActionOnRelease;
};

// Pooled lists, emptied on release.
template <class T>
class ListPool {
 public:
  static std::shared_ptr<std::vector<T>> Get() { return Pool().Get(); }
  static void Release(const std::shared_ptr<std::vector<T>>& list) { Pool().Release(list); }
  static ObjectPool<std::vector<T>>& Pool() {
    // Made on first use; clear() keeps a vector's capacity, so a reused list can often fill
    // without allocating.
    static ObjectPool<std::vector<T>> s_ListPool(nullptr, [](std::vector<T>& l) { l.clear(); });
    return s_ListPool;
  }
};

}  // namespace game
