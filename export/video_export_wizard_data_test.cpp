/*
 * Tests the wizard's routing without opening a window: buttons are chosen by title on a data
 * object, and the page history and export type that result are compared with expected values.
 * Other cases accept pages without a click, push the history to both its limits, and check which
 * buttons and types are offered. Each table case builds its own settings and data, so none depends
 * on another. The offering test expects that no web service is set up where it runs.
 */
#include "export/video_export_wizard_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/video_export_wizard.h"

namespace {

struct Routed {
  std::vector<int> history;
  int type;
};

// Clicks the buttons named by their titles in turn on the pages they lead to.
void ClickAll(QMVideoExportWizardData& data, const std::vector<std::string>& titles) {
  for (const std::string& title : titles) {
    // No button has the id 0, so a title that is not on the current page makes Choose fail and is
    // reported below by name.
    int id = 0;
    for (int i = 0; i < kQMVideoExportWizardButtonCount; ++i) {
      if (kQMVideoExportWizardButtons[i].title == title &&
          kQMVideoExportWizardButtons[i].page == data.history.Last())
        id = kQMVideoExportWizardButtons[i].id;
    }
    EXPECT_TRUE(data.Choose(id)) << title;
  }
}

// The clicks from the export type page, starting with the export type.
Routed Click(const std::vector<std::string>& titles, int type) {
  LVideoExportSettings settings;
  settings.Type = type;
  QMVideoExportWizardData data(settings, nullptr);
  ClickAll(data, titles);
  Routed out{{}, settings.Type};
  // Copied out entry by entry, because data and settings end with this function.
  for (int i = 0; i < data.history.GetCount(); ++i) out.history.push_back(data.history.Get(i));
  return out;
}

TEST(ExportWizardRouting, EveryButtonLeadsToItsPageAndType) {
  struct Case {
    std::vector<std::string> clicks;
    int startType;
    std::vector<int> history;
    int type;
  };
  // Each history begins with the 1 from the constructor. The first three rows check that the type
  // is kept; in the others the start type differs from the expected one, so a button that failed
  // to set it would show. Disc, Blu-ray, Movie Disc goes from 2 through 11 to 10.
  const Case cases[] = {
      {{"File"}, 5, {1, 2}, 5},
      {{"Disc"}, 2, {1, 3}, 2},
      {{"Upload"}, 2, {1, 5}, 2},
      {{"File", "Video File"}, 5, {1, 2, 9}, 2},
      {{"File", "Portable Device"}, 2, {1, 2, 9}, 3},
      {{"File", "3D Video File"}, 2, {1, 2, 9}, 6},
      {{"File", "Image Sequence"}, 2, {1, 2, 9}, 4},
      {{"Disc", "DVD"}, 2, {1, 3, 4}, 1},
      {{"Disc", "Blu-ray"}, 2, {1, 3, 4}, 11},
      {{"Disc", "DVD", "Movie Disc"}, 2, {1, 3, 4, 6}, 0},
      {{"Disc", "DVD", "Data Disc"}, 2, {1, 3, 4, 6}, 1},
      {{"Disc", "Blu-ray", "Movie Disc"}, 2, {1, 3, 4, 6}, 10},
      {{"Disc", "Blu-ray", "Data Disc"}, 2, {1, 3, 4, 6}, 11},
      {{"Upload", "YouTube"}, 2, {1, 5, 11}, 5},
      {{"Upload", "Facebook"}, 2, {1, 5, 11}, 8},
      {{"Upload", "Flickr"}, 2, {1, 5, 11}, 9},
      {{"Upload", "Google Drive"}, 2, {1, 5, 11}, 13},
      {{"Upload", "Dropbox"}, 2, {1, 5, 11}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks.back());
    Routed routed = Click(c.clicks, c.startType);
    EXPECT_EQ(routed.history, c.history);
    EXPECT_EQ(routed.type, c.type);
  }
  // Sixteen buttons, each reached by one case above.
  EXPECT_EQ(kQMVideoExportWizardButtonCount, 16);
}

TEST(ExportWizardRouting, ASelectionPageAcceptedWithoutAButtonTakesItsDefault) {
  struct Case {
    std::vector<std::string> clicks;
    int startType;
    int nextPage;
    int type;
  };
  // After the DVD click the type is 1, so the default gives 0; after Blu-ray it is 11, so the same
  // default gives 10. The first and last rows expect the type to stay.
  const Case cases[] = {
      {{}, 5, 2, 5},
      {{"File"}, 5, 9, 2},
      {{"Disc"}, 5, 4, 1},
      {{"Disc", "DVD"}, 2, 6, 0},
      {{"Disc", "Blu-ray"}, 2, 6, 10},
      {{"Upload"}, 2, 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clicks.size() << " clicks to page " << c.nextPage);
    LVideoExportSettings settings;
    settings.Type = c.startType;
    QMVideoExportWizardData data(settings, nullptr);
    ClickAll(data, c.clicks);
    // Taken before the acceptance, which changes Last; the second acceptance below needs the old
    // page again.
    const int page = data.history.Last();
    const int count = data.history.GetCount();
    data.AcceptSelection(page);
    EXPECT_EQ(data.history.GetCount(), count + 1);
    EXPECT_EQ(data.history.Last(), c.nextPage);
    EXPECT_EQ(settings.Type, c.type);
    // A page whose button moved the history on adds nothing when it is accepted.
    data.AcceptSelection(page);
    EXPECT_EQ(data.history.GetCount(), count + 1);
  }
}

TEST(ExportWizardRouting, BackRemovesOneEntryAndTheHistoryHoldsThirty) {
  LVideoExportSettings settings;
  QMVideoExportWizardData data(settings, nullptr);
  // Disc, Blu-ray and Data Disc build the history 1, 3, 4, 6.
  ASSERT_TRUE(data.Choose(1001));
  ASSERT_TRUE(data.Choose(1201));
  ASSERT_TRUE(data.Choose(1300));
  // Button 1100 belongs to page 2, while page 6 is the current one.
  EXPECT_FALSE(data.Choose(1100)) << "a button of a page not shown";
  // Five pops meet four entries. The fourth and fifth find only the first entry and must leave it
  // in place.
  for (int expected : {6, 4, 3, 1, 1}) {
    EXPECT_EQ(data.history.Last(), expected);
    data.history.Pop();
  }
  EXPECT_EQ(data.history.GetCount(), 1);

  // Filled with page 1, so that button 1000 belongs to the current page and Choose below can fail
  // only because the history is full.
  while (data.history.GetCount() < QMVideoExportWizardHistory::kMaxEntries)
    ASSERT_TRUE(data.history.Push(1));
  EXPECT_FALSE(data.history.Push(2));
  EXPECT_FALSE(data.Choose(1000));
  // The page is current, so this gets as far as the push, which must fail without changing the
  // history.
  data.AcceptSelection(1);
  EXPECT_EQ(data.history.GetCount(), 30);
  EXPECT_EQ(data.history.Last(), 1);
}

TEST(ExportWizardRouting, OnlyButtonsThatEndAtAnOfferedExportAreOffered) {
  std::vector<int> offered;
  for (int i = 0; i < kQMVideoExportWizardButtonCount; ++i) {
    if (QMVideoExportWizardButtonLeadsTo(kQMVideoExportWizardButtons[i],
                                         QMVideoExportWizard::IsExportTypeOffered))
      offered.push_back(kQMVideoExportWizardButtons[i].id);
  }
  // In table order, which puts 1301 before 1300. Button 1002 and buttons 1400 to 1404 are absent
  // because they end at uploads alone.
  EXPECT_EQ(offered, (std::vector<int>{1000, 1001, 1100, 1101, 1102, 1103, 1200, 1201, 1301, 1300}));
  // The range goes one step past the types at each end, and includes 7, which has no settings
  // page.
  for (int type = -1; type <= 14; ++type)
    EXPECT_EQ(QMVideoExportWizard::IsExportTypeOffered(type),
              type == 0 || type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == 10 ||
                  type == 11)
        << type;
  // One type for each possible answer: none, disc, upload and file.
  EXPECT_EQ(QMVideoExportWizardSettingsPageOf(7), 0);
  EXPECT_EQ(QMVideoExportWizardSettingsPageOf(11), 6);
  EXPECT_EQ(QMVideoExportWizardSettingsPageOf(13), 11);
  EXPECT_EQ(QMVideoExportWizardSettingsPageOf(4), 9);
}

}  // namespace
