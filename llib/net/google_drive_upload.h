// The Google Drive upload: Drive v3's resumable upload of a file under the name asked
// for, signed in with the cloud's token cache.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/net/google_resumable_upload.h"
#include "llib/net/upload_file.h"

LProcessResult LGoogleDriveUpload(LProcessInterface& process, const char* path,
                                  const LUploadMetadata& metadata, bool* authorisationFailed,
                                  unsigned long long chunk = kLGoogleUploadChunk);
