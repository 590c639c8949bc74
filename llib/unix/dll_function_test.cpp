/*
 * Looks up one function that the process has, and names that must be refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "llib/unix/dll_function.h"

namespace {

TEST(DLLFunction, NamesFoundInTheProcessAndNamesThatAreNot) {
  size_t (*length)(const char*) = nullptr;
  ASSERT_TRUE(LDLLLoadFunctionFromLibraryInMemory("strlen", length));
  EXPECT_EQ(length("four"), 4u);

  // Starts out non-null so that the check below can tell clearing from leaving alone.
  void (*tickMarks)(void*, int) = [](void*, int) {};
  EXPECT_FALSE(LDLLLoadFunctionFromLibraryInMemory("HISliderSetTickMarkCount", tickMarks));
  EXPECT_EQ(tickMarks, nullptr);  // cleared, not left as it was
  EXPECT_FALSE(LDLLLoadFunctionFromLibraryInMemory(nullptr, length));
  // 300 characters exceed the limit of 259.
  EXPECT_FALSE(LDLLLoadFunctionFromLibraryInMemory(std::string(300, 's').c_str(), length));
}

}  // namespace
