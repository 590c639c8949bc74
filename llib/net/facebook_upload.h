// The Facebook upload: the Graph API's resumable video upload to the account's videos
// (start with the size, transfer the chunks the service asks for as form parts, finish
// with the title and description), with the token of "FacebookAuthCache".
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/net/upload_file.h"

LProcessResult LFacebookUpload(LProcessInterface& process, const char* path,
                               const LUploadMetadata& metadata, bool* authorisationFailed,
                               unsigned long long chunk = 0);
