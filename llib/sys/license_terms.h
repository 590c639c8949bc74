// The licence terms and credits of the components the program is built with: each
// component registers its own texts (the FFmpeg binding, libyuv, the LAME bridge) and the
// About box shows them all, joined in the order registered. Main thread only.
#pragma once

#include <string>

// Either text may be empty.
void LInstallLicenseTermsAndCredits(const char* terms, const char* credits);
// Each non-empty text appended, after the separator when something is there already.
void LGetLicenseTermsAndCredits(std::string& terms, std::string& credits);
// Forgets every registration.
void LRemoveLicenseTermsAndCredits();

inline constexpr const char* kLLicenseTermsSeparator = "\r\n\r\n===================\r\n\r\n";
