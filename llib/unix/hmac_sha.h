// HMAC-SHA1, the signature of OAuth 1.0 requests, computed by the run-time loaded
// TLS library. Without the library there is no signature: the call fails rather than
// hand out a digest of zeros that a request would then carry.
#pragma once

#include <cstddef>

class LSslLibrary;

constexpr size_t kLHMACSHA1Bytes = 20;

// The 20 raw digest bytes into output (21 bytes, zeroed first, so the last one is a
// terminator). False, with output all zero, when the library or one of its functions
// is missing or the library refuses.
bool LHMACSHA(const void* data, size_t dataLength, const void* key, size_t keyLength, unsigned char* output);
// The same through a library that the caller loaded.
bool LHMACSHA(const LSslLibrary& library, const void* data, size_t dataLength, const void* key,
              size_t keyLength, unsigned char* output);
