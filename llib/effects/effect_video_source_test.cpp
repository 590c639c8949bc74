/*
 * Builds pipelines over a small scripted input and checks their structure, their frames and the
 * two parameter helpers. With kTags the stages are Tag objects that Describe can walk from the
 * output back to the input, while Frames and the failed-input test take the default table and run
 * the real effects. Chain and Item turn a list of numbers into records, where -48 asks for a
 * disabled mask. Noise supplies an input with the size and rate of kOut, so that a difference
 * between frames comes from the effects.
 */
#include "llib/effects/effect_video_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "llib/effects/colour_effect_sources.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/mask_source.h"
#include "llib/media/thread_video_source.h"

namespace {

using qmtest::RandomBytes;
using stagetest::ScriptedSource;

// A stand-in effect: adds its type to every blue byte, and tells what it was built over.
class Tag : public LVideoProcessSourceBase {
public:
  Tag(const LVideoSource& in, int type) : LVideoProcessSourceBase(in), type_(type) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (!input.ReadFrame(process, frame, timeout)) return false;
    // The picture may be shared with another holder of the same buffer, so it has to be made
    // writable before its bytes change.
    frame.MakeWritable();
    for (int y = 0; y < frame.image.GetHeight(); ++y)
      for (int x = 0; x < frame.image.GetWidth(); ++x)
        frame.image.GetPictureRowAs<LPFB8G8R8A8>(y)[x].b += uint8_t(type_);
    position = frame.position;
    return true;
  }
  const LVideoSource& Input() const { return input; }
  int type_;
};

template <int T>
std::optional<LVideoSource> OpenTag(const LVideoSource& in, const LEffectItem&, const LVideoFormat&) {
  return LVideoSource(new Tag(in, T));
}
// Types 31 and 1003 have no row here, so pipelines built with this table must report them in
// GetSkippedTypes().
constexpr LEffectSourceRow kTags[] = {{2, OpenTag<2>}, {25, OpenTag<25>}, {28, OpenTag<28>}};

// The stages from the end back to the input: "<type>" per effect, "mask<mode>{...}" per
// mask with what it wraps, "proxy", "ahead" for a read-ahead (whose input is hidden).
std::string Describe(const LVideoSource& s) {
  LVideoSourceBase* stage = s.Get();
  // A mask has two branches: the effect it wraps goes in braces, and the walk then carries on
  // through the mask's own input.
  if (auto* mask = dynamic_cast<LMaskSource*>(stage))
    return "mask" + std::to_string(mask->GetBlendMode()) + "{" + Describe(mask->GetEffectSource()) + "} " +
           Describe(mask->GetInput());
  if (auto* tag = dynamic_cast<Tag*>(stage)) return std::to_string(tag->type_) + " " + Describe(tag->Input());
  if (dynamic_cast<LMaskEffectProxySource*>(stage)) return "proxy";
  if (dynamic_cast<LThreadVideoSourceBase*>(stage)) return "ahead";
  return "input";
}

LPtr<LEffectItem> Triangle() {
  auto mask = LPtr<LEffectItem>(new LEffectMask());
  auto& m = static_cast<LEffectMask&>(*mask);
  m.pointsX.Clear();
  m.pointsY.Clear();
  m.AddPoint(0.5, 0);
  m.AddPoint(1, 1);
  m.AddPoint(0, 1);
  return mask;
}

LPtr<LEffectItem> Item(int type) {
  if (type == -48) return LEffectCreate(48);  // the whole frame: a mask that is disabled
  if (type == 48) return Triangle();
  if (type == 31) {
    // Green Screen whose switch is off but keyed on: enabled, yet it makes no source.
    auto key = LPtr<LEffectItem>(new LEffectChromaKey());
    auto& k = static_cast<LEffectChromaKey&>(*key);
    k.enabled.SetConstant(false);
    k.enabled.AddKey(0.5, true);
    return key;
  }
  // When the catalogue has no record for the type, or its default record is disabled, a bare
  // LEffectItem carries the type number. The pipeline tests need items that count as enabled,
  // whatever their parameters.
  if (LPtr<LEffectItem> made = LEffectCreate(type); made && made->IsEnabled()) return made;
  return LPtr<LEffectItem>(new LEffectItem(type));
}

LEffectChain Chain(std::initializer_list<int> types) {
  LEffectChain chain;
  for (int type : types) chain.AddEffectItem(Item(type));
  return chain;
}

// At 25 frames per second a frame lasts 40 ms, so the default 6 frames give a length of 240 ms.
// The length is set explicitly because the relative positions of keyframed parameters depend on
// it.
LVideoSource Noise(int frames = 6, int w = 32, int h = 18) {
  LImageBuffer picture = effecttest::FromBytes(RandomBytes(size_t(w) * h * 4, 3), w, h);
  auto* source = new ScriptedSource(picture, 25, stagetest::AtRate(25, frames));
  source->SetLength(frames * 40);
  return LVideoSource(source);
}

const LVideoFormat kOut = stagetest::Format(LPF_B8G8R8A8, 32, 18, 25);

TEST(EffectVideoSourceBase, ThePipelineHasOneStagePerEnabledEffectAndMasksUpToTheNextMask) {
  struct Case {
    std::initializer_list<int> chain;
    const char* stages;
    std::vector<int> skipped;
  } cases[] = {
    {{48, 2, 25}, "mask0{25 proxy} mask0{2 proxy} input", {}},
    {{48, 2, -48, 25}, "25 mask0{2 proxy} input", {}},
    {{48, 28}, "mask1{28 proxy} input", {}},
    {{48, 2}, "mask0{2 proxy} input", {}},
    {{2, 48}, "2 input", {}},
    {{-48, 2}, "2 input", {}},
    // Items without a source are left out; a pending mask waits for the next effect. (An
    // item of a type without a record, 12, is not even copied into the pipeline's chain.)
    {{2, 1003, 12, 31, 1003, 25}, "25 2 input", {1003, 31}},
    {{48, 1003, 25}, "mask0{25 proxy} input", {1003}},
  };
  // In the second case the triangle covers effect 2, then the disabled mask ends its reach and 25
  // reads the masked result unwrapped. The third shows that the blend mode follows the wrapped
  // effect: 1 for type 28, 0 for types 2 and 25.
  for (const Case& c : cases) {
    LEffectVideoSourceBase pipeline(Noise(), Chain(c.chain), kOut, false, kTags);
    EXPECT_FALSE(pipeline.Error());
    EXPECT_EQ(Describe(pipeline.GetPipelineEnd()), c.stages);
    EXPECT_EQ(pipeline.GetSkippedTypes(), c.skipped) << c.stages;
  }

  // Both masks hold copies of the one record.
  const LEffectChain chain = Chain({48, 2, 25});
  LEffectVideoSourceBase pipeline(Noise(), chain, kOut, false, kTags);
  auto* outer = dynamic_cast<LMaskSource*>(pipeline.GetPipelineEnd().Get());
  ASSERT_NE(outer, nullptr);
  auto* inner = dynamic_cast<LMaskSource*>(outer->GetInput().Get());
  ASSERT_NE(inner, nullptr);
  // The records are compared by their saved text, since the masks hold copies and their addresses
  // say nothing about equality.
  LStringLongTemplate<char> a, b, record;
  outer->GetMask().SaveToString(a);
  inner->GetMask().SaveToString(b);
  chain.effects.GetFirst()->SaveToString(record);
  EXPECT_STREQ(a.GetString(), record.GetString());
  EXPECT_STREQ(b.GetString(), record.GetString());
}

// A read-ahead placed between a mask and its effect would show as "28 ahead" in place of "28
// proxy". The mask's own input and the input of a plain effect do get one, but the last stage is
// not wrapped, so GetPipelineEnd() is still the mask or the tag itself.
TEST(EffectVideoSourceBase, ThreadedEffectsReadAheadExceptBetweenMaskAndEffect) {
  LEffectVideoSourceBase pipeline(Noise(), Chain({2, 48, 25, 28}), kOut, true, kTags);
  auto* outer = dynamic_cast<LMaskSource*>(pipeline.GetPipelineEnd().Get());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(Describe(outer->GetEffectSource()), "28 proxy");
  EXPECT_EQ(Describe(outer->GetInput()), "ahead");
  LEffectVideoSourceBase plain(Noise(), Chain({2, 25}), kOut, true, kTags);
  EXPECT_EQ(Describe(plain.GetPipelineEnd()), "25 ahead");
}

// Plays a pipeline with the default table to its end and returns one string per frame. The
// position is appended to the pixels, so the right picture at the wrong time also counts as a
// difference.
std::vector<std::string> Frames(const LEffectChain& chain, bool threaded, int count = 6) {
  LEffectVideoSourceBase pipeline(Noise(count), chain, kOut, threaded);
  std::vector<std::string> frames;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  while (pipeline.ReadFrame(process, frame, kLWaitForever))
    frames.push_back(effecttest::Bytes(frame.image) + std::to_string(frame.position));
  return frames;
}

TEST(EffectVideoSourceBase, FramesAreTheSameThreadedOrNotAndWithoutTheItemsThatMakeNoSource) {
  const LEffectChain chain = Chain({2, 48, 25, 28, 3});
  const std::vector<std::string> plain = Frames(chain, false);
  ASSERT_EQ(plain.size(), 6u);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole pictures, 32 x 18 x 4 = 2304
  // bytes per frame.
  EXPECT_TRUE(Frames(chain, true) == plain);
  EXPECT_NE(plain[0].substr(0, 32 * 18 * 4), effecttest::Bytes(LImageBuffer()));

  EXPECT_TRUE(Frames(Chain({2, 1003, 12, 31, 25}), false) == Frames(Chain({2, 25}), false));
}

TEST(EffectVideoSourceBase, ConvertsTheInputAndFailsOnAFailedInput) {
  // All items disabled: the frames pass through as BGRA.
  LEffectVideoSourceBase none(Noise(), Chain({-48}), stagetest::Format(LPF_YUV420P, 32, 18, 25), false);
  // The requested YUV420P decides the size but not the pixel format: the output stays BGRA.
  EXPECT_EQ(none.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
  EXPECT_EQ(none.GetLength(), 240);
  EXPECT_EQ(Frames(Chain({-48}), false).size(), 6u);

  // A default-constructed source is in error. The pipeline must report that as code 2 and then
  // refuse reads and seeks instead of passing them on.
  LEffectVideoSourceBase failed(LVideoSource(), Chain({2}), kOut, false);
  EXPECT_TRUE(failed.Error());
  EXPECT_EQ(failed.GetErrorCode(), 2);
  LVideoFrame frame;
  LProcessInterfaceVoid process;
  EXPECT_FALSE(failed.ReadFrame(process, frame, kLWaitForever));
  EXPECT_FALSE(failed.Seek(0));
}

TEST(EffectVideoSourceBase, RelativePositionsAndParameterValues) {
  struct Case {
    int position, length;
    double rate, r;
  } cases[] = {
    {0, 1000, 25, 0}, {480, 1000, 25, 0.5}, {960, 1000, 25, 1},
    {0, 40, 25, 0},   {20, 40, 25, 0},      {10, 30, 25, 0},  // not longer than a frame
    {500, 1000, 0, 0},                                         // no frame rate
  };
  // For 1000 ms at 25 frames per second the divisor is 1000 - 40 = 960, so position 480 gives 0.5
  // and the last frame, at 960, gives exactly 1.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(LEffectRelativePosition(c.position, c.length, c.rate), c.r) << c.position << " " << c.length;

  LEffectSaturation saturation;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Value {
    double set, at;
  } values[] = {{50, 50}, {500, 100}, {-inf, 0}, {nan, 0}, {-120, -100}};
  // Saturation is held to -100..100, so 500 becomes 100 and -120 becomes -100. Minus infinity is
  // not held to the lower bound: like NaN it gives the neutral 0.
  for (const Value& v : values) {
    saturation.SetConstant(v.set);
    EXPECT_EQ(LEffectParameterAt(saturation, 0.5), v.at) << v.set;
  }
  LEffectOpacity opacity;
  // The neutral of opacity is 100, which tells a fallback to the neutral apart from a fallback to
  // zero.
  opacity.SetConstant(nan);
  EXPECT_EQ(LEffectParameterAt(opacity, 0), 100);
}

TEST(EffectVideoSourceBase, OpacityOnAnInputWithoutLengthRendersAtTheStart) {
  LImageBuffer picture = effecttest::FromBytes(std::string(4 * 4, char(200)), 2, 2);
  // No SetLength call follows, so the length stays 0 and the relative position is 0 for both
  // frames.
  LVideoSource still(new ScriptedSource(picture, 25, {0, 40}));
  LEffectOpacity opacity;
  opacity.AddKey(0, 50);
  opacity.AddKey(1, 100);
  LOpacitySource source(still, opacity);
  ASSERT_EQ(source.GetLength(), 0);
  LVideoFrame frame;
  LProcessInterfaceVoid process;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  // The first key's 50 percent applies, turning the alpha of 200 into 100; at the second key it
  // would have stayed 200.
  EXPECT_EQ(frame.image.GetPictureRowAs<LPFB8G8R8A8>(0)->a, 100);
}

}  // namespace
