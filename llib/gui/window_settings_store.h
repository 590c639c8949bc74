// Where windows keep their stored size, position and maximised state: integer and boolean
// values by settings section and key. The settings store plugs its own store in; until it
// does (and in tests) the values live in memory for the program's run.
#pragma once

#include <map>
#include <string>
#include <utility>

class LWindowSettingsStore {
public:
  virtual ~LWindowSettingsStore() = default;
  // False (value untouched) when nothing is stored under the key.
  virtual bool GetInt(const char* section, const char* key, int* value) = 0;
  virtual void SetInt(const char* section, const char* key, int value) = 0;
  virtual bool GetBool(const char* section, const char* key, bool* value) = 0;
  virtual void SetBool(const char* section, const char* key, bool value) = 0;

  // The store windows use now; null puts the in-memory store back. The store is not owned.
  static LWindowSettingsStore& Current();
  static void SetCurrent(LWindowSettingsStore* store);
};

class LWindowSettingsStoreMemory : public LWindowSettingsStore {
public:
  bool GetInt(const char* section, const char* key, int* value) override;
  void SetInt(const char* section, const char* key, int value) override;
  bool GetBool(const char* section, const char* key, bool* value) override;
  void SetBool(const char* section, const char* key, bool value) override;
  void Clear() { values_.clear(); }

private:
  std::map<std::pair<std::string, std::string>, int> values_;
};
