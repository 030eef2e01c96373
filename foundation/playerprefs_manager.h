#pragma once
// The one wrapper through which the game reads and writes the key-value store: typed get with
// the caller's default, typed set, has and remove. Flags are integers (1 or 0); any non-zero
// integer reads as true here. A set is visible at once; the engine commits it at the end of the
// frame, and the game flushes on focus loss and quit.

#include <cstdint>
#include <string>

#include "engine/core/routine.h"
#include "foundation/singleton.h"

namespace game {

class PlayerprefsManager : public SingletonDontDestory<PlayerprefsManager> {
 public:
  // Reads: the caller's default when the key is missing or holds another kind.
  int32_t GetValueInt(const std::string& key, int32_t defaultValue);
  bool GetValueBool(const std::string& key, bool defaultValue);
  float GetValueFloat(const std::string& key, float defaultValue);
  std::string GetValueString(const std::string& key, const std::string& defaultValue);

  // Writes: stored at once; save also sets the pending-flush mark.
  void SetValueInt(const std::string& key, int32_t value, bool save);
  void SetValueBool(const std::string& key, bool value, bool save);
  void SetValueFloat(const std::string& key, float value, bool save);
  void SetValueString(const std::string& key, const std::string& value, bool save);

  bool HasKey(const std::string& key);
  // Nothing when the key is missing.
  void RemoveKey(const std::string& key);
  // Sets the pending-flush mark.
  void Save();

  // Offered with no caller.
  void DeleteAll();
  void NewPlayer() {}
  void DelLocalUserInfo() {}
  // The stop-save flag: the first form clears it again after 10 s (restarting that wait), the
  // second after `seconds`; Exit clears it and stops the 10 s wait.
  void EnterStopSaveStatus();
  void EnterStopSaveStatus(float seconds);
  void ExitStopSaveStatus();

  // The pending-flush mark; nothing clears it and nothing acts on it.
  bool IsStartSave() const { return isStartSave; }
  bool IsStopSaveStatus() const { return isStopSaveStatus; }

 private:
  engine::Routine ClearStopSaveAfter(float seconds);

  bool isStartSave = false;
  float lastSaveTime = 0;  // never written
  bool isStopSaveStatus = false;
  engine::RoutineHandle stopSaveRoutine;
};

}  // namespace game
