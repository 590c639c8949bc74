// A BSD advisory lock taken with retries: the wait starts at ms / 32 + 1 milliseconds and
// doubles after every refused try, but no wait is longer than 20 ms (each varied a little)
// and the tries go on until ms have passed: a lock that others take and give back often is
// still won, where a handful of tries spread over the whole time could each find it held.
// Only a refusal by another holder is retried; any other error (a file system without
// locks) ends the wait at once. Every timed lock of the program waits this way: the timed
// opens of files and the settings store's lock file.
#pragma once

namespace platform::sys {

// operation: LOCK_SH or LOCK_EX. 0 when the lock is held, -1 otherwise with errno set
// (EWOULDBLOCK when another holder kept it for the whole time).
int flocktimed(int fd, int operation, unsigned ms);

}  // namespace platform::sys
