/*
 * The short form makes sure the shared library is loaded and hands it to the long one, which calls
 * HMAC through the library's function pointers. Either way the output is cleared before anything
 * can fail.
 */
#include "llib/unix/hmac_sha.h"

#include <climits>
#include <cstring>

#include "llib/unix/ssl_library.h"

bool LHMACSHA(const LSslLibrary& library, const void* data, size_t dataLength, const void* key,
              size_t keyLength, unsigned char* output) {
  std::memset(output, 0, kLHMACSHA1Bytes + 1);
  // HMAC takes the key length as an int, so a longer key could not be passed whole.
  if (!library.IsReady() || !library.EVP_sha1 || !library.HMAC || keyLength > INT_MAX) return false;
  const EVP_MD* sha1 = library.EVP_sha1();
  if (!sha1) return false;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Its address stands in for null data or a null key.
  static const unsigned char kNothing = 0;
  if (!library.HMAC(sha1, key ? key : &kNothing, static_cast<int>(keyLength),
                    data ? static_cast<const unsigned char*>(data) : &kNothing, dataLength, digest, &length) ||
      length != kLHMACSHA1Bytes) {
    return false;
  }
  std::memcpy(output, digest, kLHMACSHA1Bytes);
  return true;
}

bool LHMACSHA(const void* data, size_t dataLength, const void* key, size_t keyLength, unsigned char* output) {
  if (!LSslInit()) {
    std::memset(output, 0, kLHMACSHA1Bytes + 1);
    return false;
  }
  return LHMACSHA(LSslGetLibrary(), data, dataLength, key, keyLength, output);
}
