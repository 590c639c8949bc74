/*
 * Checks the OAuth 1.0a signing against published examples and the percent-encoding against a
 * small table. The signature test compares finished signatures first, then the plain base string
 * of the photo request: a wrong signature shows only that something differs, while the base string
 * shows where.
 */
#include "llib/net/oauth1_signature.h"

#include <gtest/gtest.h>

namespace {

// The three requests of RFC 5849, section 1.2 (the printer and the photos).
TEST(OAuth1Signature, EqualsTheExamplesOfRfc5849) {
  struct {
    const char* method;
    const char* url;
    LOAuthParameters parameters;
    const char* tokenSecret;
    const char* signature;
  } cases[] = {
      {"POST",
       "https://photos.example.net/initiate",
       {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", "137131200"},
        {"oauth_nonce", "wIjqoS"},
        {"oauth_callback", "http://printer.example.com/ready"}},
       "",
       "74KNZJeDHnMBp0EMJ9ZHt/XKycU="},
      {"POST",
       "https://photos.example.net/token",
       {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
        {"oauth_token", "hh8y41x9cueuliin"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", "137131201"},
        {"oauth_nonce", "walatlh"},
        {"oauth_verifier", "hfdp7dh39dks9884"}},
       "hdhd0244k9j7ao03",
       "gKgrFCywp7rO0OXSjdot/IHF7IU="},
      {"GET",
       "http://photos.example.net/photos?file=vacation.jpg&size=original",
       {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
        {"oauth_token", "nnpp935s01sl7vtp"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", "137131202"},
        {"oauth_nonce", "chapoH"}},
       "pfkkdhi9sl3r4s00",
       "MdpQcU8iPSUjWoN/UDMsK2sui9I="},
  };
  // The consumer secret is the same for all three requests. The first has an empty token secret,
  // so its key ends in the bare '&'.
  for (const auto& c : cases)
    EXPECT_EQ(LOAuthSignature(c.method, c.url, c.parameters, "kd24iq12o263ja94", c.tokenSecret),
              c.signature)
        << c.url;
  // The address here adds :80, which must vanish, and the two query parameters must be sorted in
  // among the oauth_ ones: file comes before them and size after.
  EXPECT_EQ(LOAuthSignatureBase(
                "GET", "http://photos.example.net:80/photos?file=vacation.jpg&size=original",
                cases[2].parameters),
            "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
            "3Ddpf43f3p2l4k3l03%"
            "26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%"
            "3D137131202%26oauth_token%"
            "3Dnnpp935s01sl7vtp%26size%3Doriginal");
}

TEST(OAuth1Signature, PercentEncodingIsRfc3986) {
  // A space must become %20 and not '+', and the two bytes of a UTF-8 letter are encoded one by
  // one.
  struct {
    const char* text;
    const char* encoded;
  } cases[] = {{"abcXYZ019-._~", "abcXYZ019-._~"},
               {"a b+c", "a%20b%2Bc"},
               {"!*'()", "%21%2A%27%28%29"},
               {"\xc3\xa9", "%C3%A9"},
               {"=&%", "%3D%26%25"}};
  for (const auto& c : cases) EXPECT_EQ(LOAuthEncode(c.text), c.encoded) << c.text;
}

}  // namespace
