/*
 * Drives the fade-length prompt with scripted replies in place of a window. The fake dialog writes
 * a reply into the answer buffer and records what was shown, asked and reported, and the tests
 * compare those records with the length returned and stored. They cover acceptance, refusal and
 * retry, text that is no number, Cancel and the locale.
 */
#include "project/sound_fade_length_prompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// Answers the prompts in turn; runs out with Cancel.
class ScriptedDialogs : public QMSoundFadeLengthDialogs {
public:
  explicit ScriptedDialogs(std::vector<std::string> replies) : replies_(std::move(replies)) {}
  int GetStoredFadeLength() override { return stored; }
  void StoreFadeLength(int milliseconds) override { stored = milliseconds; }
  // The buffer is recorded before it is overwritten, so shown holds what the user would see at
  // that moment. Once the replies run out the false return acts as Cancel, which keeps a prompt
  // that refuses everything from looping forever.
  bool AskNumber(char* answer, const char* caption, const char* button, const char* prompt,
                 const char* help) override {
    shown.push_back(answer);
    asked.push_back(std::string(caption) + "|" + button + "|" + prompt + "|" + help);
    if (next_ >= replies_.size()) return false;
    // A reply must stay below 260 bytes, the size of the prompt's buffer.
    std::strcpy(answer, replies_[next_++].c_str());
    return true;
  }
  void DisplayError(const char* text, const char* caption) override {
    errors.push_back(std::string(caption) + "|" + text);
  }
  int stored = 1000;
  std::vector<std::string> shown, asked, errors;

private:
  std::vector<std::string> replies_;
  size_t next_ = 0;
};

TEST(SoundFadeLengthPrompt, AcceptsPositiveSecondsAndStoresThem) {
  ScriptedDialogs dialogs({"2"});
  LSoundTime length;
  ASSERT_TRUE(QMGetSoundFadeLength(dialogs, true, length));
  EXPECT_EQ(length.GetTime(), 2000);
  EXPECT_EQ(dialogs.stored, 2000);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"1.00"}));
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"Fade In|OK|Fade in length (seconds):|effects_fadepoints"}));
}

TEST(SoundFadeLengthPrompt, RefusesLengthsOfNoTimeAndAsksAgain) {
  const std::string error =
      "Fade Out|Please enter a numeric length of time (in seconds) that is longer than zero and up to the clip "
      "duration.";
  // 0.0005 s truncates to 0 ms, the empty answer counts as 0 and -3 gives -3000, so three errors
  // are due. In the last reply the blank is skipped and reading stops at the "s", which gives
  // 1500.
  ScriptedDialogs dialogs({"0.0005", "", "-3", " 1.5s"});
  LSoundTime length;
  ASSERT_TRUE(QMGetSoundFadeLength(dialogs, false, length));
  EXPECT_EQ(length.GetTime(), 1500);
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>{error, error, error}));
  EXPECT_EQ(dialogs.asked.size(), 4u);
}

TEST(SoundFadeLengthPrompt, TextThatIsNoNumberKeepsTheLastLength) {
  ScriptedDialogs dialogs({"abc"});
  dialogs.stored = 2500;
  LSoundTime length;
  ASSERT_TRUE(QMGetSoundFadeLength(dialogs, true, length));
  EXPECT_EQ(length.GetTime(), 2500);
  EXPECT_EQ(dialogs.shown.front(), "2.50");
  // "inf" parses but is not finite, so seconds keeps the 1.0 that came from the stored 1000 ms.
  ScriptedDialogs infinite({"inf", "1e400"});
  EXPECT_TRUE(QMGetSoundFadeLength(infinite, true, length));
  EXPECT_EQ(length.GetTime(), 1000);
}

TEST(SoundFadeLengthPrompt, CancelChoosesNothing) {
  ScriptedDialogs dialogs({});
  // The odd start value 77 would show any write to the length on the way to Cancel.
  LSoundTime length(77);
  EXPECT_FALSE(QMGetSoundFadeLength(dialogs, true, length));
  EXPECT_EQ(length.GetTime(), 77);
  EXPECT_EQ(dialogs.stored, 1000);
}

TEST(SoundFadeLengthPrompt, SecondsAreReadWithAPointInEveryLocale) {
  // The point must hold in both directions: 1.00 in the text offered and 0.25 in the answer read.
  qmtest::CommaDecimalLocale comma;
  ScriptedDialogs dialogs({"0.25"});
  LSoundTime length;
  ASSERT_TRUE(QMGetSoundFadeLength(dialogs, true, length));
  EXPECT_EQ(length.GetTime(), 250);
  EXPECT_EQ(dialogs.shown.front(), "1.00");
}

}  // namespace
