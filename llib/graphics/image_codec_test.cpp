/*
 * Holds the two codec tables and the lookups over them to each other. Paths go in through
 * InitFromFilePath, table rows are fed back through the same search, and ids are run through the
 * info, load, save and vetoer queries. The order of the encodings is checked against a list
 * written out again here.
 */
#include "llib/graphics/image_codec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "llib/graphics/image.h"

namespace {

TEST(ImageCodecRegistry, TheExtensionChoosesTheCodecWithoutRegardToCase) {
  // An expected id of kLImageCodecNone also stands for an expected return of false.
  struct Case {
    const char* path;
    int32_t codec;
  } cases[] = {
      {"a.bmp", kLImageCodecBMP},
      {"a.jpeg", kLImageCodecJPEG},
      {"/x/Photo.JPG", kLImageCodecJPEG},
      {"a.jp2", kLImageCodecJPEG2000},
      {"b.TiFf", kLImageCodecTIFF},
      {"scan.pgm", kLImageCodecPNM},
      {"IMG_1.CR2", kLImageCodecRawCanon},
      {"DSC.arw", kLImageCodecRawSony},
      {"a.webp", kLImageCodecWEBP},
      // Not in the table, the extension of a folder, no extension at all.
      {"a.jpe", kLImageCodecNone},
      {"a.bmp.txt", kLImageCodecNone},
      {"folder.png/file", kLImageCodecNone},
      {"README", kLImageCodecNone},
      {"", kLImageCodecNone},
  };
  for (const Case& c : cases) {
    LImageCodec codec(kLImageCodecPCX);  // a failed match leaves no codec behind
    EXPECT_EQ(codec.InitFromFilePath(c.path), c.codec != kLImageCodecNone) << c.path;
    EXPECT_EQ(codec.GetId(), c.codec) << c.path;
  }
  LImageCodec none(kLImageCodecPCX);
  // A null path must clear the id too, which relies on the reset coming before the null test.
  EXPECT_FALSE(none.InitFromFilePath(nullptr));
  EXPECT_EQ(none.GetId(), kLImageCodecNone);
}

// Every row can be reached by its own extension, and every codec has a file type.
TEST(ImageCodecRegistry, EveryCodecIsNamedByAnExtensionOfItsOwn) {
  std::set<std::string> extensions;
  std::set<int32_t> named;
  for (const LImageCodecFileExtInfo& row : arImageCodecFileExtInfo) {
    std::string extension = row.extension;
    // Stops the test before the first character is read; a dot and one more character are the
    // least a row may hold.
    ASSERT_GE(extension.size(), 2u);
    EXPECT_EQ(extension[0], '.') << extension;
    // The cast is needed because isupper is undefined for a negative char.
    for (char c : extension) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << extension;
    // The search ends at the first match, so a second row with the same extension could never be
    // reached.
    EXPECT_TRUE(extensions.insert(extension).second) << extension << " twice";
    LImageCodec codec;
    EXPECT_TRUE(codec.InitFromFilePath(("picture" + extension).c_str())) << extension;
    EXPECT_EQ(codec.GetId(), row.codec) << extension;
    EXPECT_TRUE(codec.IsValid()) << extension;
    named.insert(row.codec);
  }
  // Each id was found valid above, so 27 different ids among the 38 rows mean that none from 0 to
  // 26 is missing.
  EXPECT_EQ(named.size(), size_t(kLImageCodecCount));
}

TEST(ImageCodecRegistry, EveryCodecLoadsAndOnlyCameraRawsCannotSave) {
  LImageCodecVetoer vetoer;
  for (int32_t id = 0; id < kLImageCodecCount; ++id) {
    LImageCodec codec(id);
    const LImageCodecInfo* info = codec.GetInfo();
    ASSERT_NE(info, nullptr) << id;
    // Id 1 and ids 10 to 22, which makes 14 codecs that only load and leaves 13 that also save.
    bool cameraRaw = id == kLImageCodecDNG || (id >= kLImageCodecRAW && id <= kLImageCodecRawSony);
    EXPECT_TRUE(codec.IsImplemented(kLImageIOLoad)) << info->key;
    EXPECT_EQ(codec.IsImplemented(kLImageIOSave), !cameraRaw) << info->key;
    // 1 and 4 are the neighbours of the two known IO types, 2 and 3.
    EXPECT_FALSE(codec.IsImplemented(1)) << info->key;
    EXPECT_FALSE(codec.IsImplemented(4)) << info->key;
    EXPECT_EQ(vetoer.IsEnabled(codec, kLImageIOLoad), true) << info->key;
    EXPECT_EQ(vetoer.IsEnabled(codec, kLImageIOSave), !cameraRaw) << info->key;
  }
  // Just below the table, just past its end, and far outside. The casts give the list a single
  // element type, without which the loop would not compile.
  for (int32_t id : {int32_t(kLImageCodecNone), kLImageCodecCount, int32_t(1000)}) {
    EXPECT_EQ(LImageCodec(id).GetInfo(), nullptr) << id;
    EXPECT_FALSE(LImageCodec(id).IsImplemented(kLImageIOLoad)) << id;
    EXPECT_FALSE(vetoer.IsEnabled(LImageCodec(id), kLImageIOLoad)) << id;
  }
  // The names users see differ from the keys stored in settings.
  EXPECT_STREQ(LImageCodec(kLImageCodecJPEG2000).GetInfo()->key, "JPEG2000");
  EXPECT_STREQ(LImageCodec(kLImageCodecJPEG2000).GetInfo()->displayName, "JPEG 2000");
  EXPECT_STREQ(LImageCodec(kLImageCodecRawCanon).GetInfo()->displayName, "Raw Canon");
  EXPECT_STREQ(LImageCodec(kLImageCodecTGA).GetInfo()->description, "Avid TARGA");

  // LImage has to agree with the table: .cr2 is listed whatever its case, .jpe is not.
  EXPECT_TRUE(LImage::IsLoadableImageName("x.CR2"));
  EXPECT_FALSE(LImage::IsLoadableImageName("x.jpe"));
}

TEST(ImageCodecRegistry, EncodingsOfInMemoryPictures) {
  const int32_t codecs[] = {kLImageCodecJPEG, kLImageCodecBMP,  kLImageCodecGIF, kLImageCodecPCX,
                            kLImageCodecPNG,  kLImageCodecPNM,  kLImageCodecPSD, kLImageCodecRAS,
                            kLImageCodecTGA,  kLImageCodecTIFF, kLImageCodecWBMP};
  for (int32_t e = 0; e < 11; ++e) EXPECT_EQ(LImageGetCodecFromEncoding(e), codecs[e]) << e;
  EXPECT_EQ(LImageGetCodecFromEncoding(11), kLImageCodecNone);
  EXPECT_EQ(LImageGetCodecFromEncoding(-1), kLImageCodecNone);
}

}  // namespace
