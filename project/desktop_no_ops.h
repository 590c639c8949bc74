// Desktop services that the program calls where another desktop offers them and Linux
// does not: the system's error sound and the resolving of alias files. Both do nothing.
#pragma once

inline void QMPlayErrorSound() {}
inline void QMResolveShortcutFilePath(char*) {}
