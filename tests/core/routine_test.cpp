/*
 * Runs coroutines on components and checks on which frame each kind of wait resumes and what stops
 * a routine early. StartRoutine runs the body up to its first unfinished wait, and later frames
 * resume it. Routines record Time::FrameCount() in members of their component, and the tests
 * compare those marks with the frames they ran. Stopping, deactivating or destroying the owner
 * ends its routines.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "tests/support/runtime_fixture.h"

using namespace engine;

namespace {

class Owner : public Component {
 public:
  std::vector<int64_t> marks;  // frame numbers at which the routine reached a mark

  Routine WaitSeconds(float s) {
    co_await WaitForSeconds(s);
    marks.push_back(Time::FrameCount());
  }
  Routine Steps() {
    marks.push_back(Time::FrameCount());
    co_await WaitForNextFrame{};
    marks.push_back(Time::FrameCount());
    co_await WaitForNextFrame{};
    marks.push_back(Time::FrameCount());
  }
  Routine Inner() {
    co_await WaitForNextFrame{};
    co_await WaitForNextFrame{};
    // The added 100 tells this mark from the one Outer writes.
    marks.push_back(100 + Time::FrameCount());
  }
  Routine Outer() {
    // Outer goes on only after Inner has run to its end, so Inner's mark always comes first.
    co_await Inner();
    marks.push_back(Time::FrameCount());
  }
  Routine Forever() {
    while (true) co_await WaitForNextFrame{};
  }
};

class RoutineTest : public testing_support::RuntimeTest {
 protected:
  Owner* MakeOwner() { return GameObject::Create("owner")->AddComponent<Owner>(); }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndEachWaitTakesAFrame) {
  Owner* o = MakeOwner();
  o->StartRoutine(o->Steps());
  // The mark for frame 0 is there before any frame has run.
  EXPECT_EQ(o->marks, (std::vector<int64_t>{0}));
  // Two waits need two frames; the third finds the routine finished and adds nothing.
  Frames(3);
  EXPECT_EQ(o->marks, (std::vector<int64_t>{0, 1, 2}));
}

TEST_F(RoutineTest, TimedWaitOfZeroNeverEndsInItsOwnFrame) {
  Owner* o = MakeOwner();
  o->StartRoutine(o->WaitSeconds(0));
  EXPECT_TRUE(o->marks.empty());
  Frames(1);
  EXPECT_EQ(o->marks, (std::vector<int64_t>{1}));
}

TEST_F(RoutineTest, TimedWaitFollowsGameTime) {
  Owner* o = MakeOwner();
  o->StartRoutine(o->WaitSeconds(0.1f));
  Frames(5, 0.02f);  // 0.1 s of game time after five frames
  EXPECT_EQ(o->marks, (std::vector<int64_t>{5}));
}

TEST_F(RoutineTest, ScaledTimeStretchesGameWaitsButNotRealtimeWaits) {
  Owner* o = MakeOwner();
  // Half speed makes each 0.02 s frame worth 0.01 s of game time: 0.1 s then takes ten frames,
  // while the realtime wait still takes five.
  Time::SetTimeScale(0.5f);
  o->StartRoutine(o->WaitSeconds(0.1f));
  struct Real : Component {
    int64_t done = -1;
    Routine Go() {
      co_await WaitForSecondsRealtime(0.1f);
      done = Time::FrameCount();
    }
  };
  auto* r = GameObject::Create("r")->AddComponent<Real>();
  r->StartRoutine(r->Go());
  Frames(10, 0.02f);
  EXPECT_EQ(r->done, 5);
  EXPECT_EQ(o->marks, (std::vector<int64_t>{10}));
}

TEST_F(RoutineTest, WaitsOnConditionsAndOtherRoutines) {
  Owner* o = MakeOwner();
  bool flag = false;
  struct Cond : Component {
    int hits = 0;
    // The flag is read through the pointer at each check, so it must outlive the routine.
    Routine Until(bool* f) {
      co_await WaitUntil([f] { return *f; });
      ++hits;
      co_await WaitWhile([f] { return *f; });
      ++hits;
    }
  };
  auto* c = GameObject::Create("c")->AddComponent<Cond>();
  c->StartRoutine(c->Until(&flag));
  Frames(2);
  EXPECT_EQ(c->hits, 0);
  flag = true;
  Frames(1);
  EXPECT_EQ(c->hits, 1);
  flag = false;
  Frames(1);
  EXPECT_EQ(c->hits, 2);

  o->StartRoutine(o->Outer());
  Frames(4);
  ASSERT_EQ(o->marks.size(), 2u);
  EXPECT_LT(o->marks[0], 200);  // the inner one finished first
  // Taking the 100 off gives Inner's frame number, 6 for a mark of 106, which Outer may not
  // precede.
  EXPECT_GE(o->marks[1], o->marks[0] - 100);
}

TEST_F(RoutineTest, StoppingByHandleAllAtOnceAndByDeactivation) {
  Owner* o = MakeOwner();
  auto h1 = o->StartRoutine(o->Forever());
  auto h2 = o->StartRoutine(o->Forever());
  EXPECT_TRUE(h1.IsRunning());
  o->StopRoutine(h1);
  EXPECT_FALSE(h1.IsRunning());
  EXPECT_TRUE(h2.IsRunning());
  o->StopAllRoutines();
  EXPECT_FALSE(h2.IsRunning());

  auto h3 = o->StartRoutine(o->Steps());
  // Deactivation ends the routine for good after its first mark; switching the object on again
  // doesn't resume it.
  o->gameObject()->SetActive(false);
  EXPECT_FALSE(h3.IsRunning());
  Frames(3);
  EXPECT_EQ(o->marks, (std::vector<int64_t>{0}));
  // An inactive owner starts nothing.
  EXPECT_FALSE(o->StartRoutine(o->Steps()));
  o->gameObject()->SetActive(true);

  auto h4 = o->StartRoutine(o->Forever());
  // Destruction takes effect at the end of the frame, so the handle is checked after one has run.
  Destroy(o->gameObject());
  Frames(1);
  EXPECT_FALSE(h4.IsRunning());
  EXPECT_EQ(rt().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdate) {
  struct Eof : Component {
    std::vector<std::string> log;
    void LateUpdate() override { log.push_back("late"); }
    Routine Go() {
      co_await WaitForEndOfFrame{};
      log.push_back("eof");
    }
  };
  auto* e = GameObject::Create("e")->AddComponent<Eof>();
  // One frame up front puts the component past its first-frame steps, leaving only one LateUpdate
  // to compare with.
  Frames(1);
  e->log.clear();
  e->StartRoutine(e->Go());
  Frames(1);
  EXPECT_EQ(e->log, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(RoutineTest, CustomWaitAsksItsOwnTest) {
  struct Countdown : CustomWait {
    int left = 3;
    // Asked once a frame: left goes 3 to 2, 2 to 1, then 1 to 0, and the third answer ends the
    // wait. An extra question at the start would end it a frame early.
    bool KeepWaiting() override { return --left > 0; }
  };
  Owner* o = MakeOwner();
  struct C : Component {
    bool done = false;
    Routine Go() {
      co_await std::make_shared<Countdown>();
      done = true;
    }
  };
  auto* c = o->gameObject()->AddComponent<C>();
  c->StartRoutine(c->Go());
  Frames(2);
  EXPECT_FALSE(c->done);
  Frames(1);
  EXPECT_TRUE(c->done);
}

// An operation that finishes at a frame the test chooses.
struct FakeOperation {
  int64_t doneAtFrame = 0;
  // Derived from the frame count, so nothing has to update the operation.
  bool isDone() const { return Time::FrameCount() >= doneAtFrame; }
};

TEST_F(RoutineTest, AwaitedOperationIsHeldUntilDoneAndHandedBack) {
  struct C : Component {
    std::weak_ptr<FakeOperation> watched;
    std::shared_ptr<FakeOperation> got;
    int64_t resumedAt = -1;
    bool emptyPassed = false;
    Routine Go() {
      auto op = std::make_shared<FakeOperation>();
      op->doneAtFrame = 3;
      watched = op;
      // Moving gives up the routine's own reference, so the wait alone keeps the operation alive
      // and hands it back as the result.
      got = co_await std::move(op);
      resumedAt = Time::FrameCount();
      co_await std::shared_ptr<FakeOperation>();  // nothing to wait for
      emptyPassed = true;
    }
    Routine AlreadyDone() {
      co_await std::make_shared<FakeOperation>();  // done from the start, yet waits a frame
      resumedAt = Time::FrameCount();
    }
  };
  auto* c = MakeOwner()->gameObject()->AddComponent<C>();
  c->StartRoutine(c->Go());
  EXPECT_FALSE(c->watched.expired());  // only the waiting routine holds it
  Frames(2);
  EXPECT_EQ(c->resumedAt, -1);
  Frames(1);
  EXPECT_EQ(c->resumedAt, 3);
  EXPECT_EQ(c->got, c->watched.lock());
  // The empty pointer costs no frame: this flag is set in the same frame as resumedAt.
  EXPECT_TRUE(c->emptyPassed);

  auto* d = MakeOwner()->gameObject()->AddComponent<C>();
  d->StartRoutine(d->AlreadyDone());
  EXPECT_EQ(d->resumedAt, -1);
  Frames(1);
  // It started at frame 3 and the minimum wait is one frame, hence 4.
  EXPECT_EQ(d->resumedAt, 4);
}

TEST_F(RoutineTest, DestroyedOwnerLetsGoOfTheAwaitedOperation) {
  struct C : Component {
    std::weak_ptr<FakeOperation> watched;
    Routine Go() {
      auto op = std::make_shared<FakeOperation>();
      // Far beyond the frames run here, so only the owner's destruction can release the operation.
      op->doneAtFrame = 1000;
      watched = op;
      co_await std::move(op);
    }
  };
  auto* c = MakeOwner()->gameObject()->AddComponent<C>();
  c->StartRoutine(c->Go());
  // Copied out first, because the component can't be read once it has been destroyed.
  std::weak_ptr<FakeOperation> watched = c->watched;
  Frames(1);
  EXPECT_FALSE(watched.expired());
  Destroy(c->gameObject());
  Frames(2);
  EXPECT_TRUE(watched.expired());
}

}  // namespace
