/*
 * Two parts drive one percent value: the LoadScene routine waits for the added conditions, lifts
 * the bar to MinProgress and starts the scene load, while Update raises it during the load,
 * applies the download cap, draws it and passes it on. Update does nothing until loadGameLevel
 * sets ShowLoadBar. OnSceneLoaded clears that flag, which leaves the last value standing for the
 * overlay.
 */
#include "interface/ui_loading.h"

#include <algorithm>

#include "content/update/download_helper.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "foundation/tools.h"
#include "interface/ui_fake_loading.h"

namespace game {

void UILoading::Awake() {
  SingletonScene<UILoading>::Awake();
  if (LoadSliderGroup) {
    Tools::SetGroupState(LoadSliderGroup.Get(), false);
    LoadSliderGroup->gameObject()->SetActive(false);
  }
  ShowLoadBar = false;
}

void UILoading::loadGameLevel() {
  ShowLoadBar = true;
  if (LoadSliderGroup) {
    LoadSliderGroup->gameObject()->SetActive(true);
    Tools::SetGroupState(LoadSliderGroup.Get(), true);
  }
  loadingProgress = 0;
  SetLoadSlider(loadingProgress);
  InitSize();
  StartRoutine(LoadScene());
}

engine::Routine UILoading::LoadScene() {
  loadingProgress = 0;
  while (!LoadLockOpDic.empty()) {
    // The wait is copied out before the erase, so it outlives its entry. The loop looks again
    // after each one and so picks up conditions added meanwhile.
    const std::string first = LoadLockOpDic.begin()->first;
    auto condition = *LoadLockOpDic.get(first);
    LoadLockOpDic.erase(first);
    if (condition) co_await condition;
  }
  while (loadingProgress < MinProgress) {
    loadingProgress += kRisePerSecond * engine::Time::UnscaledDeltaTime();
    if (loadingProgress >= MinProgress) break;
    co_await engine::WaitForNextFrame();
  }
  async = engine::Runtime::Get().LoadSceneAsync(kGameSceneName);
  // The switch may have destroyed this object by the time the callback fires, so it tests a Ref
  // instead of using a bare this.
  engine::Ref<UILoading> self(this);
  async->completed.push_back([self] {
    if (self) self->OnSceneLoaded();
  });
  // The member keeps the operation alive as long as this routine runs.
  const engine::SceneLoadOperation* operation = async.get();
  co_await engine::WaitUntil([operation] { return operation->isDone; });
}

void UILoading::Update() {
  if (!ShowLoadBar) return;
  const float dt = engine::Time::UnscaledDeltaTime();
  if (async) {
    if (loadingProgress < TopProgress) loadingProgress += kLoadRisePerSecond * dt;
  } else if (!LoadList.empty()) {
    if (loadingProgress <= TopProgress) {
      // Nothing to measure counts as nothing done yet.
      const float cap = AllSize > 0 ? GetCurSize() / AllSize * TopProgress : 0.0f;
      // With half the bytes in, the cap is 0.5 * 96 = 48, and a value above it is pulled back,
      // including what LoadScene's loop added.
      loadingProgress = std::clamp(loadingProgress + kRisePerSecond * dt, 0.0f, cap);
    }
    // Runs backwards so an erase does not shift the jobs still to visit. The size moves to
    // finishSize, which keeps it in GetCurSize.
    for (size_t i = LoadList.size(); i-- > 0;) {
      if (LoadList[i] && LoadList[i]->IsDownloadSuccess) {
        finishSize += LoadList[i]->NeedDownloadSize;
        LoadList.erase(LoadList.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  loadingProgress = std::min(loadingProgress, 100.0f);
  SetLoadSlider(loadingProgress);
  UIFakeLoading::loadingProgress = loadingProgress;
}

void UILoading::OnSceneLoaded() {
  LoadList.clear();
  ShowLoadBar = false;
  async.reset();
}

void UILoading::SetLoadSlider(float value) {
  UIFakeLoading::ShowValue(LoadSlider.Get(), LoadSliderLabel.Get(), value);
}

// Counts the jobs present now. AddLoading does not touch AllSize, so a job added later needs
// another call to be counted.
void UILoading::InitSize() {
  AllSize = 0;
  for (const auto& job : LoadList)
    if (job) AllSize += job->NeedDownloadSize;
  finishSize = 0;
}

float UILoading::GetCurSize() const {
  float size = finishSize;
  for (const auto& job : LoadList)
    if (job) size += job->GetDownloadSize();
  return size;
}

void UILoading::AddLoading(std::shared_ptr<DownloadHelper> newload) {
  if (!newload) return;
  engine::Console::Info("add loading:" + newload->SourceID);
  for (auto& job : LoadList) {
    // A finished job with the same SourceID is replaced in place; an unfinished one stays and the
    // new job is appended.
    if (job && job->SourceID == newload->SourceID && job->IsFinishDown) {
      job = std::move(newload);
      return;
    }
  }
  LoadList.push_back(std::move(newload));
}

void UILoading::AddLoadCondition(const std::string& name,
                                 std::shared_ptr<engine::CustomWait> condition) {
  // The first condition under a name wins; a later one is dropped.
  if (!LoadLockOpDic.contains(name)) LoadLockOpDic.insert_or_assign(name, std::move(condition));
}

float UILoading::GetOtherSize() const { return std::max(AllSize - GetCurSize(), 0.0f); }

bool UILoading::IsShowAnimaEffect() const {
  if (!ShowLoadBar) return true;
  return GetOtherSize() > 1024000 && !async;
}

bool UILoading::IsInDownloading() const {
  return std::any_of(LoadList.begin(), LoadList.end(),
                     [](const auto& job) { return job && !job->IsDownloadSuccess; });
}

}  // namespace game
