// The Facebook sign-in through the browser.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/gen/string_long.h"

inline constexpr const char* kLFacebookAuthCache = "FacebookAuthCache";

// Signs in and gives the access token (also kept in the token cache); the token stays
// empty when the user did not allow it or the sign-in failed.
LProcessResult LFacebookOpenAuthorizeDialog(LProcessInterface& process,
                                            LStringLongTemplate<char>& token);
