// The query parameters that the maker's pages receive: the product's identity, its
// variant assignment and the installation source. Usage counters are not among them: they
// stay on this computer.
#pragma once

#include "llib/gen/text_writers.h"

inline constexpr const char* kLTrackingStoreId = "qumara-linux";

// "?software=Qumara&appname=Qumara%20Video%20Editor&version=<version>MAC&base=qumara
// &domain=orvanelabs&appstoreid=...&store=macappstore&macappstore=true&plus=Professional
// &pclass=free", then "&ref=" and "&svar=" when those settings are set, and "&instby="
// with the installation source ("dl" unless set); the stored texts URL-encoded.
void LTrackingParametersAppendCommon(LFixedLengthStringWriterTemplate<char>& writer);
// The usage part that the maker's pages once received (command counts, a counter, a
// choice): nothing is appended, so that no counter leaves this computer.
void LTrackingParametersAppendUsage(LFixedLengthStringWriterTemplate<char>& writer);
