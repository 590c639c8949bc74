// The tree that the settings store keeps on its flat keys: a key path ending in '/' is a
// record (folder) whose own value is its primary key, the path's last component; the
// record's fields and sub-records are the keys below it. Names of sub-records are listed
// in case-insensitive alphabetical order.
#pragma once

#include <cstddef>

#include "llib/gen/string_long.h"
#include "llib/sys/settings_store.h"

// The last component of path, one trailing '/' ignored, cut at 259 bytes into 260 bytes.
void _LSettingMakePrimaryKeyFromPath(char* out, const char* path);
void _LSettingMakePrimaryKeyFromPath(LStringLongTemplate<char>& out, const char* path);

// Leading '/' skipped: every prefix of path that ends in '/' (a run of '/' is one step)
// and has no value yet is created with its primary key as value. False when a key could
// not be written.
bool _LSettingMakeParentKeyPath(LSettingsUserRef user, const char* path);

// Among the keys that begin, ignoring case, with prefix: the part after it up to the next
// '/'; out gets the smallest such part, ignoring case, that is greater than current (of
// all when current is empty; parts equal to current, and empty parts, never count), cut
// at 259 bytes into 260 bytes. False when there is none.
bool _LSettingPlistGetNextKey(LSettingsUserRef user, const char* prefix, const char* current, char* out);
bool _LSettingPlistGetNextKey(LSettingsUserRef user, const char* prefix, const char* current,
                              LStringLongTemplate<char>& out);

// From position index on, the first key that begins, ignoring case, with the section path
// (joined with key when key is not empty) and a '/', followed by at most one more
// component (which may end in '/'). On success out holds that component without its '/'
// (empty for the record's own key) and index stays at the key. Positions count the keys
// that begin with that path, in the domain's key order, so a search from index + 1 goes
// on after the key found without the whole key list being copied.
bool _LSettingFindRecord(LSettingsUserRef user, LStringLongTemplate<char>& out, size_t& index, const char* section,
                         const char* key);

// Renames the record at recordPath: every key at or below it moves to the path whose last
// component is newName (the record's own key then holds newName), the old keys go, and
// the domain is synchronised; out receives the new path. A path without a closing '/'
// counts as the folder of that name, so records whose names merely begin the same way
// stay. False, with out empty, for an empty name, a name holding '/' or a path without '/'.
bool _LSettingChangePrimaryKey(LSettingsUserRef user, const char* recordPath, const char* newName,
                               LStringLongTemplate<char>& out);
