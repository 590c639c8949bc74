/*
 * Saves a small sectioned file twice, once by call and once by the destructor, then compares the
 * bytes and lets Python's configparser read the same text. A second test looks at the process-wide
 * set while it is empty.
 */
#include "llib/unix/dat_file_native.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

TEST(DatFileNative, SectionsAreWrittenWithCrLfAndReadByConfigparser) {
  qmtest::TempDir dir;
  const std::string path = dir.file("native.dat");
  {
    LDatFileNativeFile file(path.c_str());
    file.SetValue("General", "Name", "Qumara");
    file.SetValue("General", "Runs", "3");
    file.SetValue("Window", "Left", "10");
    // Setting Runs again replaces the value in place, so the file has one Runs line, still after
    // Name.
    file.SetValue("General", "Runs", "4");
    EXPECT_STREQ(file.GetValue("General", "Runs"), "4");
    EXPECT_EQ(file.GetValue("Window", "Top"), nullptr);
    ASSERT_TRUE(file.Save());
    EXPECT_FALSE(file.IsDirty());
    // 53 bytes up to the end of the Left line, plus the blank line that closes the section.
    EXPECT_EQ(file.GetSize(), 55u);
    EXPECT_GT(file.GetModifiedTime(), 0);
    // Marks the file changed again after the save, so the destructor has something to write.
    file.SetValue("Window", "Top", std::string(300, 't').c_str());
  }  // saved again on the way out
  const std::string text = qmtest::ReadFile(path);
  EXPECT_EQ(text.substr(0, 53), "[General]\r\nName=Qumara\r\nRuns=4\r\n\r\n[Window]\r\nLeft=10\r\n");
  // "Top=" is 4 bytes, the value is cut to 259, and its line end and the closing blank line add 2
  // each.
  EXPECT_EQ(text.size(), 53u + 4 + 259 + 2 + 2);
  auto python = qmtest::RunTool({"python3", "-c",
                                 "import sys,configparser;c=configparser.ConfigParser();c.optionxform=str;"
                                 "c.read(sys.argv[1]);print(c['General']['Name'],c['General']['Runs'],"
                                 "c['Window']['Left'],len(c['Window']['Top']))",
                                 path});
  EXPECT_EQ(python.out, "Qumara 4 10 259\n") << python.err;
}

TEST(DatFileNative, TheSystemSetStartsEmpty) {
  // Holds only as long as no other test in the same process adds a file.
  EXPECT_TRUE(LDatFileNativeSystem::Instance().IsEmpty());
  LDatFileNativeSystem::Instance().SaveAll();
}

}  // namespace
