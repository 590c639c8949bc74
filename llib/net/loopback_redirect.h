// The end of a sign-in in the browser (RFC 8252): a listener on 127.0.0.1, at a port the
// system chooses, that takes one request, the browser's return from the sign-in page, and
// answers it with a short page. The request must carry the state the sign-in was started
// with; anything else fails and nothing of it is kept.
#pragma once

#include <string>

#include "llib/gen/process_interface.h"

constexpr unsigned kLSignInTimeoutMs = 120000;

class LLoopbackRedirect {
public:
  LLoopbackRedirect() = default;
  LLoopbackRedirect(const LLoopbackRedirect&) = delete;
  LLoopbackRedirect& operator=(const LLoopbackRedirect&) = delete;
  ~LLoopbackRedirect();

  // False when no listener could be opened.
  bool Open();
  // "http://127.0.0.1:<port>/"
  const std::string& GetRedirectURI() const { return redirectURI_; }

  // Waits (at most timeoutMs; a stop of process ends it) for the one request and takes the
  // named parameters of its query into values (same order); 0 when its parameter stateName
  // equals state ("state" in OAuth 2.0, the request token in OAuth 1.0a).
  LProcessResult Wait(LProcessInterface& process, const char* stateName, const std::string& state,
                      const char* const* names, std::string* values, size_t count,
                      unsigned timeoutMs = kLSignInTimeoutMs);
  // Opens the sign-in page in the browser, then Wait. Ends at once, saying so for the
  // service, when there is no opener or the opener says that no browser could take the page.
  LProcessResult OpenAndWait(LProcessInterface& process, const char* serviceName, const std::string& page,
                             const char* stateName, const std::string& state, const char* const* names,
                             std::string* values, size_t count, unsigned timeoutMs = kLSignInTimeoutMs);

private:
  int listener_ = -1;
  std::string redirectURI_;
};

// Percent and '+' decoding of n bytes of a query.
std::string LQueryDecode(const char* text, size_t n);
// The value of a parameter of a query ("a=1&b=2"), percent and '+' decoding done; false
// when it is not there.
bool LQueryGetParameter(const char* query, const char* name, std::string& value);
