// The query parameters that the maker's pages receive: the product's identity, its
// variant assignment and the installation source. Usage counters are not among them: they
// stay on this computer.
#pragma once

#include "llib/gen/text_writers.h"

inline constexpr const char* kLTrackingStoreId = "qumara-linux";

// The edition the pages are told of, after the version number.
inline constexpr const char* kLTrackingEdition = "LINUX";

// "software=Qumara&version=<version>LINUX": the product and edition for the maker's
// suggestion, newsletter and bug pages.
const char* LTrackingProductQuery();

// "?software=Qumara&appname=Qumara%20Video%20Editor&version=<version>LINUX&base=qumara
// &domain=orvanelabs&appstoreid=...&store=download&plus=Professional&pclass=free", then
// "&ref=" and "&svar=" when those settings are set, and "&instby=" with the installation
// source ("dl" unless set); the stored texts URL-encoded.
void LTrackingParametersAppendCommon(LFixedLengthStringWriterTemplate<char>& writer);
// The usage part that the maker's pages once received (command counts, a counter, a
// choice): nothing is appended, so that no counter leaves this computer.
void LTrackingParametersAppendUsage(LFixedLengthStringWriterTemplate<char>& writer);
