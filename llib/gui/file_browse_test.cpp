/*
 * Drives the real file panels through LFileBrowse and checks the returned buffers, the panel's
 * settings and the messages shown. The browse calls block while a panel is up, so a test first
 * queues its user actions with WhenPanelShows and then makes the call. The queued code records the
 * panel's state in a WhileUp and accepts or rejects the panel, which lets the call return. The
 * fixture points HOME at a temporary folder with a Desktop and two files in Clips, and checks
 * after each test that quitting and the menus are enabled again.
 */
#include "llib/gui/file_browse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "llib/gui/application.h"
#include "llib/gui/main_menu.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

// What the user does in the panel once it is up; what the program looked like meanwhile.
struct WhileUp {
  QString directory;
  QStringList nameFilters;
  QString selectedFilter;
  QStringList selected;
  bool quitBlocked = false;
  bool menusOff = false;
};

// Call this before the browse call: the zero timer fires once an event loop runs, which is the
// panel's own loop. It may fire before the panel is visible, hence the wait. seen is held by
// reference and must live until the browse call returns; act is moved into the timer's function.
void WhenPanelShows(WhileUp& seen, std::function<void(QFileDialog&)> act) {
  QTimer::singleShot(0, [&seen, act = std::move(act)] {
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(ui::test::RunMainLoopUntil([&] {
      panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      return panel != nullptr && panel->isVisible();
    }, 10000));
    // Recorded before act runs, so these are the panel's opening values, not the result of the
    // choice.
    seen.directory = panel->directory().absolutePath();
    seen.nameFilters = panel->nameFilters();
    seen.selectedFilter = panel->selectedNameFilter();
    seen.selected = panel->selectedFiles();
    seen.quitBlocked = LApplication::iDontQuitCounter > 0;
    seen.menusOff = LMainMenu::AreMenusDisabled();
    act(*panel);
  });
}

// accept is a protected slot of QFileDialog, so it is called by name. In the same thread that call
// runs at once, and the panel's answer can be checked right after Choose.
void Choose(QFileDialog& panel, const std::string& path) {
  panel.selectFile(QString::fromStdString(path));
  QMetaObject::invokeMethod(&panel, "accept");
}

class FileBrowseTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    savedHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The Desktop that BrowseFolder falls back to is expected inside this folder, so the tests do
    // not depend on the user's real one.
    setenv("HOME", home_.path().c_str(), 1);
    QDir().mkpath(QString::fromStdString(home_.file("Desktop")));
    QDir().mkpath(QString::fromStdString(home_.file("Clips")));
    ASSERT_TRUE(qmtest::WriteFile(home_.file("Clips/a.mp4"), "x"));
    ASSERT_TRUE(qmtest::WriteFile(home_.file("Clips/b.weird"), "x"));
  }
  void TearDown() override {
    setenv("HOME", savedHome_.c_str(), 1);
    // A panel that raised the counter or switched the menus off must have undone it by now,
    // whichever way it was closed.
    EXPECT_EQ(LApplication::iDontQuitCounter, 0);
    EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  }
  qmtest::TempDir home_;
  std::string savedHome_;
};

TEST_F(FileBrowseTest, AFolderPanelWithoutAPathOpensOnTheDesktopAndHoldsTheProgramMeanwhile) {
  // The empty path is what sends the panel to the Desktop; the same buffer then receives the
  // choice.
  LFilePathBuffer path = "";
  WhileUp seen;
  WhenPanelShows(seen, [&](QFileDialog& panel) { Choose(panel, home_.file("Clips")); });
  ASSERT_TRUE(LFileBrowse::BrowseFolder(nullptr, path, "Choose a folder", nullptr));
  EXPECT_EQ(seen.directory.toStdString(), home_.file("Desktop"));
  EXPECT_TRUE(seen.quitBlocked);
  EXPECT_TRUE(seen.menusOff);
  EXPECT_EQ(std::string(path), home_.file("Clips"));
}

TEST_F(FileBrowseTest, OpenPanelsNameEachChoiceOfTheFilterAndShowTheOneAskedFor) {
  struct Case {
    std::string filter;
    int choice;
    QStringList nameFilters;
    const char* file;
  };
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes inside the string; a plain literal would end at the first
  // one when turned into a std::string. In the last case the pattern in the name is replaced and
  // *.* becomes *, giving "All Files (*)", so b.weird can be chosen.
  for (const Case& c : {Case{"Video\0*.mp4;*.mov\0\0"s, 0, {"Video (*.mp4 *.mov)"}, "a.mp4"},
                        Case{"Any\0*\0\0"s, 0, {"Any (*)"}, "b.weird"},
                        Case{"Video\0*.mp4\0All Files (*.*)\0*.*\0\0"s, 1, {"Video (*.mp4)", "All Files (*)"},
                             "b.weird"}}) {
    SCOPED_TRACE(c.file);
    LFilePathBuffer result = "";
    LFilePathBuffer folder;
    std::strcpy(folder, home_.file("Clips").c_str());
    WhileUp seen;
    WhenPanelShows(seen, [&](QFileDialog& panel) { Choose(panel, home_.file(std::string("Clips/") + c.file)); });
    int choice = c.choice;
    ASSERT_TRUE(LFileBrowse::BrowseReadFilePath(nullptr, result, "Open", folder, c.filter.c_str(), nullptr, nullptr,
                                                &choice));
    EXPECT_EQ(seen.directory.toStdString(), home_.file("Clips"));
    EXPECT_EQ(seen.nameFilters, c.nameFilters);
    EXPECT_EQ(seen.selectedFilter, c.nameFilters.at(c.choice));
    EXPECT_EQ(std::string(result), home_.file(std::string("Clips/") + c.file));
    // Tests that folder begins with the Clips path, so a trailing separator would be accepted too.
    EXPECT_EQ(std::string(folder).rfind(home_.file("Clips"), 0), 0u);
  }
}

TEST_F(FileBrowseTest, TheListShowsWholeSizesTypesAndDates) {
  // Sizes and dates of many characters.
  ASSERT_EQ(truncate(home_.file("Clips/a.mp4").c_str(), 12345678), 0);
  LFilePathBuffer folder;
  std::strcpy(folder, home_.file("Clips").c_str());
  WhileUp seen;
  std::vector<std::string> cut;
  int width = 0;
  // Measured while the panel is up, because it no longer exists once the browse call has returned.
  WhenPanelShows(seen, [&](QFileDialog& panel) {
    auto* list = panel.findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    // The file model fills in the background, so the two files may not be listed yet when the
    // panel appears.
    ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }, 10000));
    ui::test::RunPendingEvents();
    width = panel.width();
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
      // Starts at 1 to leave out the name column, which may be shortened.
      for (int column = 1; column < list->header()->count(); ++column) {
        const QString text = list->model()->index(row, column, list->rootIndex()).data().toString();
        if (metrics.horizontalAdvance(text) > list->columnWidth(column)) cut.push_back(text.toStdString());
      }
    }
    panel.grab().save(QString::fromStdString(qmtest::ArtifactsFolder() + "/file_panel_columns.png"));
    panel.reject();
  });
  LFileBrowse::BrowseMultiplePaths paths;
  EXPECT_FALSE(LFileBrowse::BrowseMultipleReadFiles(nullptr, paths, "Open", folder, nullptr));
  EXPECT_TRUE(cut.empty()) << "cut: " << testing::PrintToString(cut);
  EXPECT_GE(width, 700);
}

TEST_F(FileBrowseTest, TheSavePanelRefusesAnotherExtensionAndGivesTheDefaultOne) {
  LFilePathBuffer result = "";
  LFilePathBuffer folder;
  std::strcpy(folder, home_.file("Clips").c_str());
  WhileUp seen;
  bool stayedOpen = false;
  QStringList said;
  // The answer to the alert is queued before the first Choose, which brings the alert up; nobody
  // would close it otherwise.
  WhenPanelShows(seen, [&](QFileDialog& panel) {
    // The user is told why, over the panel.
    QTimer::singleShot(0, [&] {
      QWidget* alert = nullptr;
      ASSERT_TRUE(ui::test::RunMainLoopUntil([&] {
        // The alert is taken to be a visible top-level widget, other than the panel, that contains
        // labels.
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top != &panel && top->isVisible() && !top->findChildren<QLabel*>().isEmpty()) alert = top;
        return alert != nullptr;
      }, 10000));
      for (QLabel* label : alert->findChildren<QLabel*>()) said << label->text();
      QTest::keyClick(alert->focusWidget() != nullptr ? alert->focusWidget() : alert, Qt::Key_Return);
    });
    Choose(panel, home_.file("Clips/project.txt"));
    // Read after the .txt name was refused and before the second name, which has no extension and
    // is accepted as project.qmj.
    stayedOpen = panel.isVisible();
    Choose(panel, home_.file("Clips/project"));
  });
  int unused = 0;
  // The buffer works both ways: it proposes the name going in and holds the chosen path coming
  // out.
  std::strcpy(result, "My Film.qmj");
  ASSERT_TRUE(LFileBrowse::BrowseSaveFilePathOverwrite(nullptr, result, "Save", folder,
                                                       "Projects (*.qmj)\0*.qmj;*.qmjx\0\0", "qmj", unused));
  // The proposed name, and the default extension once among the filter's.
  EXPECT_EQ(seen.selected, QStringList{QString::fromStdString(home_.file("Clips/My Film.qmj"))});
  EXPECT_EQ(seen.nameFilters, QStringList{"Projects (*.qmj *.qmjx)"});
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(said.join("\n").contains("\u201c.qmj\u201d, \u201c.qmjx\u201d")) << said.join("\n").toStdString();
  EXPECT_TRUE(said.join("\n").contains("project.txt")) << said.join("\n").toStdString();
  EXPECT_EQ(std::string(result), home_.file("Clips/project.qmj"));
}

TEST_F(FileBrowseTest, CancelLeavesEveryBufferAsItWas) {
  LFilePathBuffer result = "kept result";
  LFilePathBuffer folder = "kept folder";
  WhileUp seen;
  // One round for each of three browse methods. The buffers are shared by the rounds, so a change
  // made by one would also show in the next.
  for (int panel = 0; panel < 3; ++panel) {
    WhenPanelShows(seen, [](QFileDialog& p) { p.reject(); });
    LFileBrowse::BrowseMultiplePaths paths;
    switch (panel) {
      case 0: EXPECT_FALSE(LFileBrowse::BrowseReadFilePath(nullptr, result, "Open", folder, nullptr)); break;
      case 1: EXPECT_FALSE(LFileBrowse::BrowseMultipleReadFiles(nullptr, paths, "Open", folder, nullptr)); break;
      case 2: EXPECT_FALSE(LFileBrowse::BrowseSaveFilePathOverwrite(nullptr, result, "Save", folder, nullptr, "qmj")); break;
    }
    EXPECT_STREQ(result, "kept result");
    EXPECT_STREQ(folder, "kept folder");
    // A holder that was never filled gives an iterator that is invalid from the start.
    EXPECT_FALSE(LFileBrowse::BrowseMultiplePaths::Iterator(paths).IsValid());
  }
}

TEST_F(FileBrowseTest, APathTooLongForABufferIsRefusedWithAMessage) {
  LFilePathBuffer result = "kept result";
  LFilePathBuffer folder;
  std::strcpy(folder, home_.file("Clips").c_str());
  std::string before = folder;
  // Folders deep enough that the name with the extension the panel adds makes 4097 bytes.
  std::string deep = home_.file("Clips");
  while (deep.size() < 3900) deep += "/" + std::string(100, 'd');
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
  std::strcpy(folder, deep.c_str());
  before = folder;
  std::string name = deep + "/";
  // Leaves 4 bytes for ".qmj". If deep is 3950 bytes, name is 3951 with the slash, 142 letters
  // bring it to 4093, and the extension makes 4097. The folders above keep this last part under
  // 200 bytes, within the usual 255-byte limit for one file name.
  name += std::string(4097 - name.size() - 4, 'a');
  WhileUp seen;
  std::vector<std::string> message;
  WhenPanelShows(seen, [&](QFileDialog& panel) {
    QTimer::singleShot(0, [&] {
      // This alert is one of the program's own modal windows, so it is found through LApplication
      // and its texts are read from its subviews.
      ASSERT_TRUE(ui::test::RunMainLoopUntil([] { return LApplication::GetFrontMostModalWindow() != nullptr; }, 10000));
      ui::Window* alert = LApplication::GetFrontMostModalWindow();
      message.push_back(alert->GetTitle());
      for (ui::View* view : alert->GetContentView()->GetSubviews()) message.push_back(view->GetTitle());
      // Return goes to the widget with the focus, or to the window itself when none has it.
      QTest::keyClick(ui::NativeWidget(alert)->focusWidget() ? ui::NativeWidget(alert)->focusWidget()
                                                             : ui::NativeWidget(alert),
                      Qt::Key_Return);
    });
    Choose(panel, name);
  });
  EXPECT_FALSE(LFileBrowse::BrowseSaveFilePathOverwrite(nullptr, result, "Save", folder, nullptr, "qmj"));
  EXPECT_STREQ(result, "kept result");
  // The folder must stay as well: the refusal comes before either buffer is written.
  EXPECT_EQ(std::string(folder), before);
  bool said = false;
  for (const std::string& text : message) said = said || text.find("too long") != std::string::npos;
  EXPECT_TRUE(said) << "the user is told";
}

TEST_F(FileBrowseTest, SeveralFilesComeBackInTheHolder) {
  LFileBrowse::BrowseMultiplePaths paths;
  LFilePathBuffer none;
  // An iterator over an empty holder refuses to give a path instead of reading past the end.
  EXPECT_FALSE(LFileBrowse::BrowseMultiplePaths::Iterator(paths).GetFilePath(none));
  LFilePathBuffer folder;
  std::strcpy(folder, home_.file("Clips").c_str());
  WhileUp seen;
  WhenPanelShows(seen, [&](QFileDialog& panel) {
    // Quoted names separated by a space are how the panel's name field holds several files, so
    // Choose, which takes one path, is not used here.
    panel.selectFile("\"a.mp4\" \"b.weird\"");
    QMetaObject::invokeMethod(&panel, "accept");
  });
  ASSERT_TRUE(LFileBrowse::BrowseMultipleReadFiles(nullptr, paths, "Open", folder, nullptr));
  std::vector<std::string> got;
  for (LFileBrowse::BrowseMultiplePaths::Iterator it(paths); it.IsValid(); it.Next()) {
    LFilePathBuffer path;
    ASSERT_TRUE(it.GetFilePath(path));
    got.push_back(path);
  }
  // The paths come back whole, with their folder, and in the order in which they were named.
  EXPECT_EQ(got, (std::vector<std::string>{home_.file("Clips/a.mp4"), home_.file("Clips/b.weird")}));
}

}  // namespace
