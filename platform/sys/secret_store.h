// The desktop's secret service (freedesktop Secret Service on the session bus): the one
// place where account tokens are kept. An item is found by three attributes: "service"
// (the program's domain), "account" (the token cache's name) and "key". Every call opens a
// connection of its own to the bus named by DBUS_SESSION_BUS_ADDRESS at the time, and
// fails (false) when no bus or no service answers, when the keyring is locked and would
// have to ask the user, or after kLSecretStoreTimeoutMs, also while the bus is still
// starting the service (the account tokens then keep their password copy in the settings and
// move it on a later read). Secrets are never logged.
#pragma once

#include <string>

inline constexpr const char* kLSecretStoreService = "com.orvanelabs.qumara";
constexpr int kLSecretStoreTimeoutMs = 5000;

// True when a secret service answers (a session can be opened).
bool LSecretStoreAvailable();
// Creates or replaces the item; label is what keyring programs show.
bool LSecretStoreSet(const char* account, const char* key, const char* label,
                     const std::string& secret);
// False when the service does not answer or holds no such item.
bool LSecretStoreGet(const char* account, const char* key, std::string& secret);
// Deletes the item of that key, or with a null key every item of the account; true when
// the service answered (also when there was nothing to delete).
bool LSecretStoreDelete(const char* account, const char* key);
