/*
 * Defines the two process-wide command numbers, both 0 at start.
 */
#include "llib/gui/current_command.h"

int gwDebugCurrentCommand = 0;
int gwDebugLastCommand = 0;
