// Google's resumable upload (YouTube Data v3 and Drive v3 speak it alike): the metadata
// goes first and the service answers with the session's address; the file follows in
// chunks of a multiple of 256 KiB, each answered 308 with the range kept, the last with
// the new item.
#pragma once

#include <string>

#include "llib/gen/process_interface.h"
#include "llib/net/web_service_settings.h"

inline constexpr unsigned long long kLGoogleUploadChunkUnit = 256 * 1024;
inline constexpr unsigned long long kLGoogleUploadChunk = 32 * kLGoogleUploadChunkUnit;

// startURL carries the query (the API key in it is never told); the JSON answer of the
// last chunk into answerBody. chunk is rounded down to a multiple of the unit.
LProcessResult LGoogleResumableUpload(LProcessInterface& process, const LWebService& service,
                                      const std::string& startURL, const char* cacheSection,
                                      const std::string& metadata, const char* path,
                                      unsigned long long chunk, bool* authorisationFailed,
                                      std::string& answerBody);
