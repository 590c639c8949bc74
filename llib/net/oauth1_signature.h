// OAuth 1.0a request signatures (RFC 5849, HMAC-SHA1), as Flickr asks them.
#pragma once

#include <string>
#include <utility>
#include <vector>

using LOAuthParameters = std::vector<std::pair<std::string, std::string>>;

// RFC 3986 percent-encoding: letters, digits and - . _ ~ stay, every other byte is %XX.
std::string LOAuthEncode(const std::string& text);
// The signature base string of the request: the method, the address without its query
// (scheme and host in lower case, a default port left out) and every parameter, those of
// the address's query included, sorted.
std::string LOAuthSignatureBase(const char* method, const std::string& url,
                                const LOAuthParameters& parameters);
// The Base64 HMAC-SHA1 of the base string under "consumer secret&token secret"; empty
// when the TLS library's digest is missing.
std::string LOAuthSignature(const char* method, const std::string& url,
                            const LOAuthParameters& parameters, const std::string& consumerSecret,
                            const std::string& tokenSecret);
