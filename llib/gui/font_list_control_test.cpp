#include "llib/gui/font_list_control.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>

#include <set>
#include <string>

#include "llib/gui/font_test_support.h"
#include "llib/gui/fonts_installed.h"
#include "llib/gui/test_control_window.h"

namespace {

constexpr int kList = 7;
constexpr int kPlainList = 8;

// Every family name that fontconfig lists (a face may have several).
std::set<std::string> FontconfigFamilies() {
  std::set<std::string> out;
  for (const std::string& family : qmtest::PythonLines(R"(
import subprocess
names = set()
for line in subprocess.run(['fc-list', ':', 'family'], capture_output=True, text=True, check=True).stdout.splitlines():
    names.update(n.strip() for n in line.split(',') if n.strip())
for n in sorted(names): print(n)
)",
                                                       ""))
    out.insert(family);
  return out;
}

class FontListControlTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(fonttest::PinFonts());
    ASSERT_TRUE(fonttest::AddSecondFoundryOfLiberationMono());
    LFontsInstalledIterator::CreateList(true);
    ControlTest::SetUp();
    ASSERT_NE(window_.AddPullDownList(kList, 10, 10, 260, 20), nullptr);
    ASSERT_NE(window_.AddPullDownList(kPlainList, 10, 40, 260, 20), nullptr);
    ASSERT_TRUE(list_.Init(kList, window_));
  }
  void TearDown() override {
    for (int id : {kList, kPlainList}) Close(id);
    ControlTest::TearDown();
  }

  QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(window_.Widget(id)); }
  std::string Text(int id, int item) { return Combo(id)->itemText(item).toStdString(); }
  int Count(int id) { return Combo(id)->count(); }
  // The fonts given to the items as family and weight; "" for an item in the menu's own font.
  std::vector<std::string> ItemFamilies(int id) {
    std::vector<std::string> out;
    for (int i = 0; i < Count(id); ++i) {
      QVariant font = Combo(id)->itemData(i, Qt::FontRole);
      out.push_back(font.isValid() ? Described(font.value<QFont>()) : "");
    }
    return out;
  }
  static std::string Described(const QFont& font) {
    QFontInfo info(font);
    return info.family().toStdString() + " " + std::to_string(info.weight()) + (info.italic() ? " italic" : "");
  }
  // Each item's font given: its family begins the name ("DejaVu Sans Light" is DejaVu
  // Sans at its light weight), Qt's foundry aside ("Liberation Mono [1ASC]").
  void ExpectOwnFonts(int id) {
    for (int i = 0; i < Count(id); ++i) {
      QVariant font = Combo(id)->itemData(i, Qt::FontRole);
      ASSERT_TRUE(font.isValid()) << Text(id, i);
      std::string family = QFontInfo(font.value<QFont>()).family().toStdString();
      EXPECT_EQ(Text(id, i).rfind(platform::paint::FontNameWithoutFoundry(family), 0), 0u) << Text(id, i);
    }
  }
  void Open(int id) {
    Click(id);
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return Combo(id)->view()->isVisible(); }, 5000));
  }
  void Close(int id) {
    if (QComboBox* combo = Combo(id); combo != nullptr && combo->view()->isVisible()) {
      combo->hidePopup();
      platform::ui::test::RunMainLoopUntil([] { return !LWindow::bIsUsingPopupMenu; }, 5000);
    }
    platform::ui::test::RunPendingEvents();
  }
  // The row of the item as the open menu shows it.
  QImage Row(int id, int item) {
    QAbstractItemView* view = Combo(id)->view();
    QRect rect = view->visualRect(view->model()->index(item, 0));
    return view->viewport()->grab(rect).toImage();
  }

  LFontListControl list_;
};

TEST_F(FontListControlTest, ListsEveryFamilyOfTheSystemInPlainTypeUntilItOpens) {
  std::set<std::string> shown;
  for (int i = 0; i < Count(kList); ++i) EXPECT_TRUE(shown.insert(Text(kList, i)).second) << "twice: " << Text(kList, i);
  // Each family that Qt reports of fontconfig's, and only fontconfig's families: a face
  // that fontconfig also lists under a second name ("DejaVu Sans Light") may stand under it,
  // and a family that Qt names after each of its foundries ("Liberation Mono [QMRA]", as
  // "Nimbus Sans [urw]" beside Ghostscript's fonts) is one, under fontconfig's name.
  std::set<std::string> fontconfig = FontconfigFamilies();
  ASSERT_TRUE(QFontDatabase::families().contains("Liberation Mono [QMRA]"));
  for (const QString& qtFamily : QFontDatabase::families()) {
    std::string family = platform::paint::FontNameWithoutFoundry(qtFamily.toStdString());
    if (fontconfig.count(family) != 0) {
      EXPECT_EQ(shown.count(family), 1u) << qtFamily.toStdString();
    }
  }
  EXPECT_EQ(shown.count("Liberation Mono"), 1u);
  for (const std::string& name : shown) EXPECT_EQ(fontconfig.count(name), 1u) << name;
  EXPECT_EQ(list_.GetItems().size(), shown.size());
  EXPECT_FALSE(list_.AreFontsApplied());
  for (const std::string& family : ItemFamilies(kList)) EXPECT_EQ(family, "") << "a font before the first opening";
}

TEST_F(FontListControlTest, TheFirstOpeningShowsEachNameInItsOwnFont) {
  Open(kList);
  EXPECT_TRUE(list_.AreFontsApplied());
  ExpectOwnFonts(kList);
  ASSERT_EQ(list_.GetItems().size(), size_t(Count(kList)));
  for (size_t i = 0; i < list_.GetItems().size(); ++i) EXPECT_EQ(list_.GetItems()[i].item, int(i) + 1);
  std::vector<std::string> families = ItemFamilies(kList);
  int light = Combo(kList)->findText("DejaVu Sans Light");  // with fonts-dejavu-extra
  if (light >= 0) {
    EXPECT_NE(families[light], families[Combo(kList)->findText("DejaVu Sans")]) << "a face of its own, not only a family";
  }

  // Drawn so: the same names in a plain list look different where the face differs.
  std::vector<QImage> rows;
  for (int i = 0; i < Count(kList); ++i) rows.push_back(Row(kList, i));
  Close(kList);
  for (int i = 0; i < Count(kList); ++i) window_.PDLAddString(kPlainList, Text(kList, i).c_str());
  Open(kPlainList);
  int serif = Combo(kList)->findText("DejaVu Serif"), mono = Combo(kList)->findText("DejaVu Sans Mono");
  ASSERT_GE(serif, 0);
  ASSERT_GE(mono, 0);
  EXPECT_NE(rows[serif], Row(kPlainList, serif));
  EXPECT_NE(rows[mono], Row(kPlainList, mono));
  EXPECT_EQ(ItemFamilies(kPlainList), std::vector<std::string>(Count(kPlainList), ""));
}

TEST_F(FontListControlTest, FillingAgainWaitsForTheNextOpening) {
  Open(kList);
  Close(kList);
  int count = Count(kList);
  list_.FontListPopulate(kList, window_);
  EXPECT_FALSE(list_.AreFontsApplied());
  EXPECT_EQ(Count(kList), count) << "the list is cleared first";
  EXPECT_EQ(ItemFamilies(kList), std::vector<std::string>(count, ""));
  Open(kList);
  EXPECT_TRUE(list_.AreFontsApplied());
  ExpectOwnFonts(kList);
}

TEST_F(FontListControlTest, AWindowWithoutTheListHasNone) {
  LFontListControl other;
  EXPECT_FALSE(other.Init(99, window_));
  EXPECT_TRUE(other.GetItems().empty());
}

}  // namespace
