/*
 * Plays animations on numbered tracks, each slot holding a current entry whose next links form the
 * queue. SetAnimation switches at once, while Update moves time through AdvanceEntry, which raises
 * clip events, then Complete, then passes leftover time to the queued entry. Listeners run in the
 * middle of these steps and may replace or clear tracks, so playback asks Current before going on
 * with an entry and stops once it has lost its slot.
 */
#include "engine/anim/skeleton_animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"

namespace engine {
namespace {
constexpr int kMaxCompletesPerUpdate = 100;
// animationName returns a reference, so the empty case needs a string that outlives the call.
const std::string kNoName;
}  // namespace

const std::string& TrackEntry::animationName() const {
  return animation_ ? animation_->name() : kNoName;
}

float TrackEntry::AnimationTime() const {
  return ClipSampleTime(animation_->clip, loop, trackTime);
}

SkeletonAnimationState::SkeletonAnimationState(std::shared_ptr<AnimationStateData> data)
    : data_(std::move(data)) {}

// Grows tracks_ only after both checks pass, so a failed request changes nothing and callers may
// index the track afterwards. They take their slot reference after this call, because the resize
// can move the elements.
std::shared_ptr<TrackEntry> SkeletonAnimationState::MakeEntry(int track, const std::string& name,
                                                              bool loop) {
  if (track < 0 || track > 1000) {
    Console::Error("Skeleton animation: track " + std::to_string(track) + " is out of range");
    return nullptr;
  }
  const SkeletonAnimationData* anim =
      data_ && data_->skeletonData() ? data_->skeletonData()->FindAnimation(name) : nullptr;
  if (!anim) {
    Console::Error("Skeleton animation: animation \"" + name + "\" not found");
    return nullptr;
  }
  auto e = std::make_shared<TrackEntry>();
  e->animation_ = anim;
  e->track_ = track;
  e->loop = loop;
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::SetAnimation(int track, const std::string& name,
                                                                 bool loop) {
  auto e = MakeEntry(track, name, loop);
  if (!e) return nullptr;
  auto& slot = tracks_[static_cast<size_t>(track)];
  if (slot) {
    e->mixDuration = data_->GetMix(slot->animationName(), name);
    // An entry still waiting out its delay has shown nothing, so there is nothing to fade from.
    if (slot->started_) e->mixingFrom = slot;
  }
  Switch(track, e, true);
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::AddAnimation(int track, const std::string& name,
                                                                 bool loop, float delay) {
  auto e = MakeEntry(track, name, loop);
  if (!e) return nullptr;
  if (!std::isfinite(delay)) delay = 0;
  auto& slot = tracks_[static_cast<size_t>(track)];
  // On an empty track the entry takes the slot unstarted; AdvanceEntry counts the delay down and
  // raises Start.
  if (!slot) {
    slot = e;
    e->delay = std::max(0.0f, delay);
    return e;
  }
  TrackEntry* last = slot.get();
  while (last->next) last = last->next.get();
  e->mixDuration = data_->GetMix(last->animationName(), name);
  // With a previous length of 1.0 and a mix of 0.2, a delay of 0 gives 0.8 and a delay of -0.1
  // gives 0.7; the result never drops below 0.
  e->delay = delay > 0 ? delay : std::max(0.0f, last->AnimationEnd() - e->mixDuration + delay);
  last->next = e;
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)];
}

void SkeletonAnimationState::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void SkeletonAnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  auto old = tracks_[static_cast<size_t>(track)];
  // The slot is emptied before End is raised, so a listener sees the track cleared and can set a
  // new animation that stays.
  tracks_[static_cast<size_t>(track)] = nullptr;
  if (old) {
    old->next = nullptr;  // the queue goes with it, never started
    if (old->started_) EndEntry(old, false);
  }
}

bool SkeletonAnimationState::Current(int track, const TrackEntry* e) const {
  return static_cast<size_t>(track) < tracks_.size() &&
         tracks_[static_cast<size_t>(track)].get() == e;
}

// ended_ is set before notifying, so a listener that gets back here cannot raise End twice.
// Dropping mixingFrom keeps ended entries from holding a growing chain of older ones alive.
void SkeletonAnimationState::EndEntry(const std::shared_ptr<TrackEntry>& e, bool interrupted) {
  if (e->ended_) return;
  e->ended_ = true;
  if (interrupted) Notify(Kind::Interrupt, *e);
  Notify(Kind::End, *e);
  e->mixingFrom = nullptr;
}

void SkeletonAnimationState::Switch(int track, const std::shared_ptr<TrackEntry>& to,
                                    bool interrupt) {
  auto old = tracks_[static_cast<size_t>(track)];
  // The new entry is installed before the old one's End is raised; if a listener replaces it in
  // turn, the check below skips its Start.
  tracks_[static_cast<size_t>(track)] = to;
  if (old) {
    old->next = nullptr;
    if (old->started_) EndEntry(old, interrupt);
  }
  if (!Current(track, to.get())) return;  // a listener moved on already
  to->started_ = true;
  Notify(Kind::Start, *to);
}

void SkeletonAnimationState::Update(float deltaSeconds) {
  if (!std::isfinite(deltaSeconds)) return;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    // The copied pointer keeps the entry alive while listeners replace it.
    auto e = tracks_[i];
    if (e) AdvanceEntry(static_cast<int>(i), e, static_cast<double>(deltaSeconds) * timeScale);
  }
}

void SkeletonAnimationState::AdvanceEntry(int track, const std::shared_ptr<TrackEntry>& e,
                                          double dt) {
  double d = dt * e->timeScale;
  if (!e->started_) {
    e->delay -= static_cast<float>(d);
    if (e->delay > 0) return;
    // Time beyond the delay becomes play time: a delay of 0.1 and a step of 0.25 leave 0.15 to
    // play.
    d = -e->delay;
    e->delay = 0;
    e->started_ = true;
    Notify(Kind::Start, *e);
    if (!Current(track, e.get())) return;
  }
  if (e->mixingFrom) {
    e->mixTime += static_cast<float>(d);
    if (e->mixTime >= e->mixDuration) e->mixingFrom = nullptr;
  }
  const auto& anim = *e->animation_;
  double from = e->trackTime, to = from + d;
  // A copy, since Switch clears the old entry's next while this one is still needed.
  auto next = e->next;
  bool advanceQueue = next && to >= next->delay;
  // Stops at the hand-over point so that no later events fire. An entry queued with a delay
  // already passed starts from the current time, as playback must not step back.
  double stopAt = advanceQueue ? std::max<double>(next->delay, from) : to;

  bool ok = WalkClipEvents(anim.clip, e->loop, from, stopAt, &e->edgeFired_,
                           [&](const AnimationEvent& ev) {
                             // The event's position in the clip's list selects its payload, which
                             // relies on ev referring to the element itself and on both lists
                             // sharing one order.
                             size_t i = static_cast<size_t>(&ev - anim.clip.events.data());
                             SkeletonEvent out;
                             out.data = i < anim.payloads.size() ? &anim.payloads[i] : nullptr;
                             out.name = ev.functionName;
                             out.time = ev.time;
                             if (out.data) {
                               out.intValue = out.data->intValue;
                               out.floatValue = out.data->floatValue;
                               out.stringValue = out.data->stringValue;
                             }
                             NotifyEvent(*e, out);
                             // Tells the walk whether to go on; an event listener may have
                             // replaced this entry.
                             return Current(track, e.get());
                           });
  if (!ok) return;
  // Written after the walk, so event listeners still read the track time from before this step.
  e->trackTime = static_cast<float>(stopAt);

  double dur = anim.Duration();
  int loopsNow = 0;
  // A 0.5 s loop at 1.2 s has completed 2 cycles. The cap keeps the value within int. A loop of
  // zero length falls to the branch below and completes once.
  if (e->loop && dur > 0)
    loopsNow = static_cast<int>(std::min(std::floor(stopAt / dur), 2.0e9));
  else if (stopAt >= dur)
    loopsNow = 1;
  for (int n = 0; e->completedLoops_ < loopsNow && n < kMaxCompletesPerUpdate; ++n) {
    ++e->completedLoops_;
    Notify(Kind::Complete, *e);
    if (!Current(track, e.get())) return;
  }
  // Completions above the per-update limit are dropped, not deferred: a 0.01 s loop advanced by 5
  // s raises 100, then the count jumps to about 500.
  if (e->completedLoops_ < loopsNow) e->completedLoops_ = loopsNow;

  if (advanceQueue && e->next == next) {
    // Undoes this entry's time scale, since the next entry applies its own. At scale 2, moving
    // from 0.6 to 1.6 with a hand-over at 1.0 leaves 0.6 / 2 = 0.3 s.
    double leftover = e->timeScale != 0 ? (to - stopAt) / e->timeScale : 0;
    // Set before Switch so that Start listeners already see the cross-fade.
    next->mixingFrom = e;
    Switch(track, next, false);
    if (Current(track, next.get())) AdvanceEntry(track, next, leftover);
  }
}

void SkeletonAnimationState::Notify(Kind kind, TrackEntry& e) {
  // Iterates over a copy, so callbacks may subscribe or unsubscribe; one removed during the round
  // is still called in it. The entry's own callback comes last and is copied too, so it may
  // reassign itself.
  auto copy = listeners_;
  for (auto& l : copy)
    if (!l.isEvent && l.kind == kind && l.entry) l.entry(e);
  std::function<void(TrackEntry&)> own;
  switch (kind) {
    case Kind::Start:
      own = e.Start;
      break;
    case Kind::Interrupt:
      own = e.Interrupt;
      break;
    case Kind::End:
      own = e.End;
      break;
    case Kind::Complete:
      own = e.Complete;
      break;
  }
  if (own) own(e);
}

void SkeletonAnimationState::NotifyEvent(TrackEntry& e, const SkeletonEvent& ev) {
  auto copy = listeners_;
  for (auto& l : copy)
    if (l.isEvent && l.event) l.event(e, ev);
  if (auto own = e.Event) own(e, ev);
}

int SkeletonAnimationState::SubscribeEvent(EventListener fn) {
  // isEvent marks this as an event listener; the kind given here is ignored.
  listeners_.push_back({nextId_, Kind::Start, nullptr, std::move(fn), true});
  return nextId_++;
}
int SkeletonAnimationState::SubscribeStart(EntryListener fn) {
  listeners_.push_back({nextId_, Kind::Start, std::move(fn), nullptr, false});
  return nextId_++;
}
int SkeletonAnimationState::SubscribeEnd(EntryListener fn) {
  listeners_.push_back({nextId_, Kind::End, std::move(fn), nullptr, false});
  return nextId_++;
}
int SkeletonAnimationState::SubscribeComplete(EntryListener fn) {
  listeners_.push_back({nextId_, Kind::Complete, std::move(fn), nullptr, false});
  return nextId_++;
}
int SkeletonAnimationState::SubscribeInterrupt(EntryListener fn) {
  listeners_.push_back({nextId_, Kind::Interrupt, std::move(fn), nullptr, false});
  return nextId_++;
}
// An unknown id removes nothing.
void SkeletonAnimationState::Unsubscribe(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace engine
