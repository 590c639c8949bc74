/*
 * Checks the settings functions through the files they leave behind, comparing exact bytes as well
 * as values read back. The first two tests use files of their own in a temporary folder; the third
 * works in the folders that the getters return. Python and xmllint serve as independent readers of
 * the output. Steps within a test build on each other, since later expectations count on the
 * sections and keys written before.
 */
#include "llib/unix/xml_settings_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "llib/unix/open_file.h"
#include "llib/unix/xml_document.h"
#include "testsupport/test_support.h"

namespace {

// The fallback "default" occurs as no stored value in these tests, so getting it back means that
// the key was not found.
std::string Get(const std::string& file, const char* section, const char* key) {
  LStringShortTemplate<char> out;
  LXMLSettingGetString(file.c_str(), section, key, "default", out);
  return out.GetString();
}

TEST(XMLSettingsFile, SectionsAndKeysKeepTheirPlaceAndPassXmllint) {
  qmtest::TempDir dir;
  const std::string file = dir.file("settings.xml");
  EXPECT_EQ(Get(file, "Distributor", "URL"), "default");

  // The ampersand and the quotes would break the attribute if written raw; the expected text below
  // has them escaped.
  ASSERT_TRUE(LXMLSettingSetString(file.c_str(), "Distributor", "URL", "https://example.org/?a=1&b=\"2\""));
  EXPECT_EQ(qmtest::ReadFile(file),
            "<Distributor>\n\t<URL value=\"https://example.org/?a=1&amp;b=&quot;2&quot;\"/>\n</Distributor>\n");
  ASSERT_TRUE(LXMLSettingSetString(file.c_str(), "Distributor", "Name", "Orvane <Labs>"));
  ASSERT_TRUE(LXMLSettingSetString(file.c_str(), "Other", "K", "v"));
  // The second change of URL must replace the value in place: URL stays in front of Name, and no
  // second element appears.
  ASSERT_TRUE(LXMLSettingSetString(file.c_str(), "Distributor", "URL", "new"));
  EXPECT_EQ(qmtest::ReadFile(file),
            "<Distributor>\n\t<URL value=\"new\"/>\n\t<Name value=\"Orvane &lt;Labs&gt;\"/>\n</Distributor>\n"
            "<Other>\n\t<K value=\"v\"/>\n</Other>\n");
  EXPECT_EQ(Get(file, "Distributor", "Name"), "Orvane <Labs>");
  EXPECT_EQ(Get(file, "Distributor", "Missing"), "default");
  EXPECT_EQ(Get(file, "Missing", "URL"), "default");
  // A long value comes back cut at 259 bytes, on a character boundary.
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
  const std::string longer = dir.file("long.xml");
  ASSERT_TRUE(LXMLSettingSetString(longer.c_str(), "Long", "K", accents.c_str()));
  // The text is 400 bytes long with two bytes to a character. Byte 259 would split the 130th
  // character, so 129 characters, or 258 bytes, remain.
  EXPECT_EQ(Get(longer, "Long", "K"), accents.substr(0, 258));

  // Several top-level elements are no XML document on their own: wrap them to check.
  auto python = qmtest::RunTool(
      {"python3", "-c",
       "import sys,xml.etree.ElementTree as E;r=E.fromstring('<w>'+open(sys.argv[1]).read()+'</w>');"
       "print(r.find('Distributor/Name').get('value'),len(list(r)))",
       file});
  EXPECT_EQ(python.out, "Orvane <Labs> 2\n") << python.err;
  // A tree with a single top-level element is a complete XML document, so xmllint can check it
  // without a wrapper.
  LXMLDocument one;
  one.GetRoot().AddElement("Section")->AddElement("Key")->GetAttributes().SetString("value", "x&y");
  const std::string single = dir.file("single.xml");
  {
    LWriteFile out(single.c_str());
    ASSERT_TRUE(one.SaveToFileFormatted(out));
  }
  auto lint = qmtest::RunTool({"xmllint", "--noout", single});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

TEST(XMLSettingsFile, ALockedFileLosesTheChangeAndKeepsItsContent) {
  qmtest::TempDir dir;
  const std::string file = dir.file("settings.xml");
  ASSERT_TRUE(LXMLSettingSetString(file.c_str(), "S", "K", "old"));
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    // The open reader holds the file locked while the change is tried. The block ends before the
    // value is read again.
    LReadFile reader(file.c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_FALSE(LXMLSettingSetString(file.c_str(), "S", "K", "new"));
  }
  EXPECT_EQ(Get(file, "S", "K"), "old");
  // Nothing is left beside the file.
  int entries = 0;
  for (LFile::FolderIteratorAllFiles it(dir.path().c_str()); it.IsOpen(); it.Next()) {
    if (std::string(it.GetName()) != "." && std::string(it.GetName()) != "..") ++entries;
  }
  // The one entry is the settings file itself, so the refused change has left no temporary file.
  EXPECT_EQ(entries, 1);
}

TEST(XMLSettingsFile, SharedAndHiddenFilesLiveInTheProgramsFolders) {
  LFilePathBuffer shared, hidden, sharedFolder, hiddenFolder;
  ASSERT_TRUE(GetSharedFolder(sharedFolder));
  // Removing the folder gives the default case a fresh start, and the set that follows has to make
  // the folder again.
  LFile::DeleteFolderTree(sharedFolder);
  LStringShortTemplate<char> out;
  _LSharedSettingGetString("S", "K", "none", out);
  EXPECT_STREQ(out.GetString(), "none");
  ASSERT_TRUE(LSharedSettingSetString("S", "K", "shared value"));
  ASSERT_TRUE(GetSharedFileWithinSharedFolder(shared));
  EXPECT_NE(std::string(shared).find("/Qumara/Shared/SharedSettings.xml"), std::string::npos) << shared;
  EXPECT_TRUE(LFile::TestFileExists(shared));
  LSharedSettingGetString("S", "K", "none", out);
  EXPECT_STREQ(out.GetString(), "shared value");

  LXMLDocument document;
  EXPECT_TRUE(LSharedSettingsLoad(document));
  // The element S exists because the set above wrote it and the load has just read it; the pointer
  // is used without a test.
  document.GetRoot().GetElement("S")->AddElement("Second")->GetAttributes().SetString("value", "2");
  ASSERT_TRUE(LSharedSettingsSave(document));
  LSharedSettingGetString("S", "Second", "none", out);
  EXPECT_STREQ(out.GetString(), "2");

  ASSERT_TRUE(GetUserHiddenFolder(hiddenFolder));
  EXPECT_NE(std::string(hiddenFolder).find("/Qumara/.orvanelabs"), std::string::npos) << hiddenFolder;
  // The path is filled in although the result is false; the file comes into being with the set on
  // the next line.
  EXPECT_FALSE(GetUserHiddenFileWithinHiddenFolder(hidden));
  ASSERT_TRUE(LUserHiddenSettingSetString("Install", "Id", "1234"));
  EXPECT_TRUE(GetUserHiddenFileWithinHiddenFolder(hidden));
  LUserHiddenSettingGetString("Install", "Id", "none", out);
  EXPECT_STREQ(out.GetString(), "1234");
  // S and K were stored in the shared file, so finding nothing here shows that the two files are
  // separate.
  _LUserHiddenSettingGetString("S", "K", "none", out);
  EXPECT_STREQ(out.GetString(), "none");
}

}  // namespace
