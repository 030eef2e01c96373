/*
 * Checks that a Resettable global goes back to its initial value when the runtime is reset, and
 * that it otherwise reads like the value it wraps. The variables are function-local statics, so
 * they outlive the reset and stay registered for the next one. Each test fills them, resets
 * through the fixture and looks again.
 */
#include "engine/core/resettable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/runtime_fixture.h"

using namespace engine;

namespace {

class ResettableTest : public testing_support::RuntimeTest {};

TEST_F(ResettableTest, AnEngineResetBringsBackTheFirstValue) {
  static Resettable<int32_t> level = -1;
  static Resettable<std::string> host = "https://example.org";
  static Resettable<std::vector<int>> seen;
  static Resettable<std::unique_ptr<int>> made;  // cannot be copied: resets to empty
  level = 7;
  // The arrow reaches the wrapped value and changes it in place; such changes are undone by a
  // reset just like assignments.
  host->append("/test");
  seen->push_back(3);
  made = std::make_unique<int>(5);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(host.get(), "https://example.org/test");
  EXPECT_EQ(*made, 5);

  rt().Reset();
  // The initializer is what comes back, -1 here, not a zero value of the type.
  EXPECT_EQ(level, -1);
  EXPECT_EQ(host.get(), "https://example.org");
  EXPECT_TRUE(seen->empty());
  EXPECT_FALSE(made);

  // Still registered after a reset: the next one clears again.
  level = 9;
  rt().Reset();
  EXPECT_EQ(level, -1);
}

TEST_F(ResettableTest, PointersReferencesAndCallbacksReadLikeThemselves) {
  static Resettable<std::shared_ptr<std::string>> text;
  static Resettable<Ref<GameObject>> object;
  static Resettable<std::function<int(int)>> slot;
  EXPECT_FALSE(text);
  EXPECT_FALSE(object);
  EXPECT_FALSE(slot);
  text = std::make_shared<std::string>("abc");
  auto* made = GameObject::Create("held");
  object = made;
  slot = [](int x) { return x * 2; };
  EXPECT_EQ(text->size(), 3u);
  EXPECT_EQ(*text, "abc");
  EXPECT_EQ(object->name(), "held");
  // The first get() yields the wrapped Ref, whose own Get() yields the raw object pointer.
  EXPECT_EQ(object.get().Get(), made);
  EXPECT_EQ(slot(21), 42);

  // These three were declared without an initializer, so their first value is empty.
  rt().Reset();
  EXPECT_FALSE(text);
  EXPECT_FALSE(object);
  EXPECT_FALSE(slot);
}

}  // namespace
