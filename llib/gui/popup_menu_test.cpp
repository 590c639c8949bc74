/*
 * Drives real pop-up menus and the choice dialog from inside the calls that show them. A test
 * first queues its user steps with WhenMenuShows or Later, then makes the call that returns only
 * once the menu or dialog has closed; the queued lambda runs while that call is still on the
 * stack, and the checks after it see the final state. The fixture also checks after each test that
 * the static menu state of LWindow is back at rest. Tests of index shifting, submenu ownership and
 * the nested disabling of the menu bar open no menu.
 */
#include "llib/gui/popup_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>

#include "llib/gui/application.h"
#include "llib/gui/dialog_menu.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/test_control_window.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
namespace ui = platform::ui;

constexpr int kTrim = 3001;
constexpr int kSplit = 3002;
constexpr int kDelete = 3003;

// Null both when no popup is up and when the active popup is not a QMenu, so callers need a single
// test.
QMenu* ShownMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Matches by prefix, because the text can carry a tab and a shortcut: "Split" finds "Split &&
// Join\tCtrl+T". The first match wins, and null means none.
QAction* ActionNamed(QMenu* menu, const QString& start) {
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(start))
      return action;
  }
  return nullptr;
}

// While the next menu is up: waits for it, then lets the user act on it.
void WhenMenuShows(std::function<void(QMenu*)> act) {
  // The step must be queued before the display call, which does not return while the menu is up.
  // act is moved in because this function has returned by the time the lambda runs; whatever act
  // captures by reference has to live until the display call returns.
  Later([act = std::move(act)] {
    ASSERT_TRUE(ui::test::RunMainLoopUntil([] { return ShownMenu() != nullptr; }, 10000));
    act(ShownMenu());
  });
}

void ChooseItem(QMenu* menu, const QString& text) {
  QAction* action = ActionNamed(menu, text);
  // ASSERT leaves only this helper, which keeps a null action away from the geometry lookup below.
  ASSERT_NE(action, nullptr) << text.toStdString();
  // A real click at the centre of the row, not a trigger of the action, so that a disabled item
  // refuses it as it would for a user.
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
}

class PopupMenuTest : public qmtest::ControlTest {
protected:
  // Four rows result: Trim, Split, a separator and the disabled Delete. Tests that count rows or
  // expect a refusal rely on this layout.
  void SetUp() override {
    ControlTest::SetUp();
    menu_.AppendMenuItem(kTrim, "Trim");
    menu_.AppendMenuItemWithShortcutText(kSplit, "Split & Join", "Ctrl+T");
    menu_.AppendSeparator();
    menu_.AppendMenuItem(kDelete, "Delete", false);
  }
  // These members are static, so a value left over from one menu would be carried into the next
  // test.
  void TearDown() override {
    EXPECT_EQ(LWindow::uMenuRefCount, 0u);
    EXPECT_FALSE(LWindow::bIsUsingPopupMenu);
    EXPECT_EQ(LWindow::currentPopupMenu, nullptr);
    EXPECT_EQ(LWindow::idPopupMenuItemSelected, 0);
    ControlTest::TearDown();
  }
  LPopupMenu menu_;
};

TEST_F(PopupMenuTest, TheChosenItemArrivesAsACommandOnceTheMenuHasClosed) {
  // What goes up unhandled reaches the application (where the main window takes it): the
  // choice must not, or a menu of any window would run its item in the main window too.
  std::vector<uint32_t> reachedApplication;
  // The handler only observes: it answers kNotHandled, so the routing of the command stays as it
  // would be without it.
  const ui::EventHandlerRef above = ui::ApplicationEventTarget().InstallHandler(
      {{ui::kEventClassCommand, ui::kEventCommandProcess}}, [&](ui::Event& event) {
        ui::CommandRecord record;
        if (event.GetCommand(&record)) reachedApplication.push_back(record.commandID);
        return ui::EventStatus::kNotHandled;
      });
  int enablesBefore = window_.enables;
  bool usingWhileOpen = false;
  ui::Menu* currentWhileOpen = nullptr;
  unsigned openMenus = 0;
  std::vector<int> commandsWhileOpen;
  ui::Point shownAt{}, expectedAt{};
  WhenMenuShows([&](QMenu* menu) {
    usingWhileOpen = LWindow::bIsUsingPopupMenu;
    currentWhileOpen = LWindow::currentPopupMenu;
    openMenus = LWindow::uMenuRefCount;
    shownAt = {menu->pos().x(), menu->pos().y()};
    ChooseItem(menu, "Trim");
    // Copied straight after the click, still inside the menu's loop. Reading window_.commands
    // after the display call could not tell a recorded choice from one that ran too early.
    commandsWhileOpen = window_.commands;
  });
  ui::Rect content = window_.GetWindowRef()->GetContentBounds();
  // The point is local to the window's content, the menu position is global. With the content at
  // (100, 200), the point (40, 30) is expected at (140, 235), which includes 5 pixels added below
  // the point.
  expectedAt = {content.x + 40, content.y + 30 + 5};
  window_.DisplayPopupMenuAtPointLeftAlign(menu_, LPoint{40, 30});
  EXPECT_TRUE(usingWhileOpen);
  EXPECT_EQ(currentWhileOpen, menu_.GetMenuRef());
  EXPECT_EQ(openMenus, 1u);
  EXPECT_TRUE(commandsWhileOpen.empty());  // recorded, not run, while the menu is up
  // The handler captures locals of this test by reference, so it must be gone before they are.
  ui::EventTarget::RemoveHandler(above);
  EXPECT_EQ(window_.commands, std::vector<int>{kTrim});
  EXPECT_TRUE(reachedApplication.empty());
  EXPECT_GT(window_.enables, enablesBefore);  // the full command handling ran
  EXPECT_EQ(shownAt.x, expectedAt.x);
  EXPECT_EQ(shownAt.y, expectedAt.y);
}

TEST_F(PopupMenuTest, AMenuRightAlignedEndsAtThePoint) {
  // The right edge is computed from this width. With the content at x = 100 and a width of 120,
  // the menu spans 280 to 400, and 400 is the content origin plus 300.
  int width = menu_.GetMenuRef()->GetWidth();
  ASSERT_GT(width, 0);
  int shownRight = 0;
  WhenMenuShows([&](QMenu* menu) {
    shownRight = menu->pos().x() + width;
    // Closes the menu without a choice; the display call below returns only after that.
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  window_.DisplayPopupMenuAtPointRightAlign(menu_, LPoint{300, 30});
  EXPECT_EQ(shownRight, window_.GetWindowRef()->GetContentBounds().x + 300);
}

TEST_F(PopupMenuTest, AMenuClosedWithoutAChoiceOrOnADisabledItemSendsNothing) {
  WhenMenuShows([](QMenu* menu) {
    ChooseItem(menu, "Delete");  // disabled: the menu stays up
    EXPECT_EQ(ShownMenu(), menu);
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  window_.DisplayPopupMenu(menu_);
  EXPECT_TRUE(window_.commands.empty());
}

TEST_F(PopupMenuTest, ASecondMenuClosesTheFirstWithoutACommand) {
  LPopupMenu second;
  second.AppendMenuItem(kDelete, "Remove");
  WhenMenuShows([&](QMenu* first) {
    // Queued before the nested display call blocks. The check against first makes sure that the
    // wait did not pick up the menu that was already showing.
    WhenMenuShows([&, first](QMenu* menu) {
      EXPECT_NE(menu, first);
      EXPECT_FALSE(first->isVisible());
      EXPECT_EQ(LWindow::currentPopupMenu, second.GetMenuRef());
      ChooseItem(menu, "Remove");
    });
    window_.DisplayPopupMenu(second);
  });
  window_.DisplayPopupMenu(menu_);
  // kDelete is disabled in menu_ and enabled only in second, so this single command can have come
  // only from the second menu.
  EXPECT_EQ(window_.commands, std::vector<int>{kDelete});
}

TEST_F(PopupMenuTest, AChoiceInASubMenuArrivesAsTheWindowsCommand) {
  constexpr int kMoveToBin = 12001;
  auto bins = std::make_unique<LPopupMenu>();
  bins->AppendMenuItem(12000, "Move to this Bin", false);
  bins->AppendSeparator();
  bins->AppendMenuItem(kMoveToBin, "Holiday");
  // Noted before the move below, after which bins is empty.
  ui::Menu* binsMenu = bins->GetMenuRef();
  int item = menu_.AppendSubMenu(std::move(bins), "Images");
  EXPECT_EQ(menu_.GetMenuRef()->GetItemSubmenu(item), binsMenu);
  // Trim, Split, the separator, Delete and Images: separators count as items.
  EXPECT_EQ(menu_.GetNumberOfItems(), 5);
  WhenMenuShows([](QMenu* menu) {
    QAction* images = ActionNamed(menu, "Images");
    ASSERT_NE(images, nullptr);
    ASSERT_NE(images->menu(), nullptr);
    menu->setActiveAction(images);
    // Opens the submenu directly at the top right corner of its row, so the test needs no pointer
    // movement.
    images->menu()->popup(menu->mapToGlobal(menu->actionGeometry(images).topRight()));
    // The active popup is now the submenu; clicking before it is up would miss its rows.
    ASSERT_TRUE(
        ui::test::RunMainLoopUntil([images] { return ShownMenu() == images->menu(); }, 10000));
    EXPECT_FALSE(ActionNamed(images->menu(), "Move to this Bin")->isEnabled());
    ChooseItem(images->menu(), "Holiday");
  });
  window_.DisplayPopupMenu(menu_);
  EXPECT_EQ(window_.commands, std::vector<int>{kMoveToBin});
}

TEST(PopupMenuSubMenu, GoesWithTheMenuThatKeepsIt) {
  ui::Menu* kept = nullptr;
  {
    LPopupMenu menu;
    auto submenu = std::make_unique<LPopupMenu>();
    kept = submenu->GetMenuRef();
    menu.AppendSubMenu(std::move(submenu), "Bins");
    EXPECT_TRUE(ui::Menu::IsValid(kept));
  }
  // kept now points to a menu that is gone. Only its address is handed to IsValid; nothing here
  // dereferences it.
  EXPECT_FALSE(ui::Menu::IsValid(kept));
}

TEST_F(PopupMenuTest, AnItemShowsThePictureItWasGiven) {
  menu_.SetMenuItemImage(kTrim, 447);
  menu_.SetMenuItemImage(kSplit, 999999);  // no such picture: none
  // An ASSERT in the lambda leaves just the lambda, so this flag proves that its checks were
  // reached and passed through to the end.
  bool checked = false;
  WhenMenuShows([&](QMenu* menu) {
    QAction* trim = ActionNamed(menu, "Trim");
    ASSERT_NE(trim, nullptr);
    EXPECT_FALSE(trim->icon().isNull());
    // value(0) gives an invalid QSize when the icon has no sizes, so an empty list fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(trim->icon().availableSizes().value(0), QSize(16, 16));
    EXPECT_TRUE(ActionNamed(menu, "Split && Join\tCtrl+T")->icon().isNull());
    checked = true;
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  window_.DisplayPopupMenu(menu_);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(window_.commands.empty());
}

TEST_F(PopupMenuTest, ShortcutsAreOnlyShownAndQtNeverFiresThem) {
  bool checked = false;
  WhenMenuShows([&](QMenu* menu) {
    for (QAction* action : menu->actions())
      EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    QAction* split = ActionNamed(menu, "Split");
    ASSERT_NE(split, nullptr);
    // The '&' is a character of the text, not a mnemonic; the shortcut is text after a tab.
    EXPECT_EQ(split->text(), "Split && Join\tCtrl+T");
    EXPECT_TRUE(QKeySequence::mnemonic(split->text()).isEmpty());
    // Neither the shortcut nor the letter after '&' chooses the item.
    QTest::keyClick(menu, Qt::Key_T, Qt::ControlModifier);
    // Lets a delayed reaction to the key happen before the menu is tested as still open.
    ui::test::RunPendingEvents();
    EXPECT_EQ(ShownMenu(), menu);
    checked = true;
    // Qt closes the menu on this one, without a choice.
    QTest::keyClick(menu, Qt::Key_J, Qt::AltModifier);
    ui::test::RunPendingEvents();
    // Escape is sent only if the menu is still up, so the display call returns in either case.
    if (ShownMenu() == menu)
      QTest::keyClick(menu, Qt::Key_Escape);
  });
  window_.DisplayPopupMenu(menu_);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(window_.commands.empty());

  // With no menu up, the key is the window's: it reaches its key handling as a raw key (for
  // the key map), and no menu command runs.
  std::vector<std::pair<intptr_t, intptr_t>> keys;  // key code, modifiers
  platform::ui::EventHandlerRef handler = window_.GetWindowRef()->InstallHandler(
      {{ui::kEventClassKeyboard, ui::kEventRawKeyDown}}, [&](ui::Event& event) {
        intptr_t code = 0, modifiers = 0;
        event.GetParameter(ui::kEventParamKeyCode, ui::kTypeUInt32, &code);
        event.GetParameter(ui::kEventParamKeyModifiers, ui::kTypeUInt32, &modifiers);
        keys.emplace_back(code, modifiers);
        return ui::EventStatus::kNotHandled;
      });
  Key(Qt::Key_T, Qt::ControlModifier);
  constexpr intptr_t kKeyT = 0x11;
  // Qt's Control modifier is expected as kCmdKey. Counting the exact pair tolerates other raw key
  // events, but not a second delivery of this one.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), std::pair<intptr_t, intptr_t>{kKeyT, ui::kCmdKey}), 1);
  EXPECT_TRUE(window_.commands.empty());
  // keys is captured by reference, so the handler must not outlive it.
  ui::EventTarget::RemoveHandler(handler);
}

TEST_F(PopupMenuTest, ShiftMenuIndexCountsSeparatorsOfAPopUpButton) {
  ControlRef list = window_.AddPullDownList(60, 10, 10, 150, 22);
  ASSERT_NE(list, nullptr);
  list->AppendMenuItem("A");
  list->AppendMenuSeparator();
  list->AppendMenuItem("B");
  struct Case {
    int index;
    bool toMenu;
    int expected;
  };
  // The rows are A at 0, the separator at 1 and B at 2. B is choice 1 when separators are skipped,
  // so 1 becomes 2 towards the menu and 2 becomes 1 on the way back; A stays 0 both ways.
  for (const Case& c : {Case{0, true, 0}, Case{1, true, 2}, Case{2, false, 1}, Case{0, false, 0}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(LWindow::ShiftMenuIndex(list, c.index, c.toMenu), c.expected);
  }
  ControlRef button = window_.AddButton(61, "Plain");
  // A control without a menu gives the index back unchanged.
  EXPECT_EQ(LWindow::ShiftMenuIndex(button, 5, true), 5);
}

TEST(MainMenu, TheMenuBarIsDisabledByTheFirstAndEnabledByTheLastOfNestedCallers) {
  // This test has no fixture, so it sets up the application itself before touching the menu bar.
  ui::test::EnsureGuiApplication();
  ui::Menu& bar = ui::MenuBar();
  ui::Menu* file = ui::Menu::Create();
  int item = bar.AppendItem("File", 0);
  bar.SetItemSubmenu(item, file);
  // The calls are counted: two disables need two enables, so the first EnableMenus below leaves
  // the bar disabled.
  LMainMenu::DisableMenus();
  LMainMenu::DisableMenus();
  EXPECT_FALSE(file->IsEnabled());
  LMainMenu::EnableMenus();
  EXPECT_FALSE(file->IsEnabled());
  EXPECT_TRUE(LMainMenu::AreMenusDisabled());
  LMainMenu::EnableMenus();
  EXPECT_TRUE(file->IsEnabled());
  LMainMenu::EnableMenus();  // one too many changes nothing
  EXPECT_EQ(LMainMenu::uRefCount, 0u);
  // One disable must work again after the surplus enable, which shows that the surplus was not
  // carried over in the count.
  LMainMenu::DisableMenus();
  EXPECT_FALSE(file->IsEnabled());
  LMainMenu::EnableMenus();
  // The item goes first, so that the bar does not refer to a disposed submenu.
  bar.DeleteItem(item);
  file->Dispose();
  // Compared with the previous ID, not with a fixed number, because other callers may already have
  // drawn some.
  int first = LMainMenu::GenerateMenuID();
  EXPECT_EQ(LMainMenu::GenerateMenuID(), first + 1);
}

// ---- The choice dialog ----

class DialogMenuTest : public qmtest::ModalWindowTest {
protected:
  // Two real choices followed by an empty entry; the tests pass the array without a separate
  // count.
  const LDialogMenuItem items_[3] = {{11, "Export", "Save the movie as a file"}, {12, "Share", "Send it online"}, {}};
};

TEST_F(DialogMenuTest, ShortChoicesMakeADialog464PixelsWideAndAClickAnswersTheChoice) {
  LDialogMenu dialog(nullptr, "Finish", "What next?", "", items_, 12, false);
  qmtest::ModalWatchdog watchdog(dialog);
  int width = 0, height = 0;
  Later([&] {
    dialog.GetClientSize(width, height);
    // Controls are numbered by position, so + 1 is the second choice; Run answers that item's own
    // ID, 12, not its position.
    ClickControl(dialog, LDialogMenu::kFirstChoiceId + 1);
  });
  EXPECT_EQ(dialog.Run(), 12);
  EXPECT_EQ(width, 464);
}

TEST_F(DialogMenuTest, CancelAnswersMinusOneAndTheShowAgainBoxIsReadBack) {
  LDialogMenu dialog(nullptr, "Finish", "What next?", "Choose one.", items_, 11, true);
  dialog.SetShowAgainBox(true, true);
  qmtest::ModalWatchdog watchdog(dialog);
  bool secondShown = false;
  Later([&] {
    secondShown = dialog.IsControlVisible(LDialogMenu::kSecondMessageId);
    // One click turns the box off. The state is read after Run has returned, so it must survive
    // the closing, even by Cancel.
    ClickControl(dialog, LDialogMenu::kShowAgainId);
    ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_EQ(dialog.Run(), -1);
  EXPECT_TRUE(secondShown);
  EXPECT_FALSE(dialog.GetShowAgain());
}

TEST_F(DialogMenuTest, WithoutCancelEscapeDoesNotCloseIt) {
  LDialogMenu dialog(nullptr, "Finish", "What next?", nullptr, items_, 11, false);
  dialog.SetCancelAllowed(false);
  qmtest::ModalWatchdog watchdog(dialog);
  bool open = false;
  Later([&] {
    // The refused command must leave the dialog open; the click on the first choice is what then
    // lets Run return.
    dialog.SendCommand(kLCommandCancel);
    open = dialog.IsWindowVisible();
    ClickControl(dialog, LDialogMenu::kFirstChoiceId);
  });
  EXPECT_EQ(dialog.Run(), 11);
  EXPECT_TRUE(open);
}

}  // namespace
