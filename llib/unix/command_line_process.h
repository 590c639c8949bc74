// Runs an outside program as a child process, from an argument vector and never through a
// shell, so no file name or other outside text can change what runs. The child's standard
// input is empty unless a text is given for it, and it inherits no descriptor of ours but
// standard output and error.
#pragma once

#include <functional>
#include <string>

#include "llib/gen/process_interface.h"
#include "llib/gen/string_long.h"

// argv: the program (searched on PATH when it has no '/') and its arguments, ending with
// a null pointer. Runs on a command thread while waiting through the runner up to ms
// (0: not at all; 0xFFFFFFFF: no limit). 0 when the program ran to its end, with exitCode
// its exit status when it exited normally, else -1 (killed by a signal); 2 when it could
// not be started; the wait's own 1 or 2 when it ended first: the child is then killed,
// and gone when the call returns.
LProcessResult ProcessRunCommandLineProcessWithExitCode(LProcessInterface& runner, const char* const* argv,
                                                         unsigned ms, int& exitCode);

// The same, with input written to the program's standard input, which then ends.
LProcessResult ProcessRunCommandLineProcessWithInput(LProcessInterface& runner, const char* const* argv,
                                                      unsigned ms, int& exitCode, const std::string& input);

// The same, with the program's standard output collected as text (up to 64 MiB; a zero
// byte ends the text) into output when the program ran to its end.
LProcessResult ProcessRunCommandLineProcessWithOutput(LProcessInterface& runner, const char* const* argv,
                                                      unsigned ms, int& exitCode, LStringLongTemplate<char>& output);

// Starts the program and does not wait for it. Once it has ended, or could not be started,
// ended runs on another thread with 0 and its exit status (-1 when killed by a signal), or
// with 2. False when no thread could be made to run it (ended does not run then).
bool ProcessStartCommandLineProcess(const char* const* argv, std::function<void(LProcessResult, int)> ended);

// Runs the program and waits for it; true when it exited normally with status 0.
bool RunCommandLineProcess(const char* const* argv);

// The program's path in the first absolute folder of PATH that holds it as an executable;
// an empty or relative entry names a folder below wherever the program happens to run
// (a project folder, a download) and is never searched.
bool FindProgramOnPath(const char* name, LStringLongTemplate<char>& path);

// A path as a program's argument: one beginning with '-' would be taken for an option, so
// it gets "./" in front (it names the same file).
std::string LCommandLinePathArgument(const char* path);
