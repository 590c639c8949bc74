// The short diagnostic code of crash reports (the XI string): "<code>-<system>-<module>-
// <activity>", where the system is "MacIntel" with the major and two-digit minor version
// and the activity names the calling thread: its tag, and on the main thread what it was
// doing (the status text when the thread set one, else "(Cmd<id>)", "GloIni1" ...).
#pragma once

#include <cstddef>

// Into out (at most 259 characters and the zero).
void LDebugGenerateXIString(char* out, size_t size, const char* code, const char* module);

// The same inside a signal handler: no lock, no allocation, the signal number as the code.
// Returns the length.
size_t LDebugGenerateXIStringInSignal(char* out, size_t size, int signal, const char* module);

// The main thread: the one that installed the crash handlers (the first to ask, else).
void LDebugSetMainThread();

// A free status text (at most 259 characters) of long hardware operations; the calling
// thread owns it until it clears it. Clearing by another thread does nothing.
void LDebugThreadStatusSet(const char* text);
void LDebugThreadStatusClear();
