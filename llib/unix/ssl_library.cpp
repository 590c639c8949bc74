/*
 * Fills a table of OpenSSL function pointers at run time with dlopen and dlsym. LSslInit and
 * LSslTlsInit guard one process-wide table and keep the outcome of their first attempt for later
 * calls. The crypto half must be in place before the TLS half, and LSslTlsInit sees to that order.
 * The wrappers in lssl trigger the crypto load themselves, while LSslGetLibrary hands out the
 * table as it stands, so an init call has to come before its functions are used.
 */
#include "llib/unix/ssl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// The cast takes its type from the table's pointer, so each name must match the member it is bound
// to; a name dlsym cannot find leaves null.
template <typename F>
void Bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
}

// Built on first use; no destructor closes its handles, so bound pointers stay usable while the
// process runs.
LSslLibrary& ProcessLibrary() {
  static LSslLibrary library;
  return library;
}

}  // namespace

bool LSslLibrary::Load(const char* cryptoLibrary) {
  if (crypto_) return true;
  // RTLD_NOW makes unresolved functions fail here rather than at a later call, and RTLD_LOCAL
  // keeps the library's names out of other libraries' lookups.
  void* crypto = dlopen(cryptoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!crypto) return false;
  Bind(crypto, "OPENSSL_init_crypto", OPENSSL_init_crypto);
  Bind(crypto, "EVP_sha1", EVP_sha1);
  Bind(crypto, "HMAC", HMAC);
  Bind(crypto, "ERR_clear_error", ERR_clear_error);
  Bind(crypto, "ERR_get_error", ERR_get_error);
  Bind(crypto, "X509_verify_cert_error_string", X509_verify_cert_error_string);
  const uint64_t everything =
      OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS;
  // Of the crypto functions only the initialiser is required here; LoadTls and the wrappers check
  // the others they need.
  if (!OPENSSL_init_crypto || OPENSSL_init_crypto(everything, nullptr) != 1) {
    // The pointers are cleared along with closing the library, as they would otherwise point into
    // code that may be unmapped.
    OPENSSL_init_crypto = nullptr;
    EVP_sha1 = nullptr;
    HMAC = nullptr;
    ERR_clear_error = nullptr;
    ERR_get_error = nullptr;
    X509_verify_cert_error_string = nullptr;
    dlclose(crypto);
    return false;
  }
  crypto_ = crypto;
  return true;
}

void LSslLibrary::ClearTls() {
  OPENSSL_init_ssl = nullptr;
  TLS_client_method = nullptr;
  SSL_CTX_new = nullptr;
  SSL_CTX_free = nullptr;
  SSL_CTX_ctrl = nullptr;
  SSL_CTX_set_default_verify_paths = nullptr;
  SSL_CTX_set_verify = nullptr;
  SSL_CTX_set_options = nullptr;
  SSL_CTX_up_ref = nullptr;
  SSL_get1_session = nullptr;
  SSL_set_session = nullptr;
  SSL_SESSION_free = nullptr;
  SSL_SESSION_is_resumable = nullptr;
  SSL_set_shutdown = nullptr;
  SSL_new = nullptr;
  SSL_free = nullptr;
  SSL_set_fd = nullptr;
  SSL_ctrl = nullptr;
  SSL_set1_host = nullptr;
  SSL_connect = nullptr;
  SSL_read = nullptr;
  SSL_write = nullptr;
  SSL_shutdown = nullptr;
  SSL_get_error = nullptr;
  SSL_get_verify_result = nullptr;
}

bool LSslLibrary::LoadTls(const char* tlsLibrary) {
  if (tls_) return true;
  // Load accepts a library without the error functions, but TLS needs them, so they are checked
  // before libssl is opened.
  if (!crypto_ || !ERR_clear_error || !ERR_get_error || !X509_verify_cert_error_string) return false;
  void* tls = dlopen(tlsLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!tls) return false;
  Bind(tls, "OPENSSL_init_ssl", OPENSSL_init_ssl);
  Bind(tls, "TLS_client_method", TLS_client_method);
  Bind(tls, "SSL_CTX_new", SSL_CTX_new);
  Bind(tls, "SSL_CTX_free", SSL_CTX_free);
  Bind(tls, "SSL_CTX_ctrl", SSL_CTX_ctrl);
  Bind(tls, "SSL_CTX_set_default_verify_paths", SSL_CTX_set_default_verify_paths);
  Bind(tls, "SSL_CTX_set_verify", SSL_CTX_set_verify);
  Bind(tls, "SSL_CTX_set_options", SSL_CTX_set_options);
  Bind(tls, "SSL_CTX_up_ref", SSL_CTX_up_ref);
  Bind(tls, "SSL_get1_session", SSL_get1_session);
  Bind(tls, "SSL_set_session", SSL_set_session);
  Bind(tls, "SSL_SESSION_free", SSL_SESSION_free);
  Bind(tls, "SSL_SESSION_is_resumable", SSL_SESSION_is_resumable);
  Bind(tls, "SSL_set_shutdown", SSL_set_shutdown);
  Bind(tls, "SSL_new", SSL_new);
  Bind(tls, "SSL_free", SSL_free);
  Bind(tls, "SSL_set_fd", SSL_set_fd);
  Bind(tls, "SSL_ctrl", SSL_ctrl);
  Bind(tls, "SSL_set1_host", SSL_set1_host);
  Bind(tls, "SSL_connect", SSL_connect);
  Bind(tls, "SSL_read", SSL_read);
  Bind(tls, "SSL_write", SSL_write);
  Bind(tls, "SSL_shutdown", SSL_shutdown);
  Bind(tls, "SSL_get_error", SSL_get_error);
  Bind(tls, "SSL_get_verify_result", SSL_get_verify_result);
  // Every call of the socket needs them all: a partial table is no table.
  const bool complete =
      OPENSSL_init_ssl && TLS_client_method && SSL_CTX_new && SSL_CTX_free && SSL_CTX_ctrl &&
      SSL_CTX_set_default_verify_paths && SSL_CTX_set_verify && SSL_CTX_set_options && SSL_CTX_up_ref &&
      SSL_get1_session && SSL_set_session && SSL_SESSION_free && SSL_SESSION_is_resumable && SSL_set_shutdown &&
      SSL_new && SSL_free && SSL_set_fd && SSL_ctrl && SSL_set1_host && SSL_connect && SSL_read && SSL_write &&
      SSL_shutdown && SSL_get_error && SSL_get_verify_result;
  // The completeness test comes first, so OPENSSL_init_ssl is never called through a null pointer.
  if (!complete || OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS, nullptr) != 1) {
    ClearTls();
    dlclose(tls);
    return false;
  }
  tls_ = tls;
  return true;
}

bool LSslTlsInit() {
  static std::mutex lock;
  static bool tried = false;
  static bool ready = false;
  // LSslInit takes and releases its own lock before this one is taken, so the two are never held
  // together here.
  if (!LSslInit()) return false;
  std::lock_guard<std::mutex> hold(lock);
  if (!tried) {
    tried = true;
    ready = ProcessLibrary().LoadTls();
  }
  return ready;
}

bool LSslInit() {
  static std::mutex lock;
  static bool tried = false;
  static bool ready = false;
  // Callers that arrive during the first load wait here and then get its result.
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
  // The second test covers a library that loaded but lacks this function.
  if (!LSslInit() || !ProcessLibrary().EVP_sha1) return nullptr;
  return ProcessLibrary().EVP_sha1();
}

unsigned char* HMAC(const EVP_MD* digest, const void* key, int keyLength, const unsigned char* data,
                    size_t dataLength, unsigned char* output, unsigned int* outputLength) {
  if (!LSslInit() || !ProcessLibrary().HMAC) return nullptr;
  return ProcessLibrary().HMAC(digest, key, keyLength, data, dataLength, output, outputLength);
}

}  // namespace lssl
