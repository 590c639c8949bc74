/*
 * Builds the text an OAuth 1.0a request is signed over and signs it with HMAC-SHA1.
 * LOAuthSignature gets that text from LOAuthSignatureBase, which splits the address through
 * BaseAddress, adds the query's parameters to the caller's, then encodes, sorts and joins them.
 * The service works out the same text for itself, so a difference of one byte in case, port,
 * encoding or order gives another signature.
 */
#include "llib/net/oauth1_signature.h"

#include <algorithm>

#include "llib/gen/base64.h"
#include "llib/gen/string_long.h"
#include "llib/net/loopback_redirect.h"
#include "llib/unix/hmac_sha.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// The address as the signature names it, and the parameters of its query.
std::string BaseAddress(const std::string& url, LOAuthParameters& query) {
  const size_t mark = url.find('?');
  std::string base = url.substr(0, mark);
  if (mark != std::string::npos) {
    const std::string text = url.substr(mark + 1);
    size_t begin = 0;
    while (begin < text.size()) {
      size_t stop = text.find('&', begin);
      if (stop == std::string::npos) stop = text.size();
      const size_t equals = text.find('=', begin);
      // The '=' found may belong to a later parameter, so it counts only when it lies before stop.
      // In "a&b=2" the first piece has stop 1 and equals 3, which gives the name a with an empty
      // value.
      const size_t nameEnd = equals < stop ? equals : stop;
      if (stop > begin)
        query.emplace_back(
            LQueryDecode(text.data() + begin, nameEnd - begin),
            nameEnd < stop ? LQueryDecode(text.data() + nameEnd + 1, stop - nameEnd - 1) : "");
      begin = stop + 1;
    }
  }
  const size_t schemeEnd = base.find("://");
  if (schemeEnd == std::string::npos) return base;
  const size_t hostEnd = base.find('/', schemeEnd + 3);
  std::string scheme = Lower(base.substr(0, schemeEnd));
  std::string host = Lower(base.substr(
      schemeEnd + 3, hostEnd == std::string::npos ? std::string::npos : hostEnd - schemeEnd - 3));
  const std::string path = hostEnd == std::string::npos ? "/" : base.substr(hostEnd);
  // Only the scheme's own default port goes: http with :80 loses it, http with :443 keeps it. The
  // size tests come first because a start position that wrapped below zero would make compare
  // throw.
  if ((scheme == "http" && host.size() > 3 && host.compare(host.size() - 3, 3, ":80") == 0) ||
      (scheme == "https" && host.size() > 4 && host.compare(host.size() - 4, 4, ":443") == 0))
    host.erase(host.rfind(':'));
  return scheme + "://" + host + path;
}

}  // namespace

std::string LOAuthEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string LOAuthSignatureBase(const char* method, const std::string& url,
                                const LOAuthParameters& parameters) {
  LOAuthParameters all;
  const std::string base = BaseAddress(url, all);
  all.insert(all.end(), parameters.begin(), parameters.end());
  std::vector<std::pair<std::string, std::string>> encoded;
  for (const auto& [name, value] : all)
    if (name != "oauth_signature") encoded.emplace_back(LOAuthEncode(name), LOAuthEncode(value));
  // Sorting follows encoding because the order can differ: a name starting with byte 0xC3 sorts
  // after "a" as it is, but before it as "%C3". Equal names are ordered by value.
  std::sort(encoded.begin(), encoded.end());
  std::string normalized;
  for (const auto& [name, value] : encoded) {
    if (!normalized.empty()) normalized += '&';
    normalized += name + "=" + value;
  }
  // The values are encoded a second time here: a space is already %20 in normalized and leaves as
  // %2520.
  return std::string(method) + "&" + LOAuthEncode(base) + "&" + LOAuthEncode(normalized);
}

std::string LOAuthSignature(const char* method, const std::string& url,
                            const LOAuthParameters& parameters, const std::string& consumerSecret,
                            const std::string& tokenSecret) {
  const std::string base = LOAuthSignatureBase(method, url, parameters);
  // The '&' stays even when the token secret is empty, as it is before a token has been given out.
  const std::string key = LOAuthEncode(consumerSecret) + "&" + LOAuthEncode(tokenSecret);
  unsigned char digest[kLHMACSHA1Bytes + 1];
  if (!LHMACSHA(base.data(), base.size(), key.data(), key.size(), digest)) return "";
  LStringLongTemplate<char> text;
  LBase64Encode(digest, kLHMACSHA1Bytes, text, kLBase64NoLineBreaks);
  return text.GetString();
}
