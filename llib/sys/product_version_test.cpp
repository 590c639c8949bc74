/*
 * Checks that the version text is the product name followed by three dotted numbers and nothing
 * more.
 */
#include "llib/sys/product_version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

TEST(Version, NamesTheProductAndANumericVersion) {
  const char* text = QMProductVersionText();
  const char* prefix = "Qumara Video Editor ";
  ASSERT_EQ(strncmp(text, prefix, strlen(prefix)), 0) << text;
  int major = -1, minor = -1, patch = -1, used = 0;
  ASSERT_EQ(sscanf(text + strlen(prefix), "%d.%d.%d%n", &major, &minor, &patch, &used), 3);
  // %n gives the characters read, 5 for "0.1.0", so any suffix fails here.
  EXPECT_EQ(text[strlen(prefix) + used], '\0');
}
