/*
 * Tests the stored form of passwords from two sides: an outside decoder, run as a Python script,
 * must find the padded text in it, and the program's own functions must read the password back.
 * The tests share the settings store and the cipher key setting in it. A test that sets a key of
 * its own therefore deletes the setting afterwards, so that the built-in key serves again.
 * StoredTwin reads the encrypted text as it lies in the store, without decrypting it.
 */
#include "llib/sys/settings_password.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace {

// The stored form decoded without our code: python's base64, then Blowfish by the openssl
// command (`openssl enc -bf-ecb`), or, for a key whose length is not the 16 bytes that
// command takes (it cuts -K to the cipher's default length), by libcrypto itself. Both
// see blocks as big-endian halves, so each 4-byte half is reversed around them. Prints
// the decrypted bytes in hex.
std::string DecodeIndependently(const std::string& stored, const std::string& key) {
  // The CR LF pairs are taken out first because b64decode with validate=True refuses characters
  // outside the Base64 alphabet.
  const char* script =
      "import base64,ctypes,subprocess,sys\n"
      "key=sys.argv[1].encode()\n"
      "d=base64.b64decode(sys.stdin.buffer.read().replace(b'\\r\\n',b''),validate=True)\n"
      "assert len(d)%8==0\n"
      "r=lambda b:b''.join(b[i:i+4][::-1] for i in range(0,len(b),4))\n"
      "if len(key)==16:\n"
      " o=subprocess.run(['openssl','enc','-d','-bf-ecb','-nopad','-K',key.hex(),'-provider','legacy',\n"
      "  '-provider','default'],input=r(d),capture_output=True,check=True).stdout\n"
      "else:\n"
      " c=ctypes.CDLL('libcrypto.so.3');k=ctypes.create_string_buffer(4168);c.BF_set_key(k,len(key),key);o=b''\n"
      " for i in range(0,len(d),8):\n"
      "  b=ctypes.create_string_buffer(8);c.BF_ecb_encrypt(r(d[i:i+8]),b,k,0);o+=b.raw\n"
      "print(r(o).hex())";
  qmtest::ToolResult tool = qmtest::RunTool({"python3", "-c", script, key}, stored);
  // The message can never equal the expected hex digits, so a tool that fails makes the comparison
  // fail and shows why.
  if (tool.exitCode != 0) return "error: " + tool.err;
  // Drops the newline that Python's print adds.
  return tool.out.substr(0, tool.out.size() - 1);
}

std::string Padded(const std::string& text) {
  std::string block = text;
  // Follows the padding rule of LSettingEncrypt: 7 bytes fill one block of 8, while 8 bytes need a
  // second block for the closing zero.
  block.resize((text.size() + 8) & ~size_t(7), '\0');
  return qmtest::Hex(block);
}

std::string StoredTwin(const char* section, const char* key) {
  LStringLongTemplate<char> stored;
  _LUserSettingGetString(section, (std::string("__") + key).c_str(), "", stored);
  return stored.GetString();
}

TEST(SettingsPassword, StoredFormsDecodeIndependentlyAndLongTokensComeBackWhole) {
  // The built-in key, and a key of the user's own of the length the openssl command takes.
  for (const char* cipherKey : {kLSettingPasswordKeyDefault, "sixteen byte key"}) {
    ASSERT_TRUE(LUserSettingSetString(kLSettingPasswordKeySection, kLSettingPasswordKeyKey, cipherKey));
    // The lengths lie around block and buffer limits. 7 and 8 differ by one block. 183 is padded
    // to 184 bytes, or 254 characters with line breaks, which still fits a 260-byte string; 184 is
    // padded to 192 bytes, or 262 characters, which does not. 400 is also longer than the fixed
    // output form.
    for (size_t length : {1, 7, 8, 57, 183, 184, 400}) {
      std::string password;
      // The characters run from '!' to 'z', one byte each, so the fixed form's cut falls at
      // exactly 259 bytes.
      for (size_t i = 0; i < length; ++i) password += char('!' + (i * 7) % 90);
      ASSERT_TRUE(LUserSettingSetPassword("Passwords", "Account", password.c_str()));
      std::string stored = StoredTwin("Passwords", "Account");
      EXPECT_EQ(DecodeIndependently(stored, cipherKey), Padded(password)) << cipherKey << " " << length;

      LStringLongTemplate<char> back;
      LUserSettingGetPassword("Passwords", "Account", "unused", back);
      EXPECT_EQ(std::string(back.GetString()), password) << length;
      LStringShortTemplate<char> cut;
      LUserSettingGetPassword("Passwords", "Account", "unused", cut);
      EXPECT_EQ(std::string(cut.GetString()), password.substr(0, 259)) << length;

      LStringLongTemplate<char> again;
      // Nothing random goes into the stored form, so a second encryption with the same key must
      // match the first byte for byte.
      LSettingEncrypt(again, password.c_str());
      EXPECT_EQ(std::string(again.GetString()), stored) << "the same password, the same stored text";
    }
  }
  ASSERT_TRUE(LUserSettingDeleteItem(kLSettingPasswordKeySection, kLSettingPasswordKeyKey));
}

TEST(SettingsPassword, StoredLayoutOfTheBoundaryLengths) {
  LStringLongTemplate<char> stored;
  LSettingEncrypt(stored, "12345678");
  EXPECT_EQ(stored.GetLength(), 24u) << "16 encrypted bytes: the text, its zero and seven zeros";
  LSettingEncrypt(stored, std::string(57, 'x').c_str());
  std::string text = stored.GetString();
  // 57 bytes are padded to 64, which make 88 Base64 characters: a full line of 76, the CR LF and
  // 12 more. 64 leaves a remainder of 1 when divided by 3, hence the two '=' at the end.
  ASSERT_EQ(text.size(), 76u + 2 + 12) << text;
  EXPECT_EQ(text.substr(76, 2), "\r\n");
  EXPECT_EQ(text.substr(88), "==");
  LSettingEncrypt(stored, "");
  EXPECT_TRUE(stored.IsEmpty());

  ASSERT_TRUE(LUserSettingSetPassword("Passwords", "Empty", ""));
  // An empty password still creates its key, so it can be told from one that was never set.
  EXPECT_TRUE(LUserSettingTestExists("Passwords", "__Empty"));
  EXPECT_EQ(StoredTwin("Passwords", "Empty"), "");
  LStringShortTemplate<char> out;
  // The buffer is filled first to show that reading a missing password clears it and does not
  // bring in the fallback.
  out.sprintf("junk");
  LUserSettingGetPassword("Passwords", "Missing", "fallback", out);
  EXPECT_STREQ(out.GetString(), "");

  // The 260-byte in-place form stops short of the buffer's end even for a long token.
  LSettingEncrypt(stored, std::string(150, 'p').c_str());
  LStringShortTemplate<char> inPlace;
  // 150 bytes are padded to 152 and become 204 characters with two line breaks, 208 in all, so the
  // stored form fits whole.
  inPlace.sprintf("%s", stored.GetString());
  LSettingDecrypt(inPlace);
  EXPECT_EQ(std::string(inPlace.GetString()), std::string(150, 'p'));
}

TEST(SettingsPassword, TheCipherKeyIsASettingWithTheOldKeyAsDefault) {
  ASSERT_TRUE(LUserSettingSetPassword("Passwords", "Keyed", "token"));
  std::string withDefault = StoredTwin("Passwords", "Keyed");
  ASSERT_TRUE(LUserSettingSetString(kLSettingPasswordKeySection, kLSettingPasswordKeyKey, "another key of mine"));
  ASSERT_TRUE(LUserSettingSetPassword("Passwords", "Keyed", "token"));
  std::string withOwn = StoredTwin("Passwords", "Keyed");
  EXPECT_NE(withOwn, withDefault);
  EXPECT_EQ(DecodeIndependently(withOwn, "another key of mine"), Padded("token"));
  LStringLongTemplate<char> back;
  LUserSettingGetPassword("Passwords", "Keyed", "", back);
  EXPECT_STREQ(back.GetString(), "token");
  ASSERT_TRUE(LUserSettingDeleteItem(kLSettingPasswordKeySection, kLSettingPasswordKeyKey));
  // With the setting deleted, the built-in key is in use again and the text stored under it can be
  // read.
  LSettingDecrypt(withDefault.c_str(), back);
  EXPECT_STREQ(back.GetString(), "token");
}

}  // namespace
