/*
 * Writes just a terminator to each text; a null pointer is skipped.
 */
#include "llib/net/email_settings.h"

void LEmailGetDefaultSettings(char* name, char* address) {
  if (name) name[0] = 0;
  if (address) address[0] = 0;
}
