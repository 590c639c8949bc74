/*
 * Checks the order of a bin's items through the handle overloads of ProjectWindowLVCompareFunc.
 * The BinOrder fixture keeps a project with one folder, Mine, which serves as the current bin in
 * each comparison. Compare runs a pair through the project overload and through an indexed lookup
 * and expects one answer, so a test that checks a result also checks that the two paths agree.
 * Sorted feeds the same comparison to std::sort and returns the names as one string.
 */
#include "ui/project_window_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

class BinOrder : public testing::Test {
protected:
  BinOrder() { bin = project.AddFolder("Mine", 0); }
  uint32_t Add(QMClip* clip, const char* name, uint32_t folder) {
    clip->SetName(name);
    clip->SetFolder(folder);
    project.AddClip(clip);
    return clip->handle;
  }
  // Folder 0 stands for the fixture's bin, so a clip goes there unless a test names another
  // folder.
  uint32_t Clip(const char* name, uint32_t folder = 0) { return Add(new QMClipBlank, name, folder ? folder : bin); }
  // Each comparison both ways: from the project's lists and from the lookup a sort builds.
  int Compare(uint32_t a, uint32_t b, int column = 0, bool ascending = true) {
    const int direct = ProjectWindowLVCompareFunc(project, a, b, column, ascending, bin);
    EXPECT_EQ(ProjectWindowLVCompareFunc(QMComparisonLookup(project), a, b, column, ascending, bin), direct)
        << "by handle";
    return direct;
  }
  std::string Sorted(std::vector<uint32_t> items, bool ascending) {
    // Only a negative result counts as less, as std::sort needs a tie to be false both ways.
    std::sort(items.begin(), items.end(), [&](uint32_t a, uint32_t b) { return Compare(a, b, 0, ascending) < 0; });
    std::string names;
    for (uint32_t item : items) {
      const QMFolder* folder = project.GetFolder(item);
      names += std::string(folder ? folder->GetName() : project.GetClip(item)->GetName()) + " ";
    }
    return names;
  }

  QMProject project{true};
  uint32_t bin = 0;
};

TEST_F(BinOrder, NamesInNaturalOrder) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"clip2", "clip10", -1},
      {"a1", "a01", -1},
      {"a01", "a1", 1},
      {"a1x", "a01x", 0},  // equal runs inside the names go on after them
      {"Clip", "clip", 0},
      {"clip", "clip1", -1},
      {"b", "a", 1},
      {"x1234567890123456789012345678901234567890", "x1234567890123456789012345678901234567891", -1},
      {"x9", "x1234567890123456789012345678901234567890", -1},
      {"x0000000000000000000000000000000000000009", "x10", -1},
  };
  for (const Case& c : cases) {
    // Both checks add fresh clips, so equal names under different handles are compared too; the
    // descending result has to be the exact negative.
    EXPECT_EQ(Compare(Clip(c.a), Clip(c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(Compare(Clip(c.a), Clip(c.b), 0, false), -c.expected) << c.a << " vs " << c.b << " descending";
  }
}

TEST_F(BinOrder, SubBinsLeadTheirClipsAndTheBinsOwnClipsCloseAscending) {
  const uint32_t zoo = project.AddFolder("zoo", bin), apes = project.AddFolder("Apes", bin);
  std::vector<uint32_t> items = {Clip("loose2"), zoo, Clip("z1", zoo), Clip("loose1"), Clip("a2", apes), apes,
                                 Clip("a1", apes)};
  EXPECT_EQ(Sorted(items, true), "Apes a1 a2 zoo z1 loose1 loose2 ");
  // Descending reverses the folders and the clips, but not a folder and its own clips: zoo still
  // precedes z1, and Apes precedes a2 and a1.
  EXPECT_EQ(Sorted(items, false), "loose2 loose1 zoo z1 Apes a2 a1 ");
}

TEST_F(BinOrder, ClipsOfOneBinByColumn) {
  auto* early = new QMClipVideo;
  early->SetCreationTimeT(1000);
  early->SetNote("b\nnote");
  early->SetDuration(9000);
  early->SetOut(5000);
  auto* late = new QMClipSound;
  late->SetCreationTimeT(2000);
  const uint32_t older = Add(early, "older", bin), newer = Add(late, "newer", bin);
  const uint32_t text = Add(new QMClipText, "t", bin), blank = Clip("b"), sequence = Add(new QMSequence, "s", bin);
  // These three are not clip files: a file goes ahead of them by date and by path, while two of
  // them tie.
  for (uint32_t other : {text, blank, sequence}) {
    for (uint32_t file : {older, newer}) {
      EXPECT_EQ(Compare(file, other, 7), -1);
      EXPECT_EQ(Compare(other, file, 7), 1);
      EXPECT_EQ(Compare(file, other, 6), -1);
    }
  }
  EXPECT_EQ(Compare(text, blank, 7), 0);
  EXPECT_EQ(Compare(older, newer, 7), -1);
  EXPECT_EQ(Compare(older, newer, 7, false), 1);
  EXPECT_EQ(Compare(older, newer, 1), 1);   // "Video" after "Audio"
  EXPECT_EQ(Compare(older, newer, 2), 1);   // the longer clip
  EXPECT_EQ(Compare(newer, older, 8), -1);  // no note counts as empty
}

TEST_F(BinOrder, ItemsThatCannotBeFoundCompareEqual) {
  // The clip lost exists but its folder 987654 does not, while 555555 is neither folder nor clip;
  // both end as 0, ascending or descending.
  const uint32_t lost = Add(new QMClipBlank, "lost", 987654);
  const uint32_t here = Clip("here");
  for (uint32_t missing : {lost, 555555u}) {
    EXPECT_EQ(Compare(missing, here), 0);
    EXPECT_EQ(Compare(here, missing, 0, false), 0);
  }
}

}  // namespace
