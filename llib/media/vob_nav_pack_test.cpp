#include "llib/media/vob_nav_pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A 2048-byte MPEG-2 pack: its 14-byte header with stuffing bytes, then packets given as
// (id byte, payload length).
std::vector<uint8_t> Pack(int stuffing, const std::vector<std::pair<int, int>>& packets) {
  std::vector<uint8_t> pack(kLVOBPackSize, 0xFF);
  uint8_t header[14] = {0, 0, 1, 0xBA, 0x44, 0,    4,
                        0, 4, 1, 0x01, 0x89, 0xC3, uint8_t(0xF8 | stuffing)};
  std::memcpy(pack.data(), header, 14);
  size_t at = 14 + size_t(stuffing);
  for (auto [id, length] : packets) {
    uint8_t start[6] = {0, 0, 1, uint8_t(id), uint8_t(length >> 8), uint8_t(length)};
    std::memcpy(pack.data() + at, start, 6);
    std::memset(pack.data() + at + 6, 0, std::min(size_t(length), pack.size() - at - 6));
    at += 6 + size_t(length);
  }
  return pack;
}

TEST(VOBParsePacket, FindsThePacketBehindThePackAndSystemHeaders) {
  struct Case {
    std::vector<uint8_t> pack;
    int id;
    int offset;
  };
  const Case cases[] = {
      // A NAV pack: system header, then the PCI packet.
      {Pack(0, {{0xBB, 18}, {0xBF, 980}, {0xBF, 1018}}), 0x1BF, 14 + 24},
      {Pack(3, {{0xE0, 2000}}), 0x1E0, 17},
      {Pack(0, {{0xBD, 2000}}), 0x1BD, 14},
      {Pack(0, {{0xBE, 2020}}), 0x1BE, 14},
  };
  for (const Case& c : cases) {
    int offset = 0, id = 0;
    NAVPackData nav;
    nav.packNumber = -5;
    ASSERT_TRUE(LVOBParsePacket(c.pack.data(), offset, id, &nav, 4096, 10 * 2048, 2));
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(offset, c.offset);
    // Only a NAV pack goes into the record.
    EXPECT_EQ(nav.packNumber, c.id == 0x1BF ? 10 : -5);
    EXPECT_EQ(nav.vobOffset, c.id == 0x1BF ? 4096 : 0);
    EXPECT_EQ(nav.vobNumber, c.id == 0x1BF ? 2 : 0);
  }
}

TEST(VOBParsePacket, APackWithoutAPacketIsNotRead) {
  std::vector<uint8_t> pack(kLVOBPackSize, 0);
  int offset = 0, id = 7;
  EXPECT_FALSE(LVOBParsePacket(pack.data(), offset, id, nullptr, 0, 0, 0));
  EXPECT_EQ(id, 7);
  // A system header that claims to run past the pack ends the scan inside it.
  std::vector<uint8_t> longHeader = Pack(0, {{0xBB, 2030}});
  EXPECT_FALSE(LVOBParsePacket(longHeader.data(), offset, id, nullptr, 0, 0, 0));
  EXPECT_FALSE(LVOBParsePacket(nullptr, offset, id, nullptr, 0, 0, 0));
}

}  // namespace
