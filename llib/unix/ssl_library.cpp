#include "llib/unix/ssl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

template <typename F>
void Bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
}

LSslLibrary& ProcessLibrary() {
  static LSslLibrary library;
  return library;
}

}  // namespace

bool LSslLibrary::Load(const char* cryptoLibrary) {
  if (crypto_) return true;
  void* crypto = dlopen(cryptoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!crypto) return false;
  Bind(crypto, "OPENSSL_init_crypto", OPENSSL_init_crypto);
  Bind(crypto, "EVP_sha1", EVP_sha1);
  Bind(crypto, "HMAC", HMAC);
  const uint64_t everything =
      OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS;
  if (!OPENSSL_init_crypto || OPENSSL_init_crypto(everything, nullptr) != 1) {
    OPENSSL_init_crypto = nullptr;
    EVP_sha1 = nullptr;
    HMAC = nullptr;
    dlclose(crypto);
    return false;
  }
  crypto_ = crypto;
  return true;
}

bool LSslInit() {
  static std::mutex lock;
  static bool tried = false;
  static bool ready = false;
  std::lock_guard<std::mutex> hold(lock);
  if (!tried) {
    tried = true;
    ready = ProcessLibrary().Load();
  }
  return ready;
}

const LSslLibrary& LSslGetLibrary() { return ProcessLibrary(); }

namespace lssl {

const EVP_MD* EVP_sha1() {
  if (!LSslInit() || !ProcessLibrary().EVP_sha1) return nullptr;
  return ProcessLibrary().EVP_sha1();
}

unsigned char* HMAC(const EVP_MD* digest, const void* key, int keyLength, const unsigned char* data,
                    size_t dataLength, unsigned char* output, unsigned int* outputLength) {
  if (!LSslInit() || !ProcessLibrary().HMAC) return nullptr;
  return ProcessLibrary().HMAC(digest, key, keyLength, data, dataLength, output, outputLength);
}

}  // namespace lssl
