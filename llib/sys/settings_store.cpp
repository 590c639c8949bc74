/*
 * Reads, writes and deletes string settings in the user's preferences domain, under flat keys made
 * of a section, a '/' and a key. The functions without a user argument pass the current user to
 * the general ones, which build the full key, check it and work on the domain. Wide strings and
 * monikers are converted and take the same path as plain strings. Writes end in
 * _LSettingsSynchronizeAfterWrite, which an open LSettingsWriteBatch on the same thread puts off.
 * Failures to save meet in LSettingsSynchronizeDomain, which tells the handler once.
 */
#include "llib/sys/settings_store.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "llib/gen/cf_string.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/settings_domain.h"

platform::sys::PreferencesDomain& LSettingsGetDomain(LSettingsUserRef) {
  return platform::sys::PreferencesDomain::Shared(kLSettingsDomainName);
}

bool LSettingsIsValidKey(const char* key) {
  // The key is valid when its valid prefix reaches the closing zero. In "ab" followed by a stray
  // byte 0xFF the prefix is 2 long and key[2] is not zero, so the key is refused.
  return key != nullptr && key[0] != 0 && key[LUTF8ValidPrefixLength(key)] == 0;
}

std::string_view LSettingsValidValue(const char* value) {
  if (value == nullptr) return {};
  // The view points into value and has no zero at its end, so value must outlive it and callers
  // copy it before they need a C string.
  return std::string_view(value, LUTF8ValidPrefixLength(value));
}

void _LSettingGetFullKeyName(LSettingsKeyBuffer& out, const char* section, const char* key) {
  if (section == nullptr) section = "";
  if (key == nullptr) key = "";
  size_t sectionLength = strlen(section);
  // "Video" and "Video/" with the key "Size" both give "Video/Size". An empty section gives
  // "/Size", and an empty key gives the record's own key, "Video/".
  bool slash = sectionLength == 0 || section[sectionLength - 1] != '/';
  std::string full = section;
  if (slash) full += '/';
  full += key;
  // One byte of the buffer is kept for the closing zero. Reading, writing and deleting all build
  // their keys here, so a long name is cut alike for each of them.
  size_t n = LUTF8CutLength(full.c_str(), full.size(), kLSettingsKeySize - 1);
  memcpy(out, full.data(), n);
  out[n] = 0;
}

namespace {

// How many write batches this thread is inside.
thread_local int tBatchDepth = 0;

void CopyCut(char* out, const char* text) { LUTF8CopyCut(out, text ? text : "", 259); }

bool GetValue(LSettingsUserRef user, const char* section, const char* key, std::string& value) {
  LSettingsKeyBuffer full;
  _LSettingGetFullKeyName(full, section, key);
  // An invalid key and a key without a value both come back as false, and the readers then use
  // their fallback.
  return LSettingsIsValidKey(full) && LSettingsGetDomain(user).Get(full, &value);
}

bool SetValue(LSettingsUserRef user, const char* fullKey, std::string_view value) {
  if (!LSettingsIsValidKey(fullKey)) return false;
  platform::sys::PreferencesDomain& domain = LSettingsGetDomain(user);
  domain.Set(fullKey, value);
  // Inside a write batch this is true at once: the value is set in the domain, but not yet
  // synchronised.
  return _LSettingsSynchronizeAfterWrite(user);
}

bool RemoveValue(LSettingsUserRef user, const char* section, const char* key) {
  LSettingsKeyBuffer full;
  _LSettingGetFullKeyName(full, section, key);
  if (!LSettingsIsValidKey(full)) return false;
  platform::sys::PreferencesDomain& domain = LSettingsGetDomain(user);
  domain.Remove(full);
  // A removal synchronises directly, so a write batch does not put it off.
  return LSettingsSynchronizeDomain(domain);
}

}  // namespace

bool _LSettingGetString(LSettingsUserRef user, const char* section, const char* key, const char* fallback,
                        char* out) {
  std::string value;
  if (!GetValue(user, section, key, value)) {
    CopyCut(out, fallback);
    return false;
  }
  // A value with bytes that are not UTF-8 is given up to the first of them, and the call still
  // counts as found.
  CopyCut(out, std::string(LSettingsValidValue(value.c_str())).c_str());
  return true;
}

bool _LSettingGetString(LSettingsUserRef user, const char* section, const char* key, const char* fallback,
                        LStringLongTemplate<char>& out) {
  std::string value;
  if (!GetValue(user, section, key, value)) {
    out = fallback ? fallback : "";
    return false;
  }
  out = std::string(LSettingsValidValue(value.c_str())).c_str();
  return true;
}

bool _LSettingSetString(LSettingsUserRef user, const char* section, const char* key, const char* value) {
  LSettingsKeyBuffer full;
  _LSettingGetFullKeyName(full, section, key);
  return SetValue(user, full, LSettingsValidValue(value));
}

bool _LSettingGetUnicodeString(LSettingsUserRef user, const char* section, const char* key,
                               const wchar_t* fallback, wchar_t* out) {
  std::string value;
  if (!GetValue(user, section, key, value)) {
    LCFString(fallback ? fallback : L"").GetString(out, 260);
    return false;
  }
  LCFString(value.c_str()).GetString(out, 260);
  return true;
}

bool _LSettingSetUnicodeString(LSettingsUserRef user, const char* section, const char* key, const wchar_t* value) {
  LCFString text(value ? value : L"");
  return _LSettingSetString(user, section, key, text.GetUTF8());
}

bool _LSettingDeleteItem(LSettingsUserRef user, const char* section, const char* key) {
  bool removed = RemoveValue(user, section, key);
  LStringLongTemplate<char> twin;
  twin.sprintf("__%s", key ? key : "");
  // Deleting "Account" also deletes "__Account", where its password is kept. Both removals run
  // before the results are joined, so a failure of the first does not leave the second undone.
  bool twinRemoved = RemoveValue(user, section, twin.GetString());
  return removed && twinRemoved;
}

bool _LSettingDeleteSection(LSettingsUserRef user, const char* section) {
  std::string prefix = section ? section : "";
  // With the '/' added, deleting "Video" leaves "VideoCapture/Size" alone. A null or empty section
  // becomes "/", which matches the keys stored with an empty section and not the whole domain.
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  platform::sys::PreferencesDomain& domain = LSettingsGetDomain(user);
  std::vector<std::string> keys = domain.CopyKeysWithPrefix(prefix);
  // A section without keys counts as deleted, and nothing is synchronised for it.
  if (keys.empty()) return true;
  for (const std::string& key : keys) domain.Remove(key);
  return LSettingsSynchronizeDomain(domain);
}

bool _LSettingTestKeyExists(LSettingsUserRef user, const char* fullKey) {
  return LSettingsIsValidKey(fullKey) && LSettingsGetDomain(user).Contains(fullKey);
}

bool _LUserSettingGetString(const char* section, const char* key, const char* fallback, char* out) {
  return _LSettingGetString(kLSettingsCurrentUser, section, key, fallback, out);
}

bool _LUserSettingGetString(const char* section, const char* key, const char* fallback,
                            LStringLongTemplate<char>& out) {
  return _LSettingGetString(kLSettingsCurrentUser, section, key, fallback, out);
}

bool LUserSettingSetString(const char* section, const char* key, const char* value) {
  return _LSettingSetString(kLSettingsCurrentUser, section, key, value);
}

bool LSettingGetUnicodeString(const char* section, const char* key, const wchar_t* fallback, wchar_t* out) {
  return _LSettingGetUnicodeString(kLSettingsCurrentUser, section, key, fallback, out);
}

bool LSettingSetUnicodeString(const char* section, const char* key, const wchar_t* value) {
  return _LSettingSetUnicodeString(kLSettingsCurrentUser, section, key, value);
}

bool LSettingSetMoniker(const char* section, const char* key, const char* value) {
  wchar_t wide[260];
  LCFString(value ? value : "").GetString(wide, 260);
  // The value is stored as a wide string setting, so it can be read by LSettingGetUnicodeString as
  // well.
  return LSettingSetUnicodeString(section, key, wide);
}

bool LSettingGetMoniker(const char* section, const char* key, const char* fallback, char* out) {
  wchar_t wideFallback[260], wide[260];
  LCFString(fallback ? fallback : "").GetString(wideFallback, 260);
  // The fallback is made wide first, so that a found value and the fallback come back through the
  // same conversion below.
  bool found = LSettingGetUnicodeString(section, key, wideFallback, wide);
  LCFString(wide).GetString(out, 260);
  return found;
}

bool LUserSettingTestExists(const char* section, const char* key) {
  LSettingsKeyBuffer full;
  _LSettingGetFullKeyName(full, section, key);
  return _LSettingTestKeyExists(kLSettingsCurrentUser, full);
}

bool LUserSettingTestKeyFullPathExists(LSettingsUserRef user, const char* fullKey) {
  return _LSettingTestKeyExists(user, fullKey);
}

bool LUserSettingDeleteItem(const char* section, const char* key) {
  return _LSettingDeleteItem(kLSettingsCurrentUser, section, key);
}

bool LUserSettingDeleteSection(const char* section) { return _LSettingDeleteSection(kLSettingsCurrentUser, section); }

namespace {

// Guards the handler and the flag below, which any thread that saves settings may use.
std::mutex gFailureLock;
std::function<void(const std::string&)> gFailureHandler;
bool gFailureTold = false;

}  // namespace

void LSettingsSetWriteFailureHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard<std::mutex> hold(gFailureLock);
  gFailureHandler = std::move(handler);
  // A newly set handler has been told nothing yet, so the next failure goes to it.
  gFailureTold = false;
}

bool LSettingsSynchronizeDomain(platform::sys::PreferencesDomain& domain) {
  if (domain.Synchronize()) return true;
  // Told once a run: every later change fails the same way.
  std::function<void(const std::string&)> tell;
  {
    std::lock_guard<std::mutex> hold(gFailureLock);
    // Without a handler the flag stays unset, as nobody has been told.
    if (gFailureTold || !gFailureHandler) return false;
    gFailureTold = true;
    // The handler is copied so that it can be called after the lock is released. If it were called
    // under the lock, a handler that changes a setting and fails again, or that sets another
    // handler, would wait for a mutex its own thread holds. As the flag is already set, such a
    // nested failure just returns false.
    tell = gFailureHandler;
  }
  tell("Your settings cannot be saved, so the changes made to them now will be lost when the program ends.\n\n" +
       domain.GetFailure() + ".");
  return false;
}

bool LSettingsSynchronize(LSettingsUserRef user) { return LSettingsSynchronizeDomain(LSettingsGetDomain(user)); }

// The depth belongs to the calling thread, so a batch on one thread does not hold back the writes
// of another.
bool _LSettingsSynchronizeAfterWrite(LSettingsUserRef user) { return tBatchDepth > 0 || LSettingsSynchronize(user); }

// Batches may be nested. Each must end on the thread where it began, because the destructor lowers
// that thread's own count.
LSettingsWriteBatch::LSettingsWriteBatch() { ++tBatchDepth; }

LSettingsWriteBatch::~LSettingsWriteBatch() {
  // Only the outermost batch synchronises, once for all the writes made inside it. A destructor
  // can return no result, so a failure here is known only through the write-failure handler.
  if (--tBatchDepth == 0) LSettingsSynchronize();
}

const char* LSettingsGetStoreFilePath(LSettingsUserRef user) { return LSettingsGetDomain(user).GetFilePath().c_str(); }
