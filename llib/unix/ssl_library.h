// The TLS library (OpenSSL 3) is never linked: it is loaded at run time from the
// system's libraries and its functions are bound by name into one table. LSslInit
// loads and initialises it once per process; the wrappers in lssl call through the
// table and answer 0, doing nothing, when a function could not be bound. The TLS half
// (libssl) is loaded apart, so that a system without it keeps its digests.
#pragma once

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

// One loaded copy of the library and the functions bound from it (null when missing).
class LSslLibrary {
public:
  static constexpr const char* kCryptoLibrary = "libcrypto.so.3";
  static constexpr const char* kTlsLibrary = "libssl.so.3";

  LSslLibrary() = default;
  LSslLibrary(const LSslLibrary&) = delete;
  LSslLibrary& operator=(const LSslLibrary&) = delete;

  // Loads the library by file name (the system's search rules), binds every function
  // of the table and initialises it with all algorithms registered. False, with the
  // library let go again, when it cannot be loaded or its initialisation is missing or
  // fails; functions it lacks stay null.
  bool Load(const char* cryptoLibrary = kCryptoLibrary);
  bool IsReady() const { return crypto_ != nullptr; }
  // After Load: loads the TLS library and binds its table; false, with every TLS
  // function null, when it is missing or lacks one of them.
  bool LoadTls(const char* tlsLibrary = kTlsLibrary);
  bool IsTlsReady() const { return tls_ != nullptr; }

  decltype(&::OPENSSL_init_crypto) OPENSSL_init_crypto = nullptr;
  decltype(&::EVP_sha1) EVP_sha1 = nullptr;
  decltype(&::HMAC) HMAC = nullptr;
  decltype(&::ERR_clear_error) ERR_clear_error = nullptr;
  decltype(&::ERR_get_error) ERR_get_error = nullptr;
  decltype(&::X509_verify_cert_error_string) X509_verify_cert_error_string = nullptr;

  decltype(&::OPENSSL_init_ssl) OPENSSL_init_ssl = nullptr;
  decltype(&::TLS_client_method) TLS_client_method = nullptr;
  decltype(&::SSL_CTX_new) SSL_CTX_new = nullptr;
  decltype(&::SSL_CTX_free) SSL_CTX_free = nullptr;
  decltype(&::SSL_CTX_ctrl) SSL_CTX_ctrl = nullptr;
  decltype(&::SSL_CTX_set_default_verify_paths) SSL_CTX_set_default_verify_paths = nullptr;
  decltype(&::SSL_CTX_set_verify) SSL_CTX_set_verify = nullptr;
  decltype(&::SSL_CTX_set_options) SSL_CTX_set_options = nullptr;
  decltype(&::SSL_CTX_up_ref) SSL_CTX_up_ref = nullptr;
  decltype(&::SSL_get1_session) SSL_get1_session = nullptr;
  decltype(&::SSL_set_session) SSL_set_session = nullptr;
  decltype(&::SSL_SESSION_free) SSL_SESSION_free = nullptr;
  decltype(&::SSL_SESSION_is_resumable) SSL_SESSION_is_resumable = nullptr;
  decltype(&::SSL_set_shutdown) SSL_set_shutdown = nullptr;
  decltype(&::SSL_new) SSL_new = nullptr;
  decltype(&::SSL_free) SSL_free = nullptr;
  decltype(&::SSL_set_fd) SSL_set_fd = nullptr;
  decltype(&::SSL_ctrl) SSL_ctrl = nullptr;
  decltype(&::SSL_set1_host) SSL_set1_host = nullptr;
  decltype(&::SSL_connect) SSL_connect = nullptr;
  decltype(&::SSL_read) SSL_read = nullptr;
  decltype(&::SSL_write) SSL_write = nullptr;
  decltype(&::SSL_shutdown) SSL_shutdown = nullptr;
  decltype(&::SSL_get_error) SSL_get_error = nullptr;
  decltype(&::SSL_get_verify_result) SSL_get_verify_result = nullptr;

private:
  void ClearTls();

  void* crypto_ = nullptr;
  void* tls_ = nullptr;
};

// The process-wide library, loaded on the first call under a lock of its own; true
// when it is ready. A library that could not be loaded is not tried again.
bool LSslInit();
// The process-wide table; every function null until LSslInit succeeded.
const LSslLibrary& LSslGetLibrary();
// LSslInit, then the TLS library of the process-wide table, tried once; true when ready.
bool LSslTlsInit();

// Wrappers of the library's functions of the same names, over the process-wide table.
namespace lssl {
const EVP_MD* EVP_sha1();
unsigned char* HMAC(const EVP_MD* digest, const void* key, int keyLength, const unsigned char* data,
                    size_t dataLength, unsigned char* output, unsigned int* outputLength);
}  // namespace lssl
