// What the web services' upload clients share: the video's description, the file opened
// for streaming, the answer's status turned into a result, and the JSON strings of the
// requests. Tokens come from the token caches; none of them ever goes into an error text.
#pragma once

#include <cstddef>
#include <string>

#include "llib/gen/process_interface.h"
#include "llib/net/web_service_settings.h"

struct LUploadMetadata {
  std::string title;
  std::string description;
  std::string tags;        // comma separated
  std::string categoryId;  // YouTube's
  std::string fileName;    // the name in the cloud folder
  bool isPrivate = true;
};

// The file being uploaded; closed with the object.
class LUploadFile {
public:
  LUploadFile() = default;
  ~LUploadFile();
  LUploadFile(const LUploadFile&) = delete;
  LUploadFile& operator=(const LUploadFile&) = delete;

  // 0, or 2 naming the file when it is missing, unreadable or empty.
  LProcessResult Open(LProcessInterface& process, const char* path);
  int fd() const { return fd_; }
  unsigned long long size() const { return size_; }

private:
  int fd_ = -1;
  unsigned long long size_ = 0;
};

// 0 for a status of 200 to 299 (or 308 where allowed); otherwise 2 with a message, and
// *authorisationFailed set for 401 (or the service's answer of a refused token).
LProcessResult LUploadCheckStatus(LProcessInterface& process, const LWebService& service,
                                  const char* answer, bool allow308, bool* authorisationFailed);
// The access token of the cache as an Authorization header line; 2 with
// *authorisationFailed set when there is none.
LProcessResult LUploadBearerHeader(LProcessInterface& process, const char* cacheSection,
                                   std::string& header, bool* authorisationFailed);
// A JSON string with its quotes.
std::string LUploadJSONString(const std::string& text);
// Wipes a text that held a token.
void LUploadWipe(std::string& text);
