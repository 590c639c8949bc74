// The YouTube sign-in, kept in the token cache "YouTubeAuthCache".
#pragma once

#include "llib/gen/process_interface.h"

// A new access token for the stored sign-in; 0 on success.
LProcessResult LYouTubeAuthRefresh(LProcessInterface& process);
// Signs in through the browser and checks that the account has a channel to upload to; 0
// on success. The caller's progress dialog lets the user cancel the wait.
LProcessResult LYouTubeAuthLogin(LProcessInterface& process);
// True when the stored account has a channel.
bool LYouTubeCheckForChannel(LProcessInterface& process);
