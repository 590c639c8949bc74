/*
 * Tests of the order in which a subtitle stream keeps its clips, of bitmap ownership when a stream
 * is copied, and of the container's stream lookup. Clips go in through AddSubtitle and are read
 * back through the stream's own list.
 */
#include "llib/media/subtitle_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/subtitle_container.h"

namespace {

// Reads back producerValue3, which the order test sets to the number of the call that added the
// clip, so the result shows insertion numbers in list order.
std::vector<int> Order(const LSubtitleStream& stream) {
  std::vector<int> values;
  for (const LSubtitleClip& clip : stream.GetClips()) values.push_back(clip.producerValue3);
  return values;
}

TEST(SubtitleStream, KeepsClipsInStartOrderAndAnEqualStartAfterTheOthers) {
  LSubtitleStream stream(kLSubtitleBitmap, "en");
  stream.AddSubtitle(5000, 1000, 0, 0, 0, 0, 0, 0, 1);
  stream.AddSubtitle(1000, 1000, 0, 0, 0, 0, 0, 0, 2);
  stream.AddSubtitle(5000, 500, 0, 0, 0, 0, 0, 0, 3);
  stream.AddSubtitle(3000, 500, 0, 0, 0, 0, 0, 0, 4);
  stream.AddSubtitle(1000, 200, 0, 0, 0, 0, 0, 0, 5);
  // Start 1000 holds calls 2 and 5, 3000 holds 4, and 5000 holds 1 and 3; within one start the
  // earlier call stays first, whatever the durations.
  EXPECT_EQ(Order(stream), (std::vector<int>{2, 5, 4, 1, 3}));
  EXPECT_STREQ(stream.GetLanguage(), "en");

  LSubtitleClip* clip = stream.AddSubtitle(0, 1, 1, 2, 3, 4, 0.5, 0.25, 6);
  EXPECT_EQ(clip->marginLeft, 1);
  EXPECT_EQ(clip->marginRight, 2);
  EXPECT_EQ(clip->marginBottom, 3) << "bottom comes before top";
  EXPECT_EQ(clip->marginTop, 4);
}

TEST(SubtitleStream, ACopySharesTheBitmapButNeverOwnsIt) {
  auto stream = std::make_unique<LSubtitleStream>(kLSubtitleBitmap, "fr");
  LSubtitleClip* clip = stream->AddSubtitle(0, 1000, 0, 0, 0, 0, 0, 0, 0);
  clip->SetBitmap(new LImageBuffer(LImageFormat(LPF_I8, 16, 4)), true);
  clip->text = "hello";
  LSubtitleStream copy(*stream);
  const LSubtitleClip& copied = *copy.GetClips().GetFirst();
  EXPECT_EQ(copied.bitmap, clip->bitmap);
  EXPECT_TRUE(copied.hasBitmap);
  EXPECT_FALSE(copied.ownsBitmap);
  LStringLongTemplate<char> text;
  copied.GetText(text);
  EXPECT_STREQ(text.GetString(), "hello");
  // The copy outliving its source must not free the bitmap twice (the sanitizers say).
  LSubtitleStream second(copy);
  // Destroys the one clip that owns the bitmap while two generations of copies still point to it;
  // afterwards only the clip count is read, not the pixels.
  stream.reset();
  EXPECT_EQ(second.GetClips().GetCount(), 1u);
}

TEST(SubtitleContainer, CountsItsStreams) {
  LSubtitleContainer container;
  EXPECT_EQ(container.GetStreamCount(), 0);
  EXPECT_EQ(container.GetStream(0), nullptr);
  container.AddStream(kLSubtitlePlainText, "de");
  container.AddStream(kLSubtitleBitmap, "en");
  ASSERT_EQ(container.GetStreamCount(), 2);
  EXPECT_EQ(container.GetStream(1)->GetFormat(), kLSubtitleBitmap);
  EXPECT_EQ(container.GetStream(2), nullptr);
  // An index equal to the count and a negative one both give null instead of reaching into the
  // list.
  EXPECT_EQ(container.GetStream(-1), nullptr);
}

}  // namespace
