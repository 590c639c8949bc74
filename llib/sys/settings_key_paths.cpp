/*
 * Treats the flat keys of the settings domain as a tree by cutting them at '/'. It creates the
 * missing records above a path, lists the names below a prefix in order, finds records by position
 * and renames a record with all that lies below it. No state is kept here: the caller's current
 * name or index carries a listing from one call to the next. Creating records synchronises through
 * _LSettingsSynchronizeAfterWrite, which an open write batch puts off, while renaming synchronises
 * at once.
 */
#include "llib/sys/settings_key_paths.h"

#include <cstring>
#include <string>
#include <vector>

#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/settings_domain.h"

namespace {

// The last component, one trailing '/' ignored.
std::string PrimaryKey(std::string_view path) {
  // "Settings/Video/" must give "Video"; with its closing '/' left on, the text after the last '/'
  // would be empty.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void CopyCut(char* out, const std::string& text) { LUTF8CopyCut(out, text.c_str(), 259); }

}  // namespace

void _LSettingMakePrimaryKeyFromPath(LStringLongTemplate<char>& out, const char* path) {
  out = PrimaryKey(path ? path : "").c_str();
}

void _LSettingMakePrimaryKeyFromPath(char* out, const char* path) { CopyCut(out, PrimaryKey(path ? path : "")); }

bool _LSettingMakeParentKeyPath(LSettingsUserRef user, const char* path) {
  if (path == nullptr) return true;
  while (*path == '/') ++path;
  platform::sys::PreferencesDomain& domain = LSettingsGetDomain(user);
  bool created = false;
  std::string_view text = path;
  for (size_t at = 0; at < text.size(); ++at) {
    // Only the last '/' of a run ends a prefix. "Settings/Video/Size" gives "Settings/" with the
    // value "Settings" and "Settings/Video/" with the value "Video"; "Size" has no '/' after it,
    // so no key is made for it.
    if (text[at] != '/' || (at + 1 < text.size() && text[at + 1] == '/')) continue;
    std::string prefix(text.substr(0, at + 1));
    if (!LSettingsIsValidKey(prefix.c_str()) || domain.Contains(prefix)) continue;
    domain.Set(prefix, PrimaryKey(prefix));
    created = true;
  }
  // When every prefix was there already, nothing is synchronised and the call succeeds.
  return !created || _LSettingsSynchronizeAfterWrite(user);
}

namespace {

// Case-insensitive order, names that differ only in case by their bytes: a total order,
// so that stepping past "B" still finds "b".
int CompareKeys(const char* a, const char* b) {
  const int c = tstricmp(a, b);
  return c != 0 ? c : strcmp(a, b);
}

// The smallest part, as _LSettingPlistGetNextKey describes it.
bool NextKey(LSettingsUserRef user, const char* prefix, const char* current, std::string& best) {
  std::string_view after = current ? current : "";
  size_t skip = prefix ? strlen(prefix) : 0;
  bool found = false;
  LSettingsGetDomain(user).VisitKeysWithPrefix(prefix ? prefix : "", [&](const std::string& key, const std::string&) {
    std::string_view rest = std::string_view(key).substr(skip);
    // With the prefix "Set/", the key "Set/Video/Size" gives the part "Video", and so does each
    // other key below that record. Such repeats do no harm, as only a strictly smaller part
    // replaces best.
    rest = rest.substr(0, rest.find('/'));
    if (rest.empty()) return true;
    std::string part(rest);
    if (CompareKeys(part.c_str(), std::string(after).c_str()) <= 0) return true;
    if (!found || CompareKeys(part.c_str(), best.c_str()) < 0) {
      best = std::move(part);
      found = true;
    }
    return true;
  });
  return found;
}

}  // namespace

bool _LSettingPlistGetNextKey(LSettingsUserRef user, const char* prefix, const char* current, char* out) {
  std::string best;
  bool found = NextKey(user, prefix, current, best);
  CopyCut(out, found ? best : std::string());
  return found;
}

bool _LSettingPlistGetNextKey(LSettingsUserRef user, const char* prefix, const char* current,
                              LStringLongTemplate<char>& out) {
  std::string best;
  bool found = NextKey(user, prefix, current, best);
  out = found ? best.c_str() : "";
  return found;
}

bool _LSettingFindRecord(LSettingsUserRef user, LStringLongTemplate<char>& out, size_t& index, const char* section,
                         const char* key) {
  std::string prefix;
  if (key && key[0]) {
    LSettingsKeyBuffer full;
    _LSettingGetFullKeyName(full, section, key);
    prefix = full;
  } else {
    prefix = section ? section : "";
  }
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  std::vector<std::string> keys = LSettingsGetDomain(user).CopyKeysWithPrefix(prefix);
  for (; index < keys.size(); ++index) {
    const std::string& candidate = keys[index];
    std::string_view rest = std::string_view(candidate).substr(prefix.size());
    size_t slash = rest.find('/');
    // With the prefix "Films/", the keys "Films/" and "Films/Old/" are accepted and give "" and
    // "Old". "Films/Old/Size" is passed over, because text follows the '/' after its first
    // component.
    if (slash != std::string_view::npos && slash + 1 != rest.size()) continue;
    out = std::string(rest.substr(0, slash)).c_str();
    return true;
  }
  out = "";
  return false;
}

bool _LSettingChangePrimaryKey(LSettingsUserRef user, const char* recordPath, const char* newName,
                               LStringLongTemplate<char>& out) {
  out = "";
  std::string path = recordPath ? recordPath : "";
  // A name with '/' would put the record inside itself.
  if (newName == nullptr || newName[0] == 0 || strchr(newName, '/')) return false;
  bool folder = !path.empty() && path.back() == '/';
  std::string_view stem = path;
  if (folder) stem.remove_suffix(1);
  size_t slash = stem.rfind('/');
  if (slash == std::string_view::npos) return false;
  std::string newPath = std::string(stem.substr(0, slash + 1)) + newName + (folder ? "/" : "");

  platform::sys::PreferencesDomain& domain = LSettingsGetDomain(user);
  // The closing '/' keeps a rename of "Films/Old" from also taking the keys of "Films/Older".
  std::string below = folder ? path : path + "/";
  // The keys are copied out before the first one moves, so the loop does not walk a list that it
  // is changing.
  std::vector<std::string> keys = domain.CopyKeysWithPrefix(below);
  if (!folder && domain.Contains(path)) keys.push_back(path);
  std::string newBelow = folder ? newPath : newPath + "/";
  for (const std::string& key : keys) {
    // A key shorter than below can only be the path without its '/', added just above. For
    // "Films/Old" renamed to "New", that key becomes "Films/New", and "Films/Old/Size" becomes
    // "Films/New/Size".
    std::string moved = key.size() < below.size() ? newPath : newBelow + key.substr(below.size());
    std::string value;
    if (!domain.Get(key, &value)) continue;
    // A key of exactly this length is the record's own, whose value must stay equal to the last
    // component of its path.
    if (key.size() == below.size()) value = newName;
    // Renaming to the present name leaves the key in place, and only its value is written again.
    if (moved == key) {
      domain.Set(key, value);
      continue;
    }
    domain.Remove(key);
    domain.Set(moved, value);
  }
  // If this fails, out stays empty although the domain already holds the moved keys.
  if (!LSettingsSynchronizeDomain(domain)) return false;
  out = newPath.c_str();
  return true;
}
