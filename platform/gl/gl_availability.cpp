/*
 * Reads the OpenGL switches from the environment on first use and keeps them, along with the
 * record of why OpenGL was unavailable. One mutex guards both the cached settings and the report
 * state. Forgetting them makes the next query read the environment afresh.
 */
#include "platform/gl/gl_availability.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::gl {
namespace {

struct Environment {
  bool allowed = true;
  int maxTextureSize = 0;
  bool refuseNpot = false;
};

std::mutex gMutex;
bool gRead = false;
Environment gEnvironment;
int gReports = 0;
std::string gLastReason;

const Environment& Read() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (!gRead) {
    const char* allowed = std::getenv("QUMARA_OPENGL");
    // Unset, empty or any text other than "0" leaves OpenGL allowed.
    gEnvironment.allowed = allowed == nullptr || std::strcmp(allowed, "0") != 0;
    const char* limit = std::getenv("QUMARA_GL_MAX_TEXTURE_SIZE");
    // atoi gives 0 for text that is not a number, which MaxTextureSize takes as no override.
    gEnvironment.maxTextureSize = limit != nullptr ? std::atoi(limit) : 0;
    const char* npot = std::getenv("QUMARA_GL_REFUSE_NPOT");
    gEnvironment.refuseNpot = npot != nullptr && std::strcmp(npot, "1") == 0;
    gRead = true;
  }
  return gEnvironment;
}

}  // namespace

bool OpenGLAllowed() { return Read().allowed; }
int MaxTextureSizeOverride() { return Read().maxTextureSize; }
bool RefuseNonPowerOfTwoSizes() { return Read().refuseNpot; }

void ReportNotAvailable(const std::string& reason) {
  std::lock_guard<std::mutex> lock(gMutex);
  // Stored before the early return, so the latest reason is kept even when nothing is printed.
  gLastReason = reason;
  if (gReports > 0) return;
  ++gReports;
  std::fprintf(stderr, "OpenGL is not available: %s\n", reason.c_str());
}

int NotAvailableReportsWritten() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gReports;
}

std::string LastNotAvailableReason() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gLastReason;
}

void RereadEnvironmentForTests() {
  std::lock_guard<std::mutex> lock(gMutex);
  gRead = false;
  gReports = 0;
  gLastReason.clear();
}

}  // namespace platform::gl
