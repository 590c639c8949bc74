// Helpers for tests: temporary folders, small files, and independent tools
// (python3, ffprobe, sox...) run with an argv and their output captured.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qmtest {

// A fresh folder under the running test's own root, removed with its content.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

struct ToolResult {
  int exitCode = -1;  // -1 when the tool could not be started or was killed
  std::string out;    // standard output
  std::string err;    // standard error
};

// Runs argv[0] (searched on PATH) without a shell, feeding `input` on stdin.
ToolResult RunTool(const std::vector<std::string>& argv, const std::string& input = "");

// True when the named program is on PATH; otherwise the calling test fails with the
// Debian package that brings it (a missing tool is never a reason to skip).
bool RequireTool(const std::string& name);

bool WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Runs use on another thread; true when it returned with nobody writing into the named
// pipe fifo. A use still held after 30 s (in opening the pipe) is let go by opening it
// for writing, as often as it opens the pipe again, and the answer is false.
bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<void()>& use);

// Runs body in a child process whose files may not grow beyond limit bytes (a write past
// it fails, as on a full disk, instead of raising SIGXFSZ): body's result, the child's
// exit status, or -1 when the child did not end normally.
int RunUnderFileSizeLimit(unsigned long long limit, const std::function<int()>& body);

// The root folder of the running test, made for it and removed after it (HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME and XDG_CACHE_HOME are its home, config, data and cache); outside a test, as
// in a suite's set-up, the process's own root.
const std::string& TestRoot();
// The process's own root, kept until the process ends: for files that outlive one test (a
// font file added to the process is read again whenever it draws).
const std::string& ProcessRoot();

// build/<config>/artifacts, created: where tests leave files for a person to look at
// (the test root when the program does not run from a build folder).
std::string ArtifactsFolder();

// Lower-case hexadecimal digits of the bytes, to pass byte strings on a line.
std::string Hex(const std::string& bytes);

// n pseudo-random bytes, the same for the same seed.
std::string RandomBytes(size_t n, unsigned seed);

// The Python of the system's packages (/usr/bin/python3, where Debian's python3-*
// modules live), or python3 on PATH when there is none.
const std::string& PythonProgram();

// True when PythonProgram() can import the module; otherwise the calling test fails
// with the Debian package that brings it.
bool RequirePythonModule(const std::string& module, const std::string& package);

// Runs PythonProgram() with the script and the input on its standard input; the
// lines it printed. A script that fails fails the calling test.
std::vector<std::string> PythonLines(const std::string& script, const std::string& input);

// Sets LC_NUMERIC to a locale whose decimal separator is ',' (as a German
// desktop sets it), made with localedef in a folder of its own, while it
// lives; the C locale comes back afterwards.
class CommaDecimalLocale {
public:
  CommaDecimalLocale();
  ~CommaDecimalLocale();
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
  bool IsActive() const { return active_; }

private:
  TempDir dir_;
  bool active_ = false;
};

// OpenGL in tests (platform/gl/gl_availability.h), from the environment, read once (a test
// that sets them calls platform::gl::RereadEnvironmentForTests() and unsets them after):
//   QUMARA_OPENGL=0               OpenGL is not available, as for a user whose driver misbehaves
//   QUMARA_GL_MAX_TEXTURE_SIZE=n  the texture size limit is n (llvmpipe reports 16384)
//   QUMARA_GL_REFUSE_NPOT=1       uploads of sizes that are not powers of two fail, as on a
//                                 driver without them, and those extensions are hidden
// Offscreen contexts need no display; a test skips (GTEST_SKIP) where EGL has no surfaceless
// Mesa platform.

}  // namespace qmtest
