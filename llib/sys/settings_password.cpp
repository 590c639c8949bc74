/*
 * Turns passwords into printable stored text and back, and keeps them in the settings store under
 * a key of their own beside the plain one. Setting a password encrypts it, encodes it as Base64
 * and stores it as an ordinary string; getting one runs the same steps backwards. Both directions
 * take their cipher from KeyedCipher, which reads the key setting on each call, so a changed key
 * counts from the next call on.
 */
#include "llib/sys/settings_password.h"

#include <cstring>
#include <vector>

#include "llib/gen/arrays.h"
#include "llib/gen/base64.h"
#include "llib/gen/blowfish.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/settings_store.h"

namespace {

LBlowFish KeyedCipher() {
  LStringLongTemplate<char> key;
  _LUserSettingGetString(kLSettingPasswordKeySection, kLSettingPasswordKeyKey, kLSettingPasswordKeyDefault, key);
  // An emptied setting is no key at all: the built-in one serves.
  if (key.IsEmpty()) key = kLSettingPasswordKeyDefault;
  LBlowFish cipher;
  cipher.SetKey(key.GetString());
  return cipher;
}

void TwinKey(LStringLongTemplate<char>& twin, const char* key) { twin.sprintf("__%s", key ? key : ""); }

}  // namespace

void LSettingEncrypt(LStringLongTemplate<char>& out, const char* text) {
  out = "";
  if (text == nullptr || text[0] == 0) return;
  size_t length = strlen(text);
  // The smallest multiple of 8 above the length: the text, its zero and zero padding.
  size_t n = (length + 8) & ~size_t(7);
  // A length of 7 gives 8 bytes and a length of 8 gives 16, so at least one zero is encrypted with
  // the text. LSettingDecrypt finds the end of the text by it.
  std::vector<unsigned char> buffer(n, 0);
  memcpy(buffer.data(), text, length);
  KeyedCipher().Encode(buffer.data(), n);
  LBase64Encode(buffer.data(), n, out, 0);
}

void LSettingDecrypt(const char* stored, LStringLongTemplate<char>& out) {
  out = "";
  if (stored == nullptr || stored[0] == 0) return;
  LVector<unsigned char> bytes;
  LBase64Decode(stored, bytes);
  size_t n = bytes.GetSize();
  if (n == 0) return;
  // Whole blocks and a zero after them, so the text always ends.
  std::vector<unsigned char> work(((n + 7) & ~size_t(7)) + 1, 0);
  // If 13 bytes were decoded, work has 17: two blocks for the cipher and a last zero that stays
  // outside the range given to Decode.
  memcpy(work.data(), bytes.GetData(), n);
  KeyedCipher().Decode(work.data(), work.size() - 1);
  out = reinterpret_cast<const char*>(work.data());
}

void LSettingDecrypt(LStringShortTemplate<char>& text) {
  if (text.GetString()[0] == 0) return;
  // The plain text is built apart from the buffer, which still holds the stored form being read.
  LStringLongTemplate<char> plain;
  LSettingDecrypt(text.GetString(), plain);
  LUTF8CopyCut(text.GetBuffer(), plain.GetString(), LStringShortTemplate<char>::kSize - 1);
}

bool LUserSettingSetPassword(const char* section, const char* key, const char* password) {
  LStringLongTemplate<char> twin, stored;
  TwinKey(twin, key);
  LSettingEncrypt(stored, password);
  return LUserSettingSetString(section, twin.GetString(), stored.GetString());
}

void LUserSettingGetPassword(const char* section, const char* key, const char*, LStringLongTemplate<char>& out) {
  LStringLongTemplate<char> twin, stored;
  TwinKey(twin, key);
  // A missing twin reads as "", which LSettingDecrypt turns into an empty password.
  _LUserSettingGetString(section, twin.GetString(), "", stored);
  LSettingDecrypt(stored.GetString(), out);
}

void LUserSettingGetPassword(const char* section, const char* key, const char* fallback,
                             LStringShortTemplate<char>& out) {
  LStringLongTemplate<char> password;
  LUserSettingGetPassword(section, key, fallback, password);
  LUTF8CopyCut(out.GetBuffer(), password.GetString(), LStringShortTemplate<char>::kSize - 1);
}
