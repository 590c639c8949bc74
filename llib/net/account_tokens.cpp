/*
 * Stores, finds and deletes sign-in tokens in two places: the secret store, and the settings'
 * password form when the store does not take them. A read tries a plain setting, then the secret
 * store, then the password form. What it finds in the first or the last is offered to the secret
 * store, so a read can change what is stored.
 */
#include "llib/net/account_tokens.h"

#include <string.h>

#include <string>

#include "llib/sys/settings_password.h"
#include "llib/sys/settings_store.h"
#include "platform/sys/secret_store.h"

namespace {

void Wipe(std::string& text) {
  // Volatile keeps the compiler from dropping writes to a buffer that is cleared right after.
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

}  // namespace

bool LNetTokenSet(const char* section, const char* key, const char* token) {
  if (!section || !key) return false;
  if (!token || !*token) {
    LSecretStoreDelete(section, key);
    LUserSettingDeleteItem(section, key);
    return true;
  }
  const std::string label = std::string("Qumara: ") + section;
  if (LSecretStoreSet(section, key, label.c_str(), token)) {
    // No second copy, however well kept, stays behind in the settings.
    LUserSettingDeleteItem(section, key);
    return true;
  }
  return LUserSettingSetPassword(section, key, token);
}

bool LNetTokenGet(const char* section, const char* key, LStringLongTemplate<char>& token) {
  token = "";
  if (!section || !key) return false;
  LStringLongTemplate<char> plain;
  // Looked at first, so a plain token wins over a copy in the secret store.
  if (LUserSettingGetString(section, key, "", plain) && !plain.IsEmpty()) {
    // Deleting the plain key deletes its password twin too; the safe copy is written anew.
    LUserSettingDeleteItem(section, key);
    LNetTokenSet(section, key, plain.GetString());
    token = plain;
    memset(plain.GetBuffer(), 0, plain.GetLength());
    return true;
  }
  std::string secret;
  if (LSecretStoreGet(section, key, secret) && !secret.empty()) {
    token = secret.c_str();
    Wipe(secret);
    return true;
  }
  LUserSettingGetPassword(section, key, "", token);
  if (token.IsEmpty()) return false;
  // Kept while no secret service answered: it goes there once one does.
  const std::string label = std::string("Qumara: ") + section;
  // The password form is deleted only once the secret store has the token; otherwise it stays, and
  // the read succeeds all the same.
  if (LSecretStoreSet(section, key, label.c_str(), token.GetString()))
    LUserSettingDeleteItem(section, key);
  return true;
}

void LNetTokenDeleteSection(const char* section) {
  if (!section) return;
  LSecretStoreDelete(section, nullptr);
  LUserSettingDeleteSection(section);
}

void LGoogleAuthCacheAccessTokenGet(const char* section, LStringLongTemplate<char>& token) {
  LNetTokenGet(section, kLTokenAccessKey, token);
}

void LGoogleAuthCacheDelete(const char* section) { LNetTokenDeleteSection(section); }
