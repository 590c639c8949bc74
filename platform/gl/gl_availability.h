// Whether OpenGL may be used at all, and the one report of why not. OpenGL is optional:
// QUMARA_OPENGL=0 in the environment turns it off for users whose driver misbehaves (and
// for tests); every other road to "not available" (no driver, no surfaceless platform, no
// compatibility profile, a context that cannot be made current) is reported here too,
// and the callers take their CPU road. The environment is read once.
#pragma once

#include <string>

namespace platform::gl {

// False when QUMARA_OPENGL is "0".
bool OpenGLAllowed();

// Logs "OpenGL is not available: <reason>" on the standard error, the first time only.
void ReportNotAvailable(const std::string& reason);
// How many reports were written (0 or 1) and the last reason given, written or not.
int NotAvailableReportsWritten();
std::string LastNotAvailableReason();

// Overrides for tests, from the environment (read once): QUMARA_GL_MAX_TEXTURE_SIZE=n
// makes the size limit n; QUMARA_GL_REFUSE_NPOT=1 makes uploads of sizes that are not
// powers of two fail, as a driver without that support does, and hides the extensions.
int MaxTextureSizeOverride();
bool RefuseNonPowerOfTwoSizes();

// Reads the environment again and forgets the report, for tests that change it.
void RereadEnvironmentForTests();

}  // namespace platform::gl
