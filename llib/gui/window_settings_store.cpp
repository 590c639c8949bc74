/*
 * Chooses the store that windows read and write through: the one last given to SetCurrent, or a
 * shared in-memory map when that is null.
 */
#include "llib/gui/window_settings_store.h"

namespace {

// Allocated once and never deleted, so the reference stays usable while other static objects are
// destroyed at exit.
LWindowSettingsStoreMemory& MemoryStore() {
  static LWindowSettingsStoreMemory& store = *new LWindowSettingsStoreMemory;
  return store;
}

LWindowSettingsStore*& CurrentStore() {
  static LWindowSettingsStore* store = nullptr;
  return store;
}

}  // namespace

LWindowSettingsStore& LWindowSettingsStore::Current() {
  LWindowSettingsStore* store = CurrentStore();
  return store != nullptr ? *store : MemoryStore();
}

void LWindowSettingsStore::SetCurrent(LWindowSettingsStore* store) { CurrentStore() = store; }

bool LWindowSettingsStoreMemory::GetInt(const char* section, const char* key, int* value) {
  auto it = values_.find({section, key});
  if (it == values_.end())
    return false;
  *value = it->second;
  return true;
}

void LWindowSettingsStoreMemory::SetInt(const char* section, const char* key, int value) {
  values_[{section, key}] = value;
}

// Booleans share the integer map, so a key written by SetInt is found here too: a stored 5 reads
// as true.
bool LWindowSettingsStoreMemory::GetBool(const char* section, const char* key, bool* value) {
  int stored = 0;
  if (!GetInt(section, key, &stored))
    return false;
  *value = stored != 0;
  return true;
}

void LWindowSettingsStoreMemory::SetBool(const char* section, const char* key, bool value) {
  SetInt(section, key, value ? 1 : 0);
}
