// The ".qmb" batch file: the one line that default data writes, read back by Python's
// own query-string parser, and what loading makes of partial, odd or bad files.
#include "export/batch_wizard_data.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/effects/effect_catalogue.h"
#include "testsupport/test_support.h"

namespace {

// The stored form of a chain without effects, escaped once: %3D stands for = and %26 for &, so it
// begins "size=0&fadepoints=0&speedchange=100".
constexpr const char* kEmptyChain =
    "size%3D0%26fadepoints%3D0%26speedchange%3D100%26audiopitchchange%3D0%26voll%3D0%26volr%3D0%26mute%3D0";

// Uses EXPECT because the ASSERT macros of GoogleTest return without a value and cannot stand in a
// function that returns a string.
std::string Saved(const QMBatchWizardData& data, const std::string& path) {
  EXPECT_TRUE(data.SaveToFile(path.c_str()));
  return qmtest::ReadFile(path);
}

// Compares the saved text, which covers every field the file holds but not the input files, the
// result or the finishing flags.
void ExpectSameBatch(const QMBatchWizardData& a, const QMBatchWizardData& b) {
  LStringLongTemplate<char> x, y;
  a.FormatBatchText(x);
  b.FormatBatchText(y);
  EXPECT_STREQ(x.GetString(), y.GetString());
}

// Checks the exact bytes first, then the reading by an independent parser, and last the round trip
// through LoadFromFile.
TEST(BatchFile, DefaultDataWritesTheOneLineThatPythonReadsBack) {
  qmtest::TempDir dir;
  QMBatchWizardData data;
  const std::string path = dir.file("default.qmb");
  EXPECT_EQ(Saved(data, path),
            std::string("bFlipHorz=0&bFlipVert=0&iRotateAngle=0&arCropNum=0&arCropDen=0&arStretchNum=0&"
                        "arStretchDen=0&EffectChain=") +
                kEmptyChain + "&szOutputExt=&szOutputFolder=");

  // A chain with an effect, flips and an awkward folder, through an independent parser.
  data.flipHorizontal = true;
  data.rotation = -90;
  data.crop = LAspectRatio(16, 9);
  data.effects.AddEffectItem(LEffectCreate(3));
  snprintf(data.outputExtension, sizeof data.outputExtension, ".mp4");
  // The folder is a format string, so %% puts a single % into it. Space, +, %, & and = all have a
  // meaning in a query string: an unescaped + would come back as a space, and an unescaped & would
  // end the value early.
  snprintf(data.outputFolder, sizeof data.outputFolder, "/tmp/my films + 50%% & more=yes");
  Saved(data, path);
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  // The script parses the line, then parses the EffectChain value again, since that is a query
  // string inside the first. A failed assert or a malformed pair gives a non-zero exit code, which
  // is checked before the output is.
  const qmtest::ToolResult py = qmtest::RunTool(
      {"python3", "-c",
       "import sys, urllib.parse as u\n"
       "t = open(sys.argv[1], 'rb').read().decode()\n"
       "assert not t.endswith('\\n')\n"
       "q = u.parse_qs(t, keep_blank_values=True, strict_parsing=True)\n"
       "assert list(q) == ['bFlipHorz','bFlipVert','iRotateAngle','arCropNum','arCropDen','arStretchNum',"
       "'arStretchDen','EffectChain','szOutputExt','szOutputFolder'], list(q)\n"
       "c = q['EffectChain'][0]\n"
       "assert c.startswith('size='), c\n"
       "e = u.parse_qs(c, keep_blank_values=True)\n"
       "print(q['bFlipHorz'][0], q['iRotateAngle'][0], q['arCropNum'][0], q['arCropDen'][0], e['size'][0],"
       " e['type0'][0], q['szOutputExt'][0], sep='|')\n"
       "print(q['szOutputFolder'][0])\n",
       path});
  ASSERT_EQ(py.exitCode, 0) << py.err;
  // In order: the flip, the angle, the crop 16 by 9, one effect in the chain, its type 3 and the
  // extension. The folder has a line of its own.
  EXPECT_EQ(py.out, "1|-90|16|9|1|3|.mp4\n/tmp/my films + 50% & more=yes\n");

  QMBatchWizardData loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
  ExpectSameBatch(loaded, data);
  EXPECT_STREQ(loaded.outputFolder, data.outputFolder);
  ASSERT_EQ(loaded.effects.GetSize(false), 1);
  EXPECT_EQ(loaded.effects.effects.GetFirst()->GetType(), 3);
}

// Each case starts from data that already has an effect, so an empty chain afterwards shows that
// loading replaces the chain even when the file has no EffectChain. The cases also fix how odd
// values read: "1yes" counts as true, "true" as false and "abc" as the angle 0.
TEST(BatchFile, LoadTakesDefaultsForWhatIsMissingOrOdd) {
  qmtest::TempDir dir;
  struct Case {
    const char* text;
    bool flipHorizontal, flipVertical;
    int rotation;
    const char* folder;
  } cases[] = {
      {"bFlipHorz=1", true, false, 0, ""},
      {"bFlipVert=true&bFlipHorz=1yes", true, false, 0, ""},
      {"bFlipVert=1&iRotateAngle=abc&unknown=7", false, true, 0, ""},
      {"szOutputFolder=%2Fa+b%26c%25d&iRotateAngle=270", false, false, 270, "/a b&c%d"},
      // An effect type no catalogue knows is skipped, the rest stands.
      {"bFlipHorz=1&EffectChain=size%3D1%26type0%3D99999%26preset0%3D%26data0%3D", true, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = dir.file("case.qmb");
    ASSERT_TRUE(qmtest::WriteFile(path, c.text));
    QMBatchWizardData data;
    data.inputFiles.AddBottom(new LStringListable("/in/clip.mov"));
    data.effects.AddEffectItem(LEffectCreate(3));
    data.importOutputs = true;
    ASSERT_TRUE(data.LoadFromFile(path.c_str()));
    EXPECT_EQ(data.flipHorizontal, c.flipHorizontal);
    EXPECT_EQ(data.flipVertical, c.flipVertical);
    EXPECT_EQ(data.rotation, c.rotation);
    EXPECT_STREQ(data.outputFolder, c.folder);
    EXPECT_EQ(data.effects.GetSize(false), 0);
    // What the file does not hold stays.
    EXPECT_EQ(data.inputFiles.GetCount(), 1u);
    EXPECT_TRUE(data.importOutputs);
  }
}

TEST(BatchFile, BadFilesFailAndChangeNothing) {
  qmtest::TempDir dir;
  // A slash and kLFilePathSize letters make kLFilePathSize + 1 characters. The extension below has
  // 301, where its field holds 259.
  const std::string longFolder = "szOutputFolder=/" + std::string(kLFilePathSize, 'f');
  const std::string longExtension = "szOutputExt=." + std::string(300, 'x');
  // An empty file, two texts without a named pair, and the two values that are too long. The last
  // text puts a valid bFlipHorz=0 before its long extension, so a load that assigned fields as it
  // went would clear the flip and be caught.
  for (const std::string& text : {std::string(), std::string("=1&=2"), std::string("&&&"), longFolder,
                                  "bFlipHorz=0&" + longExtension}) {
    // Only the first 40 characters go into the trace, as the long cases would flood a failure
    // message.
    SCOPED_TRACE(text.substr(0, 40));
    const std::string path = dir.file("bad.qmb");
    ASSERT_TRUE(qmtest::WriteFile(path, text));
    QMBatchWizardData data;
    data.flipHorizontal = true;
    snprintf(data.outputFolder, sizeof data.outputFolder, "/kept");
    EXPECT_FALSE(data.LoadFromFile(path.c_str()));
    EXPECT_TRUE(data.flipHorizontal);
    EXPECT_STREQ(data.outputFolder, "/kept");
  }
  QMBatchWizardData data;
  EXPECT_FALSE(data.LoadFromFile(dir.file("missing.qmb").c_str()));
  // The path of the folder itself exists but is not a file, so the load refuses it.
  EXPECT_FALSE(data.LoadFromFile(dir.path().c_str()));
  // A folder of the longest path the system takes is kept whole.
  snprintf(data.outputFolder, sizeof data.outputFolder, "/%s", std::string(kLFilePathSize - 2, 'g').c_str());
  // The folder just set is a slash and kLFilePathSize - 2 letters, two characters shorter than the
  // one refused above.
  const std::string path = dir.file("long.qmb");
  ASSERT_TRUE(data.SaveToFile(path.c_str()));
  QMBatchWizardData loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
  EXPECT_STREQ(loaded.outputFolder, data.outputFolder);
  // A save that cannot be made leaves no file.
  EXPECT_FALSE(data.SaveToFile(dir.file("no/such/folder/x.qmb").c_str()));
}

}  // namespace
