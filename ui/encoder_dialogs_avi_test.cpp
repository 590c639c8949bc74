/*
 * Drives the AVI dialog and its sub-dialogs as a user would, through the real opener, and checks
 * both what they show and what they leave in the settings. Each test starts from the AVI defaults,
 * changes the fields it needs, and passes a step that works in the open dialog and must end it
 * with OK or Cancel. The steps copy what they see into locals captured by reference, which are
 * compared after the dialog has closed. Sub-dialogs are nested in the same way, inside the step of
 * the AVI dialog.
 */
#include "ui/encoder_dialogs_avi.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "ui/encoder_dialog_test_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::PressOk;
using qmtest::RunEncoderDialog;
using qmtest::Selected;
using qmtest::Type;
using Settings = LVideoOutputSettings;

// These repeat ids from an unnamed namespace in the dialog's source, which cannot be reached from
// here, so a renumbering there has to be made here by hand.
constexpr int kCompressor = 101, kSettings = 105, kSound = 106, kFormat = 108;

// Each row as the dialog shows it, written out from the published table.
// clang-format off
const char* const kRows[] = {
    "48000 Hz, 320 kbps, Stereo",
    "48000 Hz, 256 kbps, Stereo",
    "48000 Hz, 224 kbps, Stereo",
    "48000 Hz, 192 kbps, Stereo",
    "48000 Hz, 160 kbps, Stereo",
    "48000 Hz, 128 kbps, Stereo",
    "44100 Hz, 320 kbps, Stereo",
    "44100 Hz, 256 kbps, Stereo",
    "44100 Hz, 224 kbps, Stereo",
    "44100 Hz, 192 kbps, Stereo",
    "44100 Hz, 160 kbps, Stereo",
    "44100 Hz, 128 kbps, Stereo",
    "44100 Hz, 112 kbps, Stereo",
    "32000 Hz, 256 kbps, Stereo",
    "32000 Hz, 224 kbps, Stereo",
    "32000 Hz, 192 kbps, Stereo",
    "32000 Hz, 160 kbps, Stereo",
    "32000 Hz, 128 kbps, Stereo",
    "32000 Hz, 112 kbps, Stereo",
    "32000 Hz, 96 kbps, Stereo",
    "32000 Hz, 80 kbps, Stereo",
    "24000 Hz, 160 kbps, Stereo",
    "24000 Hz, 128 kbps, Stereo",
    "24000 Hz, 112 kbps, Stereo",
    "24000 Hz, 96 kbps, Stereo",
    "24000 Hz, 80 kbps, Stereo",
    "24000 Hz, 64 kbps, Stereo",
    "24000 Hz, 56 kbps, Stereo",
    "22050 Hz, 160 kbps, Stereo",
    "22050 Hz, 128 kbps, Stereo",
    "22050 Hz, 112 kbps, Stereo",
    "22050 Hz, 96 kbps, Stereo",
    "22050 Hz, 80 kbps, Stereo",
    "22050 Hz, 64 kbps, Stereo",
    "22050 Hz, 56 kbps, Stereo",
    "22050 Hz, 48 kbps, Stereo",
    "16000 Hz, 128 kbps, Stereo",
    "16000 Hz, 112 kbps, Stereo",
    "16000 Hz, 96 kbps, Stereo",
    "16000 Hz, 80 kbps, Stereo",
    "16000 Hz, 64 kbps, Stereo",
    "16000 Hz, 56 kbps, Stereo",
    "16000 Hz, 48 kbps, Stereo",
    "16000 Hz, 40 kbps, Stereo",
    "16000 Hz, 32 kbps, Stereo",
    "12000 Hz, 96 kbps, Stereo",
    "12000 Hz, 80 kbps, Stereo",
    "12000 Hz, 64 kbps, Stereo",
    "12000 Hz, 56 kbps, Stereo",
    "12000 Hz, 48 kbps, Stereo",
    "12000 Hz, 40 kbps, Stereo",
    "12000 Hz, 32 kbps, Stereo",
    "11025 Hz, 80 kbps, Stereo",
    "11025 Hz, 64 kbps, Stereo",
    "11025 Hz, 56 kbps, Stereo",
    "11025 Hz, 48 kbps, Stereo",
    "11025 Hz, 40 kbps, Stereo",
    "11025 Hz, 32 kbps, Stereo",
    "8000 Hz, 64 kbps, Stereo",
    "8000 Hz, 56 kbps, Stereo",
    "8000 Hz, 48 kbps, Stereo",
    "8000 Hz, 40 kbps, Stereo",
    "8000 Hz, 32 kbps, Stereo",
    "8000 Hz, 24 kbps, Stereo",
    "8000 Hz, 16 kbps, Stereo",
    "8000 Hz, 8 kbps, Stereo",
    "48000 Hz, 320 kbps, Mono",
    "48000 Hz, 256 kbps, Mono",
    "48000 Hz, 224 kbps, Mono",
    "48000 Hz, 192 kbps, Mono",
    "48000 Hz, 160 kbps, Mono",
    "48000 Hz, 128 kbps, Mono",
    "48000 Hz, 112 kbps, Mono",
    "48000 Hz, 96 kbps, Mono",
    "48000 Hz, 80 kbps, Mono",
    "48000 Hz, 64 kbps, Mono",
    "44100 Hz, 320 kbps, Mono",
    "44100 Hz, 256 kbps, Mono",
    "44100 Hz, 224 kbps, Mono",
    "44100 Hz, 192 kbps, Mono",
    "44100 Hz, 160 kbps, Mono",
    "44100 Hz, 128 kbps, Mono",
    "44100 Hz, 112 kbps, Mono",
    "44100 Hz, 96 kbps, Mono",
    "44100 Hz, 80 kbps, Mono",
    "44100 Hz, 64 kbps, Mono",
    "32000 Hz, 256 kbps, Mono",
    "32000 Hz, 224 kbps, Mono",
    "32000 Hz, 192 kbps, Mono",
    "32000 Hz, 160 kbps, Mono",
    "32000 Hz, 128 kbps, Mono",
    "32000 Hz, 112 kbps, Mono",
    "32000 Hz, 96 kbps, Mono",
    "32000 Hz, 80 kbps, Mono",
    "32000 Hz, 64 kbps, Mono",
    "32000 Hz, 56 kbps, Mono",
    "32000 Hz, 48 kbps, Mono",
    "24000 Hz, 160 kbps, Mono",
    "24000 Hz, 128 kbps, Mono",
    "24000 Hz, 112 kbps, Mono",
    "24000 Hz, 96 kbps, Mono",
    "24000 Hz, 80 kbps, Mono",
    "24000 Hz, 64 kbps, Mono",
    "24000 Hz, 56 kbps, Mono",
    "24000 Hz, 48 kbps, Mono",
    "24000 Hz, 40 kbps, Mono",
    "22050 Hz, 160 kbps, Mono",
    "22050 Hz, 128 kbps, Mono",
    "22050 Hz, 112 kbps, Mono",
    "22050 Hz, 96 kbps, Mono",
    "22050 Hz, 80 kbps, Mono",
    "22050 Hz, 64 kbps, Mono",
    "22050 Hz, 56 kbps, Mono",
    "22050 Hz, 48 kbps, Mono",
    "22050 Hz, 40 kbps, Mono",
    "22050 Hz, 32 kbps, Mono",
    "16000 Hz, 128 kbps, Mono",
    "16000 Hz, 112 kbps, Mono",
    "16000 Hz, 96 kbps, Mono",
    "16000 Hz, 80 kbps, Mono",
    "16000 Hz, 64 kbps, Mono",
    "16000 Hz, 56 kbps, Mono",
    "16000 Hz, 48 kbps, Mono",
    "16000 Hz, 40 kbps, Mono",
    "16000 Hz, 32 kbps, Mono",
    "16000 Hz, 24 kbps, Mono",
    "16000 Hz, 16 kbps, Mono",
    "12000 Hz, 96 kbps, Mono",
    "12000 Hz, 80 kbps, Mono",
    "12000 Hz, 64 kbps, Mono",
    "12000 Hz, 56 kbps, Mono",
    "12000 Hz, 48 kbps, Mono",
    "12000 Hz, 40 kbps, Mono",
    "12000 Hz, 32 kbps, Mono",
    "12000 Hz, 24 kbps, Mono",
    "12000 Hz, 16 kbps, Mono",
    "11025 Hz, 80 kbps, Mono",
    "11025 Hz, 64 kbps, Mono",
    "11025 Hz, 56 kbps, Mono",
    "11025 Hz, 48 kbps, Mono",
    "11025 Hz, 40 kbps, Mono",
    "11025 Hz, 32 kbps, Mono",
    "11025 Hz, 24 kbps, Mono",
    "11025 Hz, 16 kbps, Mono",
    "8000 Hz, 64 kbps, Mono",
    "8000 Hz, 56 kbps, Mono",
    "8000 Hz, 48 kbps, Mono",
    "8000 Hz, 40 kbps, Mono",
    "8000 Hz, 32 kbps, Mono",
    "8000 Hz, 24 kbps, Mono",
    "8000 Hz, 16 kbps, Mono",
    "8000 Hz, 8 kbps, Mono",
};
// clang-format on

class AviDialogs : public qmtest::DialogTest {};

// Checks the table twice against kRows: first row by row from MP3Formats itself, then through the
// text of the dialog's list. A wrong row is thus reported by its index, while the second half
// catches a list that leaves out, reorders or rewords rows.
TEST_F(AviDialogs, TheSoundFormatTableHoldsEveryRowInOrderAndTheListShowsIt) {
  // This has to be an ASSERT: kRows takes its length from its initializer, and the loop below
  // would read past its end if it were shorter than the table.
  ASSERT_EQ(std::size(kRows), size_t(kLMP3FormatCount));
  char row[96];
  for (int i = 0; i < kLMP3FormatCount; ++i) {
    const LMP3Format& f = MP3Formats[i];
    // A channel count other than 1 or 2 gives "?", which matches no row; the dialog itself would
    // label such a row Stereo.
    std::snprintf(row, sizeof row, "%u Hz, %u kbps, %s", unsigned(f.Samplerate),
                  unsigned(f.Bitrate),
                  f.Channels == 1   ? "Mono"
                  : f.Channels == 2 ? "Stereo"
                                    : "?");
    EXPECT_STREQ(row, kRows[i]) << "row " << i;
  }
  Settings settings = qmtest::Defaults(kLOutputTypeAVI);
  std::string shown;
  // The call returns only after the dialog has ended, so shown is filled by the time it is
  // compared. Cancel is enough, since the test only reads.
  RunEncoderDialog(parent_, settings, [&](LWindow& d) {
    shown = qmtest::Entries(d, kFormat);
    ClickControl(d, kLCommandCancel);
  });
  std::string expected;
  // Joined with the same "|" that Entries puts between rows. An empty string marks the first row,
  // which works because no row is itself empty.
  for (const char* r : kRows) expected += (expected.empty() ? "" : "|") + std::string(r);
  EXPECT_EQ(shown, expected);
}

// Runs each case through an opening and an OK, and checks the selection on show as well as the
// values stored, so a fallback is seen to reach the settings and not just the screen.
TEST_F(AviDialogs, StoredFormatsAndCompressorsShowTheirEntryOrTheFallback) {
  struct Case {
    int aviType, encoder, samplerate, channels, bitrate;
    const char* choose;   // a compressor picked by the user, or empty
    int shownCompressor;  // -1: none shown
    bool settingsEnabled;
    int shownFormat;
    int storedEncoder, storedRate, storedChannels, storedBitrate;
  };
  // In order: a format missing from the table falls back to row 11; the last 22050 Hz mono row is
  // 115; the last row of all is 151; choosing a compressor resets the sound to row 11; encoder 1
  // shows no compressor and is kept; the unknown encoder 7 shows H264 with its settings disabled
  // and is stored as 2. Row 115 follows from 66 stereo rows and then 10, 10, 11, 9 and 10 mono
  // ones, counted from 0.
  const Case cases[] = {
      {0, 2, 44100, 2, 64, "", 0, true, 11, 2, 44100, 2, 128},
      {0, 0, 22050, 1, 32, "", 1, true, 115, 0, 22050, 1, 32},
      {0, 2, 8000, 1, 8, "", 0, true, 151, 2, 8000, 1, 8},
      {0, 2, 48000, 2, 320, "MPEG4 (Native)", 1, true, 11, 0, 44100, 2, 128},
      {0, 1, 32000, 2, 96, "", -1, false, 19, 1, 32000, 2, 96},
      {0, 7, 48000, 2, 320, "", 0, false, 0, 2, 48000, 2, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.encoder) + " " + std::to_string(c.samplerate) + "/" +
                 std::to_string(c.bitrate));
    Settings settings = qmtest::Defaults(kLOutputTypeAVI);
    settings.AVI.Type = c.aviType;
    settings.AVI.FFMPEG.Type = c.encoder;
    settings.AVI.FFMPEG.Samplerate = c.samplerate;
    settings.AVI.FFMPEG.Channels = uint8_t(c.channels);
    settings.AVI.FFMPEG.AudioBitrate = c.bitrate;
    // Starts at -2 because -1 is a real answer, meaning no selection; a step that never ran cannot
    // pass for it.
    int compressor = -2, format = -2;
    bool enabled = false;
    std::string sound, compressors;
    EXPECT_TRUE(RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      compressors = qmtest::Entries(d, kCompressor);
      // The choice is made before anything is read, so the values below include what the dialog
      // did in response to it.
      if (*c.choose) { EXPECT_TRUE(qmtest::ChooseInPullDown(d, kCompressor, c.choose)); }
      compressor = d.PDLGetCurSel(kCompressor);
      enabled = d.IsControlEnabled(kSettings);
      format = d.PDLGetCurSel(kFormat);
      sound = Selected(d, kSound);
      ClickControl(d, kLCommandOk);
    }));
    EXPECT_EQ(compressors, "H264 (Native)|MPEG4 (Native)");
    EXPECT_EQ(compressor, c.shownCompressor);
    EXPECT_EQ(enabled, c.settingsEnabled);
    EXPECT_EQ(format, c.shownFormat);
    EXPECT_EQ(sound, "MP3 (Native)");
    EXPECT_EQ(settings.AVI.Type, 0);
    EXPECT_EQ(settings.AVI.FFMPEG.Type, c.storedEncoder);
    EXPECT_EQ(settings.AVI.FFMPEG.Samplerate, c.storedRate);
    // Cast to int so that a mismatch is printed as a number and not as a character.
    EXPECT_EQ(int(settings.AVI.FFMPEG.Channels), c.storedChannels);
    EXPECT_EQ(settings.AVI.FFMPEG.AudioBitrate, c.storedBitrate);
  }
}

// Sub-dialogs write straight into the block being edited, yet the settings may change only when
// the AVI dialog itself is accepted. The cases pair each sub-dialog with both endings of the AVI
// dialog, and add two refused inputs.
TEST_F(AviDialogs, SubDialogsWriteIntoTheBlockThatOnlyTheAviOkKeeps) {
  // Ids inside the MPEG-4 sub-dialog. 101 and 105 also exist in the AVI dialog as the compressor
  // list and the settings button, so the window passed along with the id decides which control is
  // meant.
  constexpr int kCustom = 101, kAverage = 103, kMaximum = 105;
  struct Case {
    const char* compressor;
    const char* caption;
    const char* size;
    const char* average;  // typed into the MPEG-4 sub-dialog; empty for H.264
    const char* refused;  // the sub-dialog's bubble, then its Cancel
    bool aviOk;
  };
  // The maximum typed is 4096 in every MPEG-4 case: 2048 passes, 20 is below the lower limit of
  // 24, and 8192 is in range but above the maximum.
  const Case cases[] = {
      {"H264 (Native)", "H264 Encoding Settings", "468 158", "", "", false},
      {"H264 (Native)", "H264 Encoding Settings", "468 158", "", "", true},
      {"MPEG4 (Native)", "MPEG4 Encoding Settings", "468 150", "2048", "", false},
      {"MPEG4 (Native)", "MPEG4 Encoding Settings", "468 150", "2048", "", true},
      {"MPEG4 (Native)", "MPEG4 Encoding Settings", "468 150", "20",
       "Wrong video bitrate specified, must be from 24 to 50000", false},
      {"MPEG4 (Native)", "MPEG4 Encoding Settings", "468 150", "8192",
       "Wrong average video bitrate specified, should be less or equal to the maximum bitrate",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.compressor) + " " + c.average + (c.aviOk ? " ok" : " cancel"));
    Settings settings = qmtest::Defaults(kLOutputTypeAVI);
    settings.AVI.FFMPEG.QTV.Quality = 700;  // no entry: the panel's OK writes Medium
    // Taken after Quality is set, so that a cancelled run is compared with exactly what the dialog
    // was given.
    const Settings copy = settings;
    std::string caption, size, refused;
    const bool answered = RunEncoderDialog(parent_, settings, [&](LWindow& d) {
      EXPECT_TRUE(qmtest::ChooseInPullDown(d, kCompressor, c.compressor));
      // Returns only once the sub-dialog has ended, so the AVI dialog's own OK or Cancel below
      // comes after the sub-dialog has written its values.
      qmtest::InSubDialog(d, kSettings, [&](LWindow& sub) {
        char text[260] = "";
        sub.GetCaption(text, sizeof text);
        caption = text;
        int width = 0, height = 0;
        sub.GetClientSize(width, height);
        size = std::to_string(width) + " " + std::to_string(height);
        if (*c.average) {
          // The box is ticked first because the two rate fields are enabled only while it is on.
          ClickControl(sub, kCustom);
          Type(sub, kAverage, c.average);
          Type(sub, kMaximum, "4096");
        }
        refused = PressOk(sub);
        // A refused OK leaves the sub-dialog open. Without this Cancel the click that opened it
        // would not return, and the step would never get to end the AVI dialog.
        if (!refused.empty()) ClickControl(sub, kLCommandCancel);
      });
      ClickControl(d, c.aviOk ? kLCommandOk : kLCommandCancel);
    });
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(answered, c.aviOk);
    if (!c.aviOk) {
      // Compares the written-out fields of all the blocks, so a stray change in another format's
      // block is caught too. In the accepted sub-dialog cases this shows that values already
      // written were dropped again.
      EXPECT_EQ(qmtest::Fields(settings), qmtest::Fields(copy));
      continue;
    }
    const auto& f = settings.AVI.FFMPEG;
    if (*c.average == 0) {
      // The change from 700 to 512 proves that the panel's OK reached the block; the encoder type
      // 2 comes from the AVI dialog's OK.
      EXPECT_EQ(f.QTV.Quality, 512);
      EXPECT_EQ(f.Type, 2);
    } else {
      // A refused sub-dialog OK has already written its check box, as the AVI OK keeps.
      EXPECT_TRUE(f.CustomBitrate);
      // Both rates are stored or neither is: with 8192 against 4096 the maximum is valid on its
      // own, but it must still keep its earlier value.
      EXPECT_EQ(f.AverageBitrate, refused.empty() ? 2048 : copy.AVI.FFMPEG.AverageBitrate);
      EXPECT_EQ(f.MaximumBitrate, refused.empty() ? 4096 : copy.AVI.FFMPEG.MaximumBitrate);
      // The MPEG-4 path must leave the H.264 options alone, so the odd 700 is still there.
      EXPECT_EQ(f.QTV.Quality, 700);
      EXPECT_EQ(f.Type, 0);
    }
  }
}

// Help in the H.264 sub-dialog is passed on to its panel. No compressor is chosen first, so the
// test relies on the AVI defaults showing H264.
TEST_F(AviDialogs, TheH264SubDialogsHelpIsThePanelsPage) {
  // Declared ahead of the dialogs so that it is in place when Help is clicked, and still alive
  // when the opened pages are read.
  qmtest::HelpPages pages;
  Settings settings = qmtest::Defaults(kLOutputTypeAVI);
  RunEncoderDialog(parent_, settings, [](LWindow& d) {
    qmtest::InSubDialog(d, kSettings, [](LWindow& sub) {
      ClickControl(sub, kLCommandHelp);
      // Help does not end the dialog, so the sub-dialog needs its own Cancel before the AVI dialog
      // can get one.
      ClickControl(sub, kLCommandCancel);
    });
    ClickControl(d, kLCommandCancel);
  });
  // The whole list is compared, so a second page, such as the AVI dialog's own, would fail the
  // test as well.
  EXPECT_EQ(qmtest::HelpPages::opened(), std::vector<std::string>{"lquicktimevideoencodepanel"});
}

}  // namespace
