/*
 * Hands each reset hook to the runtime that Runtime::Get() returns.
 */
#include "engine/core/resettable.h"

#include "engine/core/runtime.h"

namespace engine::resettable_detail {

void AddResetHook(std::function<void()> hook) { Runtime::Get().AddResetHook(std::move(hook)); }

}  // namespace engine::resettable_detail
