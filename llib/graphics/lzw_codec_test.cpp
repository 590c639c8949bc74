#include "llib/graphics/lzw_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

// Two bytes at code size 2: clear 4, the codes 0 and 1, end 5, all three bits wide, packed
// from either end of the byte. (The GIF tests decode longer codings with Pillow.)
TEST(LZWCodec, CodesArePackedFromEitherEnd) {
  const unsigned char input[2] = {0, 1};
  struct Case {
    bool lsbFirst;
    const char* hex;
  } cases[] = {{true, "440a"}, {false, "80d0"}};
  for (const Case& c : cases) {
    LProcessInterfaceVoid process;
    LSizedArray<unsigned char> out;
    ASSERT_EQ(LLZWCodec(2).Encode(process, out, input, 2, c.lsbFirst), kLProcessCompleted);
    EXPECT_EQ(qmtest::Hex(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize())), c.hex)
        << c.lsbFirst;
  }
}
