#pragma once
// The installed native host, the activity handle the bridge takes, and the queue of host
// messages delivered at the start of each frame (an early engine system).

#include <cstddef>
#include <memory>
#include <string>

#include "engine/host/native_host.h"

namespace engine {

class Host {
 public:
  // Installs the host the game talks to; none installs the null host.
  static void Install(std::shared_ptr<NativeHost> host);
  // Never empty: the null host until another is installed.
  static std::shared_ptr<NativeHost> Current();
  // The host activity: empty in development builds and when the host cannot be reached.
  static std::shared_ptr<NativeHost> Activity();

  // The engine's development-build flag.
  static bool DevelopmentBuild();
  static void SetDevelopmentBuild(bool value);

  // Host messages, by object name, method name and one text argument. Messages posted while
  // others are being delivered wait for the next frame.
  static void Post(const std::string& objectName, const std::string& method,
                   const std::string& arg);
  static size_t PendingCount();
  // Ticks the host and delivers what is queued; the early system calls it.
  static void DeliverPending();
};

}  // namespace engine
