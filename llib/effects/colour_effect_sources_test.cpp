/*
 * Renders three frames of a random picture through a chain holding one colour effect at a time and
 * compares each byte for byte with the same processor applied directly. The expected pictures use
 * parameter values worked out by hand for r = 0, 0.5 and 1, so the test covers how a source reads,
 * rounds and limits its parameters rather than the colour arithmetic itself.
 */
#include "llib/effects/colour_effect_sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "llib/effects/colour_processors.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/graphics/image_bcg.h"
#include "llib/graphics/image_black_and_white.h"

namespace {

using effecttest::Bytes;

// Three frames at r = 0, 0.5 and 1.
LVideoSource Frames(const LImageBuffer& picture) {
  // At 25 frames a second a frame lasts 40 ms, so the last of the three starts at 80, where r
  // reaches 1 although the length is 120.
  auto* source = new stagetest::ScriptedSource(picture, 25, {0, 40, 80});
  source->SetLength(120);
  return LVideoSource(source);
}

template <class Record>
LPtr<LEffectItem> Keyed(double from, double to) {
  // Keys at both ends put the middle frame halfway between them: hue 10 to 300 gives 155, and
  // temperature -128 to 1 gives -63.5, which rounds to -64.
  auto item = LPtr<LEffectItem>(new Record());
  static_cast<Record&>(*item).AddKey(0, from);
  static_cast<Record&>(*item).AddKey(1, to);
  return item;
}

template <class P>
std::string Applied(const LImageBuffer& picture, const P& processor) {
  LImageBuffer image(picture.GetFormat());
  LImageBufferCopy(image, picture);
  LApplyImageProcess(image, processor);
  return Bytes(image);
}

TEST(ColourEffectSources, EachTypeRendersItsParametersAtTheFramesRelativePosition) {
  const LImageBuffer picture =
      effecttest::FromBytes(qmtest::RandomBytes(24 * 10 * 4, 11), 24, 10);
  const auto hue = [](int h) {
    LImgProHue p;
    p.SetHue(h);
    return p;
  };
  const auto saturation = [](int s) {
    LImgProSaturation p;
    p.SetSaturation(s);
    return p;
  };
  const auto temperature = [](int t) {
    LImgProTemperature p;
    p.SetTemperature(t);
    return p;
  };
  const auto exposure = [](double v) {
    LImgProExposure p;
    p.SetExposure(std::pow(10.0, v));
    return p;
  };
  const auto bcg = [&](int b, int c, double g) {
    LImageBuffer image(picture.GetFormat());
    LImageBufferCopy(image, picture);
    LImgProBCG p(b, c, g);
    LProcessInterfaceVoid process;
    p.ProcessImage(process, image);
    return Bytes(image);
  };
  auto bcgItem = LPtr<LEffectItem>(new LEffectBCG());
  auto& record = static_cast<LEffectBCG&>(*bcgItem);
  // The middle frame lies at (-40 + 999) / 2 = 479.5 and is expected at 255, so the limit applies
  // to the interpolated value; limiting the key first would give 107.5.
  record.brightness.AddKey(0, -40);
  record.brightness.AddKey(1, 999);  // beyond the range: held at 255
  record.contrast.SetConstant(30.7);
  // A constant that is no number is expected to render as gamma 1.
  record.gamma.SetConstant(std::nan(""));
  auto tintItem = LPtr<LEffectItem>(new LEffectTint());
  static_cast<LEffectTint&>(*tintItem).intensity.AddKey(0, 0);
  static_cast<LEffectTint&>(*tintItem).intensity.AddKey(1, 80);
  const auto tint = [&](double intensity) {
    LImageBuffer image(picture.GetFormat());
    LImageBufferCopy(image, picture);
    // The three colours are the record's initial ones, which the tint item leaves unchanged.
    LTintTables(50, 100, 255, intensity).Apply(image);
    return Bytes(image);
  };
  auto offSwitch = LPtr<LEffectItem>(new LEffectNegative());
  // The frame at 0 lies before the first key and takes its value, off; the frames at 0.5 and 1 lie
  // after the last key and take on.
  static_cast<LEffectNegative&>(*offSwitch).AddKey(0.2, false);
  static_cast<LEffectNegative&>(*offSwitch).AddKey(0.4, true);

  struct Case {
    const char* what;
    LPtr<LEffectItem> item;
    std::string expected[3];
  } cases[] = {
    {"hue cycle", LEffectCreate(14), {Applied(picture, hue(0)), Applied(picture, hue(180)), Applied(picture, hue(360))}},
    {"hue", Keyed<LEffectHue>(10, 300), {Applied(picture, hue(10)), Applied(picture, hue(155)), Applied(picture, hue(300))}},
    // -0.5 at the middle rounds away from zero.
    {"saturation", Keyed<LEffectSaturation>(-100, 99), {Applied(picture, saturation(-100)), Applied(picture, saturation(-1)), Applied(picture, saturation(99))}},
    {"temperature", Keyed<LEffectTemperature>(-128, 1), {Applied(picture, temperature(-128)), Applied(picture, temperature(-64)), Applied(picture, temperature(1))}},
    {"exposure", Keyed<LEffectExposure>(-1, 1), {Applied(picture, exposure(-1)), Applied(picture, exposure(0)), Applied(picture, exposure(1))}},
    {"sepia", Keyed<LEffectSepia>(0, 100), {Bytes(picture), Applied(picture, LImageProcessSepia(0.5)), Applied(picture, LImageProcessSepia(1))}},
    {"opacity", Keyed<LEffectOpacity>(100, 0), {Bytes(picture), Applied(picture, LImgProOpacity(50)), Applied(picture, LImgProOpacity(0))}},
    {"bcg", std::move(bcgItem), {bcg(-40, 30, 1), bcg(255, 30, 1), bcg(255, 30, 1)}},
    {"tint", std::move(tintItem), {tint(0), tint(40), tint(80)}},
    {"negative", std::move(offSwitch), {Bytes(picture), Applied(picture, LImgProNegative()), Applied(picture, LImgProNegative())}},
    {"black and white", LEffectCreate(1), {Applied(picture, LImageProcessBlackAndWhite()), Applied(picture, LImageProcessBlackAndWhite()), Applied(picture, LImageProcessBlackAndWhite())}},
    {"posterize", LEffectCreate(8), {Applied(picture, LImgProPosterize()), Applied(picture, LImgProPosterize()), Applied(picture, LImgProPosterize())}},
  };
  for (Case& c : cases) {
    LEffectChain chain;
    // The item moves into the chain, so a case can be run only once.
    chain.AddEffectItem(std::move(c.item));
    LEffectVideoSourceBase pipeline(Frames(picture), chain, LVideoFormat(picture.GetFormat(), 25), false);
    ASSERT_TRUE(pipeline.GetSkippedTypes().empty()) << c.what;
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    for (const std::string& expected : c.expected) {
      ASSERT_TRUE(pipeline.ReadFrame(process, frame, kLWaitForever)) << c.what;
      // Comparing inside EXPECT_TRUE keeps the 960 raw bytes of each picture out of the failure
      // message.
      EXPECT_TRUE(Bytes(frame.image) == expected) << c.what << " at " << frame.position;
    }
  }
}

}  // namespace
