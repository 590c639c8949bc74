// Who runs the program: the login name from the environment, and whether it is the
// administrator.
#pragma once

// $LOGNAME, or $USER when that is missing or empty; empty when both are. At most 259
// bytes into 260 (never inside a character).
void LGetUserName(char* out);
// The user identifier is 0 or $USER is "root".
bool LIsUserRoot();
