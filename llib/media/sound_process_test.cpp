/*
 * Pins down what an effect gets from the sound process base classes when it overrides almost
 * nothing, and how LSoundProcessParameter stores its values. PlainStage opens a working source
 * whose only own method forwards reads, so the errors, format, seeking and lifetime seen through
 * it come from the base. The tests cover the defaults, a failed input, a healthy input held by
 * reference count, and a parameter taken through several value types.
 */
#include "llib/media/sound_process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

// A stage that keeps every default and reads its input unchanged.
class PlainStage : public LSoundProcess {
public:
  // Through may be named before its declaration because member bodies are compiled with the whole
  // class known.
  LSoundSource OpenSource(LSoundSource& input) override { return LSoundSource(new Through(input)); }

  class Through : public LSoundProcessBase {
  public:
    explicit Through(const LSoundSource& in) : LSoundProcessBase(in) {}
    void Read(int* buffer, int frames) override { input.Read(buffer, frames); }
  };
};

TEST(SoundProcess, BaseDefaults) {
  PlainStage stage;
  char name[260];
  EXPECT_STREQ(stage.GetName(name), "Unnamed Effect");
  EXPECT_EQ(stage.GetSoundProcessType(), 0);
  EXPECT_EQ(stage.GetNumParameters(), 0);
  EXPECT_EQ(stage.GetNumPresets(), 0);
  EXPECT_EQ(stage.GetIndexInPreset(), -1);
  EXPECT_EQ(stage.GetEditorType(), 1);
  EXPECT_FALSE(stage.IsExternalGUI());
  EXPECT_TRUE(stage.IsValid());
  EXPECT_FALSE(stage.GetNewCopy());
  EXPECT_FALSE(stage.IsBypass());
  // Arbitrary values, so that the checks show GetEditorSize leaving both arguments untouched.
  int w = 7, h = 9;
  stage.GetEditorSize(w, h);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 9);
  LSoundProcessParameter p;
  stage.GetParameterByIndex(0, &p);
  EXPECT_FALSE(p.IsAllocated());
}

TEST(SoundProcess, WorkingSourceOverAFailedInputFailsQuietly) {
  PlainStage stage;
  LSoundSource failed(kLSoundErrorUnreadable);
  LSoundSource source = stage.OpenSource(failed);
  // The working source reports that its input failed, not the input's own kLSoundErrorUnreadable.
  EXPECT_EQ(source.GetErrorCode(), kLSoundErrorInputFailed);
  EXPECT_EQ(source.GetSampleRate(), 11025);
  EXPECT_EQ(source.GetChannels(), 1);
  EXPECT_EQ(source.GetMaxSample(), kLSoundMaxSampleMix);
  // Filled with 3, so the zeros found later must have been written by the read.
  std::vector<int> buffer(64, 3);
  source.Read(buffer.data(), 64);
  EXPECT_EQ(buffer, std::vector<int>(64, 0));
  EXPECT_TRUE(source.IsEnd());
}

TEST(SoundProcess, WorkingSourceInheritsAndHoldsItsInput) {
  // Compared as a difference, so sources alive before this test do not matter.
  int before = VectorSource::live.load();
  PlainStage stage;
  LSoundSource chain;
  {
    auto* impl = new VectorSource(22050, 2, 0x12345, std::vector<int>(2 * 100, 4), true);
    LSoundSource input(impl);
    chain = stage.OpenSource(input);
    // One reference is held by the input handle and one by the working source.
    EXPECT_EQ(impl->GetRefCount(), 2u);
  }
  // The stage alone keeps the input alive now.
  EXPECT_EQ(VectorSource::live.load(), before + 1);
  EXPECT_EQ(chain.GetErrorCode(), kLSoundErrorNone);
  EXPECT_EQ(chain.GetSampleRate(), 22050);
  EXPECT_EQ(chain.GetChannels(), 2);
  EXPECT_EQ(chain.GetMaxSample(), 0x12345);
  EXPECT_EQ(chain.GetEndSample(), 100);
  EXPECT_TRUE(chain.IsStreaming());
  chain.SeekSample(40);
  EXPECT_EQ(chain.GetPositionSample(), 40);
  int dummy = 0;
  EXPECT_FALSE(chain.ControlMessage(kLSoundMsgClipMute, &dummy));
  chain.Close();
  EXPECT_EQ(VectorSource::live.load(), before);
}

TEST(SoundProcess, ParametersHoldTheirValueType) {
  LSoundProcessParameter p;
  p.Init<double>(kLSoundParameterDouble, 0.5, 2.0, "Ratio", "");
  EXPECT_EQ(p.GetValueSize(), 8);
  EXPECT_EQ(p.GetMinimum<double>(), 0.5);
  EXPECT_EQ(p.GetMaximum<double>(), 2.0);
  // Init does not move the value into the range: it reads 0.0 though the minimum is 0.5.
  EXPECT_EQ(p.GetValue<double>(), 0.0);
  p.SetValue(1.25);
  EXPECT_EQ(p.GetValue<double>(), 1.25);
  EXPECT_EQ(p.GetValue<int>(), 0);  // another size reads nothing

  // A second Init frees the first buffers (the sanitizer build would see a leak).
  p.Init<LSoundTime>(kLSoundParameterTime, LSoundTime(10), LSoundTime(5000), "Delay", "ms");
  EXPECT_EQ(p.GetType(), kLSoundParameterTime);
  EXPECT_EQ(p.GetMaximum<LSoundTime>().GetTime(), 5000);
  p.Init<LdB<signed char>>(kLSoundParameterDB, LdB<signed char>(-60), LdB<signed char>(0), "Threshold", "dB");
  EXPECT_EQ(p.GetValueSize(), 1);
  EXPECT_EQ(p.GetMinimum<LdB<signed char>>().GetDB(), -60);
  p.Init<unsigned char>(kLSoundParameterByte, 0, 255, "Mode", "");
  EXPECT_EQ(p.GetMaximum<unsigned char>(), 255);

  // Longer than a name may be: 400 characters are cut to 259, and a null unit reads as an empty
  // string.
  std::string longName(400, 'n');
  p.Init<int>(kLSoundParameterInt, 0, 1, longName.c_str(), nullptr);
  EXPECT_EQ(std::strlen(p.GetName()), 259u);
  EXPECT_STREQ(p.GetUnit(), "");

  p.Cleanup();
  EXPECT_FALSE(p.IsAllocated());
  EXPECT_EQ(p.GetValueSize(), 0);
  // Cleaning an already empty parameter again must do no harm.
  p.Cleanup();
}

}  // namespace
