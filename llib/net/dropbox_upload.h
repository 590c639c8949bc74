// The Dropbox upload: a v2 upload session (start, append, finish) in chunks, the file
// added to the application's folder under the name asked for (renamed by Dropbox when
// that name is taken).
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/net/upload_file.h"

inline constexpr unsigned long long kLDropboxUploadChunk = 8ull << 20;

LProcessResult LDropboxUpload(LProcessInterface& process, const char* path,
                              const LUploadMetadata& metadata, bool* authorisationFailed,
                              unsigned long long chunk = kLDropboxUploadChunk);
