/*
 * Counts frames and, once more than updateInterval seconds of real time have passed, writes their
 * average rate to the label and starts a new count.
 */
#include "content/native/show_fps.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/data/format.h"
#include "foundation/quality_manager.h"

namespace game {

void ShowFps::Start() {
  lastInterval = engine::Time::RealtimeSinceStartup();
  frames = 0;
}

void ShowFps::Update() {
  ++frames;
  const double now = engine::Time::RealtimeSinceStartup();
  if (now <= lastInterval + updateInterval) return;
  // 60 frames over 1.0 s give 60 FPS and 1000 / 60 = 16.7 ms.
  const float fps = static_cast<float>(frames / (now - lastInterval));
  const float ms = 1000.0f / std::max(fps, 0.00001f);
  if (FpsLabel)
    FpsLabel->SetText(std::string(ToString(QualityManager::CurrentQuality())) +
                      engine::Format(" {0:F1}ms {1:F2}FPS", ms, fps));
  frames = 0;
  lastInterval = now;
}

}  // namespace game
