/*
 * Answers what the screens ask by calling a slot that another folder has filled, or by taking a
 * fallback while the slot is empty. Questions with a plain value go through Ask, the two ad
 * requests turn to the host platform themselves, and the commands without a result do nothing.
 * Every empty path also passes through Missing, which keeps a set of slot names so that the
 * console hears of each one once.
 */
#include "interface/game_hooks.h"

#include <set>

#include "content/native/platform.h"
#include "engine/core/console.h"

namespace game {

namespace {

engine::Resettable<std::set<std::string>>& Reported() {
  static engine::Resettable<std::set<std::string>> reported;
  return reported;
}

// The slot is tested on every call, so an answer filled in later takes over from the fallback at
// once.
template <class R, class... A>
R Ask(engine::Resettable<std::function<R(A...)>>& slot, const char* name, R fallback, A... args) {
  if (slot) return (*slot)(args...);
  GameHooks::Missing(name);
  return fallback;
}

}  // namespace

void GameHooks::Missing(const std::string& slot) {
  // insert reports true only for a new name, so a slot asked every frame still warns once.
  if (Reported()->insert(slot).second)
    engine::Console::Warning("No game director answer for " + slot + "; using its fallback");
}

GameType GameHooks::CurGameType() { return Ask(curGameType, "curGameType", GameType::None); }

GameState GameHooks::GetCurrentGameState() {
  return Ask(CurrentGameState, "CurrentGameState", GameState::Home);
}

bool GameHooks::IsClassGame() {
  GameType t = CurGameType();
  return t == GameType::Find || t == GameType::Match;
}

bool GameHooks::GetFirstPlayLevel() { return Ask(FirstPlayLevel, "FirstPlayLevel", false); }

bool GameHooks::GetIsInPremium() { return Ask(IsInPremium, "IsInPremium", false); }

bool GameHooks::RunDirShowInterAd() {
  // A filled slot's answer is final: when it returns false, the host is not tried as well.
  if (DirShowInterAd) return (*DirShowInterAd)();
  Missing("DirShowInterAd");
  if (!Platform::IsShowInterstitialAdsReady()) return false;
  Platform::ShowAdsInterstitial();
  return true;
}

bool GameHooks::RunShowRewardVideo() {
  if (ShowRewardVideo) return (*ShowRewardVideo)();
  Missing("ShowRewardVideo");
  Platform* platform = Platform::Instance();
  if (!platform || !platform->IsVideoAdsReady()) return false;
  platform->ShowVideoAds();
  return true;
}

void GameHooks::RunFinishRate() {
  if (FinishRate)
    (*FinishRate)();
  else
    Missing("FinishRate");
}

void GameHooks::RunUnLoadMap() {
  if (UnLoadMap)
    (*UnLoadMap)();
  else
    Missing("UnLoadMap");
}

MapFindCounts GameHooks::GetMapCounts() { return Ask(MapCounts, "MapCounts", MapFindCounts{}); }

float GameHooks::GetMapOrthographicSize() {
  return Ask(MapOrthographicSize, "MapOrthographicSize", 0.0f);
}

void GameHooks::SetGamePlayPause(bool ispause) {
  if (SetPauseState)
    (*SetPauseState)(ispause);
  else
    Missing("SetPauseState");
}

void GameHooks::RunEffect(engine::Resettable<std::function<void(engine::ParticleSystem*)>>& slot,
                          const char* name, engine::ParticleSystem* ps) {
  if (slot)
    (*slot)(ps);
  else
    Missing(name);
}

}  // namespace game
