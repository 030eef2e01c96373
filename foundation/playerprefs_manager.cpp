/*
 * Passes typed reads and writes straight to the shared engine store, so no value is cached here.
 * Its own state is two flags and a handle: setters called with save, and Save itself, raise
 * isStartSave, while the Enter and Exit methods drive isStopSaveStatus through a timed routine.
 * Setters write whatever the stop-save flag says.
 */
#include "foundation/playerprefs_manager.h"

#include "engine/data/kv_store.h"

namespace game {

namespace {
engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }
}  // namespace

int32_t PlayerprefsManager::GetValueInt(const std::string& key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}

bool PlayerprefsManager::GetValueBool(const std::string& key, bool defaultValue) {
  // The default travels as 1 or 0 too, so a missing key with default true gives 1 != 0, which is
  // true.
  return Store().GetInt(key, defaultValue ? 1 : 0) != 0;
}

float PlayerprefsManager::GetValueFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

std::string PlayerprefsManager::GetValueString(const std::string& key,
                                               const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}

void PlayerprefsManager::SetValueInt(const std::string& key, int32_t value, bool save) {
  Store().SetInt(key, value);
  // With save false the mark keeps its value, so an earlier request is not withdrawn.
  if (save) isStartSave = true;
}

void PlayerprefsManager::SetValueBool(const std::string& key, bool value, bool save) {
  SetValueInt(key, value ? 1 : 0, save);
}

void PlayerprefsManager::SetValueFloat(const std::string& key, float value, bool save) {
  Store().SetFloat(key, value);
  if (save) isStartSave = true;
}

void PlayerprefsManager::SetValueString(const std::string& key, const std::string& value,
                                        bool save) {
  Store().SetString(key, value);
  if (save) isStartSave = true;
}

bool PlayerprefsManager::HasKey(const std::string& key) { return Store().HasKey(key); }

void PlayerprefsManager::RemoveKey(const std::string& key) {
  if (Store().HasKey(key)) Store().DeleteKey(key);
}

void PlayerprefsManager::Save() { isStartSave = true; }

void PlayerprefsManager::DeleteAll() { Store().DeleteAll(); }

void PlayerprefsManager::EnterStopSaveStatus() {
  isStopSaveStatus = true;
  // The old wait must end first: entering at 0 s and again at 6 s then clears at 16 s, not at 10
  // s.
  if (stopSaveRoutine) StopRoutine(stopSaveRoutine);
  stopSaveRoutine = StartRoutine(ClearStopSaveAfter(10.0f));
}

void PlayerprefsManager::EnterStopSaveStatus(float seconds) {
  isStopSaveStatus = true;
  StartRoutine(ClearStopSaveAfter(seconds));
}

void PlayerprefsManager::ExitStopSaveStatus() {
  isStopSaveStatus = false;
  // A wait left running could clear the flag early for a later Enter with its own duration.
  if (stopSaveRoutine) StopRoutine(stopSaveRoutine);
  stopSaveRoutine = {};
}

engine::Routine PlayerprefsManager::ClearStopSaveAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  isStopSaveStatus = false;
}

}  // namespace game
