/*
 * Reads the environment and the user identifier anew on each call and keeps nothing.
 */
#include "llib/sys/user_identity.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "llib/gen/utf8_text.h"

void LGetUserName(char* out) {
  const char* name = getenv("LOGNAME");
  if (name == nullptr || name[0] == 0) name = getenv("USER");
  LUTF8CopyCut(out, name ? name : "", 259);
}

bool LIsUserRoot() {
  const char* user = getenv("USER");
  // getuid gives the real user, not the effective one.
  return getuid() == 0 || (user && strcmp(user, "root") == 0);
}
