/*
 * Runs the main window in its modal loop and checks that its menu bar matches a stored listing and
 * that menu choices and key presses arrive as commands. A step is put off until the loop runs; it
 * triggers Qt actions or presses keys, then pumps the loop until the window has noted the command.
 * Run closes the window after the step, so whatever is compared later is copied out of the window
 * first. Two small dialogs opened over the window show which keys a front window keeps and which
 * it passes to the main window's menus.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu_table.h"
#include "app/main_window.h"
#include "llib/gui/dialog.h"
#include "llib/gui/mac_key_dialog.h"
#include "llib/gui/menu_event_handler.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"

namespace {

using qmtest::Later;
namespace ui = platform::ui;

// Notes every command that reaches it; closes only when told.
class RecordingMainWindow : public LMainWindow {
public:
  void InitDialog() override {
    // The step must be set before Run, since this calls it unchecked.
    Later([this] { Later([this] { step(*this); }); });
  }
  void Command(int command, int notification) override {
    commands.push_back(command);
    // Only the launch command goes on to the real handler. The rest are noted and dropped, so
    // choosing 'quit' or 'clos' leaves the window open and the test can go on.
    if (command == static_cast<int>(kLaunchCommand)) LMainWindow::Command(command, notification);
  }
  std::function<void(RecordingMainWindow&)> step;
  std::vector<int> commands;
};

class MainWindowMenusTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
  void Run(std::function<void(RecordingMainWindow&)> step) {
    // The window drops close commands, so the loop is ended by calling Close directly, also after
    // a failed ASSERT has left the step early.
    window_.step = [step](RecordingMainWindow& w) {
      step(w);
      w.Close();
    };
    qmtest::ModalWatchdog watchdog(window_, 20000);
    EXPECT_EQ(window_.Run(), 0);
  }
  // The commands that arrived besides the launch command.
  std::vector<int> Commands() const {
    // Keeps the order of arrival. The window gets its launch command without a test's doing, so it
    // would otherwise stand in every comparison.
    std::vector<int> out;
    for (int c : window_.commands)
      if (c != static_cast<int>(LMainWindow::kLaunchCommand)) out.push_back(c);
    return out;
  }
  RecordingMainWindow window_;
};

// A value with anything in its top byte is written as four characters, high byte first: 0x71756974
// becomes "quit". Smaller ones are written as numbers, so 1100 becomes "1100".
std::string CommandText(uint32_t command) {
  if (command > 0xFFFFFF) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
      text += static_cast<char>((command >> shift) & 0xFF);
    return text;
  }
  return std::to_string(command);
}

// Writes one line per item, indented two spaces per level: "-" for a separator, "> " and the title
// for a submenu, whose items follow one level deeper, otherwise the command and the text. An item
// 1100 named Undo in a bar menu is at depth 1 and gives "  1100 Undo".
void ReadBack(ui::Menu* menu, int depth, std::ostringstream& out) {
  for (int index = 1; index <= menu->GetItemCount(); ++index) {
    out << std::string(2 * depth, ' ');
    if (menu->IsSeparator(index)) out << "-\n";
    // Submenus attached to items with a command (recent projects) are filled at run time.
    else if (ui::Menu* submenu =
                 menu->GetItemCommand(index) == 0 ? menu->GetItemSubmenu(index) : nullptr) {
      out << "> " << menu->GetItemText(index) << "\n";
      ReadBack(submenu, depth + 1, out);
    } else
      out << CommandText(menu->GetItemCommand(index)) << " " << menu->GetItemText(index) << "\n";
  }
}

// A file that cannot be opened gives an empty text. The listing loop then compares nothing, and
// the check for leftover bar lines fails the test.
std::string FileText(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Searches the whole widget tree under the window and gives null when there is no bar.
QMenuBar* BarOf(LWindow& window) {
  return ui::NativeWidget(window.GetWindowRef())->findChild<QMenuBar*>();
}

TEST_F(MainWindowMenusTest, TheBarReadsItemByItemAsTheListingAndShowsAtTheTopOfTheWindow) {
  std::string bar;
  QStringList titles;
  int barBottom = -1, contentTop = -1;
  Run([&](RecordingMainWindow& w) {
    std::ostringstream out;
    ReadBack(&ui::MenuBar(), 0, out);
    bar = out.str();
    // Without a bar both positions keep their -1, and the check that the bar ends above the
    // content fails.
    if (QMenuBar* strip = BarOf(w)) {
      for (QAction* action : strip->actions()) titles << action->text();
      barBottom = strip->geometry().bottom();
      contentTop = ui::NativeWidget(w.GetWindowRef()->GetContentView())->geometry().top();
    }
  });
  // A line that differs is easier to read than the whole text.
  std::istringstream expected(FileText("testdata/main_menu_bar.txt")), actual(bar);
  std::string want, got;
  for (int line = 1; std::getline(expected, want); ++line) {
    ASSERT_TRUE(std::getline(actual, got)) << "missing from line " << line << ": " << want;
    // Stops at the first differing line, since one missing item would shift the lines after it and
    // bury the cause.
    ASSERT_EQ(got, want) << "line " << line;
  }
  // The loop ends with the listing, so items that the bar has beyond it show up only here.
  EXPECT_FALSE(std::getline(actual, got)) << "more than the listing: " << got;
  EXPECT_EQ(titles, QStringList({"File", "Edit", "Clip", "Track", "Sequence", "Video Effects",
                                 "Audio Effects", "Transitions", "Export", "Tools", "View",
                                 "Window", "Help"}));
  // QRect::bottom is the last row inside: a bar 24 high at the top ends at 23, and content
  // starting at 24 passes.
  EXPECT_LT(barBottom, contentTop);
}

TEST_F(MainWindowMenusTest, AChoiceInTheBarReachesTheWindowAndShowsWhatTheProgramChanged) {
  QString shownUndo;
  bool shownDisabled = false;
  Run([&](RecordingMainWindow& w) {
    // Both changes are made before the menu opens and read from the Qt actions afterwards. The
    // mnemonic's '&' is not shown, and the key follows the text after a tab.
    w.SetMenuItemText(1100, "Undo &Trim");
    w.EnableMenuItem(1101, false);
    QMenuBar* strip = BarOf(w);
    ASSERT_NE(strip, nullptr);
    // Qt counts from 0, so 1 is Edit, the second title of the bar.
    QAction* edit = strip->actions().at(1);
    edit->menu()->popup(QPoint(0, 0));
    ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return edit->menu()->isVisible(); }, 5000));
    QAction* undo = edit->menu()->actions().at(0);
    shownUndo = undo->text();
    shownDisabled = !edit->menu()->actions().at(1)->isEnabled();
    undo->trigger();
    edit->menu()->hide();
    // The result of the wait is not checked: if no command comes, Commands() stays empty and the
    // comparison after Run fails.
    ui::test::RunMainLoopUntil([&] { return !Commands().empty(); }, 5000);
  });
  EXPECT_EQ(shownUndo, "Undo Trim\tCtrl+Z");
  EXPECT_TRUE(shownDisabled);
  EXPECT_EQ(Commands(), std::vector<int>{1100});
}

// The system's own codes ('abou', 'quit', 'mina' ...) that the bar carries reach the window
// like every other choice.
TEST_F(MainWindowMenusTest, EverySystemCodeOfTheBarReachesTheWindow) {
  std::vector<int> chosen;
  Run([&](RecordingMainWindow& w) {
    QMenuBar* strip = BarOf(w);
    ASSERT_NE(strip, nullptr);
    for (QAction* title : strip->actions()) {
      QMenu* menu = title->menu();
      menu->popup(QPoint(0, 0));
      ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return menu->isVisible(); }, 5000));
      const QList<QAction*> items = menu->actions();
      // Finds the program's menu behind the Qt one: the bar's first title is at 0 in Qt and at 1
      // in ui::Menu.
      ui::Menu* model = ui::MenuBar().GetItemSubmenu(int(strip->actions().indexOf(title)) + 1);
      for (int index = 1; index <= model->GetItemCount(); ++index) {
        uint32_t command = model->GetItemCommand(index);
        // Lets through four-character codes without capitals. 'quit' equals its lower-case form
        // and is chosen; 1100 is not above 0xFFFFFF and is passed over, as is a code with a
        // capital letter.
        if (command <= 0xFFFFFF || CommandText(command) != QString::fromStdString(CommandText(command)).toLower().toStdString())
          continue;
        // Qt's list and the program's menu must run in step, separators included, for index - 1 to
        // be the same item.
        items.at(index - 1)->trigger();
        chosen.push_back(int(command));
        const size_t before = w.commands.size();
        // The next item is triggered only once this one's command has come or the wait has run
        // out, which keeps the arrivals in the order of chosen.
        ui::test::RunMainLoopUntil([&] { return w.commands.size() > before; }, 2000);
      }
      menu->hide();
    }
  });
  // Were no code chosen, two empty lists would compare as equal and the test would show nothing.
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(Commands(), chosen);
}

TEST_F(MainWindowMenusTest, AKeyRunsTheFirstCommandOfTheKeyMapThatHasIt) {
  // Some keys stand in the map for more than one command: Ctrl+U is also the key shown for 1433
  // and Ctrl+Backspace for 2102, yet 1006 and 1109 run. The other way round, Ctrl+Shift+Z and
  // Ctrl+Y both run 1101.
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int command;
  } cases[] = {
      {Qt::Key_U, Qt::ControlModifier, 1006},
      {Qt::Key_B, Qt::ControlModifier, 1005},
      {Qt::Key_V, Qt::AltModifier, 2001},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 1101},
      {Qt::Key_Y, Qt::ControlModifier, 1101},
      {Qt::Key_Backspace, Qt::ControlModifier, 1109},
      {Qt::Key_Comma, Qt::ControlModifier | Qt::ShiftModifier, 1224},
      {Qt::Key_Q, Qt::ControlModifier, static_cast<int>(FourCharCode("quit"))},
      {Qt::Key_W, Qt::ControlModifier, static_cast<int>(FourCharCode("clos"))},
  };
  std::vector<int> expected;
  Run([&](RecordingMainWindow& w) {
    for (const Case& c : cases) {
      qmtest::PressKey(w, c.key, c.modifiers);
      expected.push_back(c.command);
      // Waits until as many commands have come as keys were pressed, so the third key is pressed
      // after the second command or after the time has run out.
      size_t want = expected.size();
      ui::test::RunMainLoopUntil([&] { return Commands().size() >= want; }, 3000);
    }
  });
  EXPECT_EQ(Commands(), expected);
}

// Looks from the command to the key, the reverse of the test above, and needs no window. Two
// commands may show one key, as 1109 and 2102 do, and 1101, which has two keys, shows the one of
// its first entry.
TEST(MainMenuKeys, ItemsShowTheKeyOfTheFirstEntryWithTheirCommand) {
  struct Case {
    int command;
    const char* shown;
  } cases[] = {
      {1109, "Ctrl+Backspace"},
      {2102, "Ctrl+Backspace"},
      {1433, "Ctrl+U"},
      {1006, "Ctrl+U"},
      {static_cast<int>(FourCharCode("quit")), "Ctrl+Q"},
      {1101, "Ctrl+Shift+Z"},
      {1007, "Ctrl+E"},
  };
  for (const Case& c : cases) {
    const LKeyToCommandMap* entry = LMenuFindKey(c.command, arMainDialogKeyMap, kMainKeyMapCount);
    ASSERT_NE(entry, nullptr) << c.command;
    char name[260];
    entry->key.GetDescription(name);
    EXPECT_STREQ(name, c.shown) << c.command;
  }
}

// A dialog in front of the main window, run from inside its loop, with an edit field.
class FrontDialog : public LMacKeyDialog<LDialog> {
public:
  void InitDialog() override { AddEdit(kField, 10, 10, 150, 22); }
  static constexpr int kField = 101;
};

TEST_F(MainWindowMenusTest, InAnotherWindowAKeyTheMenusShowPostsToTheMainWindowButAFieldTypesIt) {
  std::string typed;
  std::vector<int> beforeField;
  Run([&](RecordingMainWindow& w) {
    FrontDialog dialog;
    LDialog::OpenGenData data;
    data.width = 200;
    data.height = 100;
    data.caption = "Front";
    // Open returns only when the dialog has closed, so the work inside it is queued beforehand.
    // That also keeps the captured locals alive while it runs.
    Later([&] {
      platform::ui::Window* window = dialog.GetWindowRef();
      // With the focus taken off the field, Ctrl+Z goes to the window itself, which posts 1100 to
      // the main window.
      window->SetFocus(nullptr);
      QTest::keyClick(ui::NativeWidget(window), Qt::Key_Z, Qt::ControlModifier);
      ui::test::RunMainLoopUntil([&] { return !Commands().empty(); }, 3000);
      beforeField = Commands();
      dialog.SetFocus(FrontDialog::kField);
      // The same key with the field focused belongs to the field, so Commands() must still hold
      // the single 1100 at the end.
      qmtest::PressKey(dialog, Qt::Key_Z, Qt::ControlModifier);
      qmtest::PressKey(dialog, Qt::Key_A);
      // Lets a wrongly posted command arrive before the dialog is cancelled, so that it would show
      // in the comparison.
      ui::test::RunPendingEvents();
      char text[64] = "";
      dialog.GetText(FrontDialog::kField, text, sizeof text);
      typed = text;
      dialog.PostCommand(kLCommandCancel);
    });
    qmtest::ModalWatchdog watchdog(dialog, 15000);
    dialog.Open(w, data);
  });
  EXPECT_EQ(beforeField, std::vector<int>{1100});
  EXPECT_EQ(Commands(), std::vector<int>{1100});
  EXPECT_EQ(typed, "a");
}

// A dialog with picture buttons, as the export wizard's choices are, and a push button.
class ButtonsDialog : public LMacKeyDialog<LDialog> {
public:
  void InitDialog() override {
    AddButtonIconText(kPicture, "Picture", false, 10, 10, 150, 40);
    AddButton(kPush, "Push", false, 10, 60, 80, 22);
  }
  void Command(int command, int notification) override {
    pressed.push_back(command);
    // Passing the command on lets kLCommandCancel still end the dialog.
    LMacKeyDialog<LDialog>::Command(command, notification);
  }
  static constexpr int kPicture = 101, kPush = 102;
  std::vector<int> pressed;
};

// Space on a focused button of another window presses the button: Play / Pause of the
// main window's menus, which Space stands for, is not run; Ctrl+Z there still is.
TEST_F(MainWindowMenusTest, InAnotherWindowSpaceAndReturnPressTheFocusedButton) {
  // For one key press, pressed is what the dialog's Command gets and posted is what reaches the
  // main window.
  struct Case {
    int button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> pressed, posted;
  };
  const Case cases[] = {
      {ButtonsDialog::kPicture, Qt::Key_Space, Qt::NoModifier, {ButtonsDialog::kPicture}, {}},
      {ButtonsDialog::kPicture, Qt::Key_Return, Qt::NoModifier, {ButtonsDialog::kPicture}, {}},
      {ButtonsDialog::kPicture, Qt::Key_Enter, Qt::KeypadModifier, {ButtonsDialog::kPicture}, {}},
      {ButtonsDialog::kPush, Qt::Key_Space, Qt::NoModifier, {ButtonsDialog::kPush}, {}},
      {ButtonsDialog::kPicture, Qt::Key_Z, Qt::ControlModifier, {}, {1100}},
  };
  Run([&](RecordingMainWindow& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.button) + " " + QKeySequence(c.key | c.modifiers).toString().toStdString());
      // The main window's list grows over all the cases, so only what comes after this position
      // belongs to the present one.
      const size_t before = Commands().size();
      ButtonsDialog dialog;
      LDialog::OpenGenData data;
      data.width = 200;
      data.height = 100;
      data.caption = "Front";
      std::vector<int> pressed;
      Later([&] {
        dialog.SetFocus(c.button);
        qmtest::PressKey(dialog, c.key, c.modifiers);
        // Goes on at the first result from either window. The pending events after it bring out a
        // second, unwanted one, such as Space both pressing the button and running a menu command.
        ui::test::RunMainLoopUntil([&] { return !dialog.pressed.empty() || Commands().size() > before; }, 3000);
        ui::test::RunPendingEvents();
        // Copied before the cancel is posted, because the dialog notes that command in the same
        // list.
        pressed = dialog.pressed;
        dialog.PostCommand(kLCommandCancel);
      });
      qmtest::ModalWatchdog watchdog(dialog, 15000);
      dialog.Open(w, data);
      EXPECT_EQ(pressed, c.pressed);
      const std::vector<int> all = Commands();
      EXPECT_EQ(std::vector<int>(all.begin() + before, all.end()), c.posted);
    }
  });
}

}  // namespace
