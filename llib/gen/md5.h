// LMD5: the MD5 digest of RFC 1321, given as 32 lower-case hexadecimal
// characters. Used for request signatures of web services; not for security.
#pragma once

#include <cstddef>
#include <cstdint>

class LMD5 {
public:
  LMD5();

  void Update(const void* data, size_t length);
  // Pads, writes the digest as hex text and a terminator (33 bytes), and
  // starts the state over for a new message.
  void Final(char* output);
  // The 16 digest bytes instead of the text; also starts over.
  void FinalBytes(unsigned char* digest);

  static void GetMD5(const void* data, size_t length, char* output);

private:
  void Reset();
  void Transform(const unsigned char* block);

  unsigned char buffer_[64];
  uint32_t bits_[2];  // message length in bits, low word first
  uint32_t state_[4];
};
