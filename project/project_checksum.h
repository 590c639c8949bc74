// The project file's checksum line: the SHA-256 of everything above it with a fixed salt
// of the program's own appended, written as "checksum=" and 64 lower-case hex digits. The
// salt is never written, so a text edited by hand or damaged on the way fails the test;
// the line is always 73 characters before its line feed.
#pragma once

#include <cstddef>

#include "llib/gen/string_long.h"

// The 25 ASCII characters hashed after the text; writer and reader share them.
inline constexpr char kQMProjectChecksumSalt[] = "QumaraProjectFileSalt1029";
inline constexpr size_t kQMProjectChecksumLineLength = 73;

// The SHA-256 of the n bytes followed by the salt: 64 hex digits and a terminator.
void QMProjectChecksum(const char* text, size_t n, char digest[65]);
// Appends "checksum=%s\n" over the whole text as it stands.
void QMAppendProjectChecksumLine(LStringLongTemplate<char>& text);
