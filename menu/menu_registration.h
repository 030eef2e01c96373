#pragma once

namespace game {

// The menu's components by the names screen templates use.
void RegisterMenuComponents();

}  // namespace game
