// The YouTube upload: Data v3's resumable upload of a video with its title, description,
// tags, category and privacy, signed in with the token cache "YouTubeAuthCache".
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/net/google_resumable_upload.h"
#include "llib/net/upload_file.h"

LProcessResult LYouTubeUpload(LProcessInterface& process, const char* path,
                              const LUploadMetadata& metadata, bool* authorisationFailed,
                              unsigned long long chunk = kLGoogleUploadChunk);
