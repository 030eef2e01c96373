#pragma once
// Playback state of a skeleton: tracks, each with a current animation and a queue after it.
//
// - SetAnimation replaces the track's animation at once (the old one is interrupted and
//   ends) and drops the queue; AddAnimation queues one after the last.
// - A queued animation starts `delay` seconds into the one before it; a delay of 0 or less
//   means at that animation's end (for a loop, the end of its first cycle), moved earlier
//   by the mix time between the two plus the delay's magnitude, so the cross-fade ends
//   where the previous animation does.
// - While a cross-fade runs the entry knows what it mixes from and how far the mix is; the
//   previous animation fires no more events.
// - Events are raised when playback crosses their times, once per loop; Complete after
//   every loop (or once at the end of a one-shot); End when an entry is replaced, cleared
//   or followed by its queued one. A one-shot holds its last pose until replaced.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace engine {

struct SkeletonEvent {
  const SkeletonEventData* data = nullptr;
  std::string name;
  float time = 0;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class TrackEntry {
 public:
  const SkeletonAnimationData* animation() const { return animation_; }
  const std::string& animationName() const;
  int trackIndex() const { return track_; }
  bool loop = false;
  float timeScale = 1;
  // Seconds before this entry starts: on an empty track, from when it was set; queued, into
  // the previous entry's play time.
  float delay = 0;
  float trackTime = 0;  // seconds played, loops not wrapped
  float mixDuration = 0;
  float mixTime = 0;
  std::shared_ptr<TrackEntry> mixingFrom;
  std::shared_ptr<TrackEntry> next;  // queued after this one
  float AnimationEnd() const { return animation_ ? animation_->Duration() : 0; }
  // Time within the animation (wrapped for loops).
  float AnimationTime() const;
  bool IsComplete() const { return trackTime >= AnimationEnd(); }

  // This entry's own listeners (the state's listeners hear every entry).
  std::function<void(TrackEntry&)> Start, Interrupt, End, Complete;
  std::function<void(TrackEntry&, const SkeletonEvent&)> Event;

 private:
  friend class SkeletonAnimationState;
  const SkeletonAnimationData* animation_ = nullptr;
  int track_ = 0;
  bool started_ = false;
  bool ended_ = false;
  bool edgeFired_ = false;
  int completedLoops_ = 0;
};

class SkeletonAnimationState {
 public:
  explicit SkeletonAnimationState(std::shared_ptr<AnimationStateData> data);

  // nullptr (and a logged error) when the skeleton has no such animation.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop,
                                           float delay);
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  void ClearTracks();
  void ClearTrack(int track);
  int TrackCount() const { return static_cast<int>(tracks_.size()); }

  void Update(float deltaSeconds);
  float timeScale = 1;

  // Listeners for every entry; the id unsubscribes.
  using EntryListener = std::function<void(TrackEntry&)>;
  using EventListener = std::function<void(TrackEntry&, const SkeletonEvent&)>;
  int SubscribeEvent(EventListener fn);
  int SubscribeStart(EntryListener fn);
  int SubscribeEnd(EntryListener fn);
  int SubscribeComplete(EntryListener fn);
  int SubscribeInterrupt(EntryListener fn);
  void Unsubscribe(int id);

  const std::shared_ptr<AnimationStateData>& Data() const { return data_; }

 private:
  enum class Kind { Start, Interrupt, End, Complete };
  void Notify(Kind kind, TrackEntry& e);
  void NotifyEvent(TrackEntry& e, const SkeletonEvent& ev);
  std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);
  void EndEntry(const std::shared_ptr<TrackEntry>& e, bool interrupted);
  void Switch(int track, const std::shared_ptr<TrackEntry>& to, bool interrupt);
  void AdvanceEntry(int track, const std::shared_ptr<TrackEntry>& e, double dt);
  bool Current(int track, const TrackEntry* e) const;

  std::shared_ptr<AnimationStateData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  struct Listener {
    int id;
    Kind kind;
    EntryListener entry;
    EventListener event;
    bool isEvent;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
