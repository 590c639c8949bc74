/*
 * Hashes a project text with the salt, appends the digest as the closing line and tests it on
 * reading. The writer hashes the text in one piece, the reader line by line with a line feed put
 * after each, so both agree only when every line above the checksum ends in a single LF.
 */
#include "project/project_checksum.h"

#include <cstring>

#include "llib/gen/hash_table.h"
#include "llib/gen/sha2.h"
#include "project/project.h"

static_assert(sizeof(kQMProjectChecksumSalt) == 26, "the salt is 25 characters");

void QMProjectChecksum(const char* text, size_t n, char digest[65]) {
  LSha256 hash;
  hash.Update(text, n);
  hash.Update(kQMProjectChecksumSalt, sizeof(kQMProjectChecksumSalt) - 1);
  uint32_t words[8];
  hash.GetDigest(words, sizeof words);
  LSha256::ConvertToHexDigest(digest, words, sizeof words);
}

void QMAppendProjectChecksumLine(LStringLongTemplate<char>& text) {
  char digest[65];
  // Taken before anything is appended, so the line does not cover itself.
  QMProjectChecksum(text.GetString(), text.GetLength(), digest);
  LStringLongTemplateAppender<char> writer(text);
  writer.AddCharacters("checksum=", 9);
  writer.AddCharacters(digest, 64);
  writer.AddCharacter('\n');
  writer.Terminate();
}

bool QMProject::IsChecksumValid(const char* text, int version) {
  // Texts below version 8 pass without being looked at.
  if (version < 8) return true;
  if (!text) return false;
  // The first line ends at any line break, every later one at the next LF only, so CR LF
  // line ends leave their CRs in the lines and change what is hashed.
  const char* p = text;
  const char* end = p + std::strcspn(p, "\r\n");
  const char* next = end;
  if (*next == '\r' || *next == '\n') {
    char first = *next++;
    // A second break character belongs to the same break only when it differs: CR LF is one break,
    // LF LF leaves an empty line.
    if ((*next == '\r' || *next == '\n') && *next != first) ++next;
  }
  LSha256 hash;
  for (;;) {
    size_t length = size_t(end - p);
    // 9 characters of "checksum=" and 64 digits make 73; a line of another length is hashed as
    // ordinary text.
    if (length == kQMProjectChecksumLineLength && std::strncmp(p, "checksum=", 9) == 0) {
      LStringLongTemplate<char> line;
      line.AssignSubString(p, 0, length);
      LHashTable fields;
      fields.LoadHTTPString(line);
      char stored[260];
      fields.GetString("checksum", "", stored);
      stored[64] = 0;
      hash.Update(kQMProjectChecksumSalt, sizeof(kQMProjectChecksumSalt) - 1);
      uint32_t words[8];
      hash.GetDigest(words, sizeof words);
      char digest[65];
      LSha256::ConvertToHexDigest(digest, words, sizeof words);
      return std::strcmp(digest, stored) == 0;
    }
    if (!*next && end == next) return false;
    hash.Update(p, length);
    hash.Update("\n", 1);
    // The text ended without a checksum line.
    if (!*next) return false;
    p = next;
    end = std::strchr(p, '\n');
    if (!end) end = p + std::strlen(p);
    next = *end ? end + 1 : end;
  }
}
