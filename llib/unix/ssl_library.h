// The TLS library (OpenSSL 3) is never linked: it is loaded at run time from the
// system's libraries and its functions are bound by name into one table. LSslInit
// loads and initialises it once per process; the wrappers in lssl call through the
// table and answer 0, doing nothing, when a function could not be bound.
#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

// One loaded copy of the library and the functions bound from it (null when missing).
class LSslLibrary {
public:
  static constexpr const char* kCryptoLibrary = "libcrypto.so.3";

  LSslLibrary() = default;
  LSslLibrary(const LSslLibrary&) = delete;
  LSslLibrary& operator=(const LSslLibrary&) = delete;

  // Loads the library by file name (the system's search rules), binds every function
  // of the table and initialises it with all algorithms registered. False, with the
  // library let go again, when it cannot be loaded or its initialisation is missing or
  // fails; functions it lacks stay null.
  bool Load(const char* cryptoLibrary = kCryptoLibrary);
  bool IsReady() const { return crypto_ != nullptr; }

  decltype(&::OPENSSL_init_crypto) OPENSSL_init_crypto = nullptr;
  decltype(&::EVP_sha1) EVP_sha1 = nullptr;
  decltype(&::HMAC) HMAC = nullptr;

private:
  void* crypto_ = nullptr;
};

// The process-wide library, loaded on the first call under a lock of its own; true
// when it is ready. A library that could not be loaded is not tried again.
bool LSslInit();
// The process-wide table; every function null until LSslInit succeeded.
const LSslLibrary& LSslGetLibrary();

// Wrappers of the library's functions of the same names, over the process-wide table.
namespace lssl {
const EVP_MD* EVP_sha1();
unsigned char* HMAC(const EVP_MD* digest, const void* key, int keyLength, const unsigned char* data,
                    size_t dataLength, unsigned char* output, unsigned int* outputLength);
}  // namespace lssl
