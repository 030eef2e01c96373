/*
 * Holds the one installed host and the queue of messages on their way from it to scene objects.
 * Post only appends; DeliverPending, run as an early system, ticks the host and then sends what
 * has gathered. The first use of any member builds the shared state and registers that system,
 * along with a hook that empties the state on a reset.
 */
#include "engine/host/host.h"

#include <deque>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/host/null_host.h"

namespace engine {

namespace {

struct HostMessage {
  std::string objectName;
  std::string method;
  std::string arg;
};

struct HostState {
  std::shared_ptr<NativeHost> host = std::make_shared<NullHost>();
  bool developmentBuild = false;
  std::deque<HostMessage> queue;
};

HostState& State() {
  static HostState* state = [] {
    auto* s = new HostState();  // kept to exit: late statics may still post
    // A reset is a fresh run: no host, nothing queued.
    Runtime::Get().AddResetHook([s] {
      s->host = std::make_shared<NullHost>();
      s->developmentBuild = false;
      s->queue.clear();
    });
    Runtime::Get().AddSystem(Phase::Early, [] { Host::DeliverPending(); });
    return s;
  }();
  return *state;
}

}  // namespace

void Host::Install(std::shared_ptr<NativeHost> host) {
  State().host = host ? std::move(host) : std::make_shared<NullHost>();
}

std::shared_ptr<NativeHost> Host::Current() { return State().host; }

std::shared_ptr<NativeHost> Host::Activity() {
  auto& s = State();
  // The flag hides even a reachable host from the bridge, but DeliverPending still ticks that
  // host.
  if (s.developmentBuild || !s.host->Reachable()) return nullptr;
  return s.host;
}

bool Host::DevelopmentBuild() { return State().developmentBuild; }
void Host::SetDevelopmentBuild(bool value) { State().developmentBuild = value; }

void Host::Post(const std::string& objectName, const std::string& method, const std::string& arg) {
  State().queue.push_back({objectName, method, arg});
}

size_t Host::PendingCount() { return State().queue.size(); }

void Host::DeliverPending() {
  auto& s = State();
  auto host = s.host;  // the host may be replaced by a handler
  // Ticking comes before the queue is looked at, so answers the host posts from its Tick go out in
  // this same frame.
  host->Tick(Time::UnscaledDeltaTime());
  if (s.queue.empty()) return;
  std::deque<HostMessage> batch;
  // Handlers may post while the batch is being sent. Their messages land in the emptied queue,
  // which leaves this loop's container untouched and cannot keep it running forever.
  batch.swap(s.queue);
  for (auto& m : batch) {
    if (!Runtime::Get().SendMessageTo(m.objectName, m.method, m.arg))
      Console::Warning("Host message " + m.method + " dropped: no object \"" + m.objectName +
                       "\" takes it");
  }
}

}  // namespace engine
