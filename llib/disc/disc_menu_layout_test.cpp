/*
 * Tests the menu layout with the shipped templates, with hand-placed buttons and with bad input.
 * The large test builds each template at three frames and six chapter counts and walks the pages;
 * another compares pixels of built pages to see where title, stills and backgrounds land, and also
 * covers the preview. The fixture sets up the application object before each test, since
 * LDiscMenuBuild refuses to work without a text engine.
 */
#include "llib/disc/disc_menu_layout.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "llib/disc/disc_menu_preview.h"
#include "llib/disc/disc_menu_template.h"
#include "llib/graphics/image_file_jobs.h"
#include "llib/graphics/pixel_format.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

// Each load error becomes a test failure but does not stop the test, so the callers that index the
// list check first that it is not empty.
std::vector<LDiscMenuTemplate> Shipped() {
  std::vector<std::string> errors;
  std::vector<LDiscMenuTemplate> all = LDiscMenuLoadTemplates(LDiscMenuTemplatesFolder().c_str(), errors);
  for (const std::string& e : errors) ADD_FAILURE() << e;
  return all;
}

// Starts ten seconds apart in milliseconds, the first at 0: a count of 3 gives 0, 10000, 20000.
std::vector<int64_t> Chapters(int count) {
  std::vector<int64_t> out;
  for (int i = 0; i < count; ++i) out.push_back(int64_t(i) * 10000);
  return out;
}

// B, G, R of a pixel.
std::vector<int> At(const LImageBuffer& image, int x, int y) {
  // Four bytes to a pixel; alpha is left out, so comparisons built on this see colour only.
  const uint8_t* p = image.GetPictureRow(y) + 4 * x;
  return {p[0], p[1], p[2]};
}

// The right and lower bounds are not included, so a picture's width and height can be passed as
// they are. An empty region counts as the same.
bool SameRegion(const LImageBuffer& a, const LImageBuffer& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (At(a, x, y) != At(b, x, y)) return false;
  return true;
}

// The colour comes in the order of the bytes, blue first: red is 0, 0, 255.
LImageBuffer Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.GetPictureRow(y) + 4 * x;
      p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
    }
  return image;
}

class DiscMenuLayout : public ::testing::Test {
protected:
  void SetUp() override { platform::ui::test::EnsureGuiApplication(); }
};

TEST_F(DiscMenuLayout, TheShippedTemplatesLoadAndTheirBackgroundsArePicturesOthersRead) {
  const std::vector<LDiscMenuTemplate> all = Shipped();
  ASSERT_GE(all.size(), 4u);
  // Equal names fall together in a set, so a smaller set than list at the end shows a name used
  // twice.
  std::set<std::string> names;
  for (const LDiscMenuTemplate& t : all) {
    names.insert(t.name);
    EXPECT_FALSE(t.background.empty()) << t.name;
    // An outside program reads the file, so the check does not lean on the program's own picture
    // reader.
    const qmtest::ToolResult info = qmtest::RunTool({"identify", "-format", "%m %w %h", t.background});
    EXPECT_EQ(info.exitCode, 0) << t.background;
    EXPECT_EQ(info.out.substr(0, 4), "PNG ") << t.background;
    EXPECT_EQ(t.chapters.size(), 6u) << t.name;
    for (const LDiscMenuTemplateBox& box : t.chapters) EXPECT_LE(box.x + box.width, 1000);
  }
  EXPECT_EQ(names.size(), all.size()) << "every template has a name of its own";
}

// Every page of every template at every disc frame: the pages a number of chapters makes,
// buttons inside the picture and apart, what each does, and arrows that reach them all.
TEST_F(DiscMenuLayout, PagesButtonsAndArrowsForEveryTemplateFrameAndChapterCount) {
  struct Frame {
    int width, height;
    bool wide;
  };
  // These cover both display shapes, and stored frames that are squeezed (720 for 1024 shown) as
  // well as one that is not (1920 for 1920).
  const Frame frames[] = {{720, 480, false}, {720, 576, true}, {1920, 1080, true}};
  struct Case {
    int chapters, pages;
  };
  // The page counts include the main menu. The cases lie at the edges: 1 chapter is too few for
  // scenes, 6 fill one scene page, 7 need a second and 13 a third.
  const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {6, 2}, {7, 3}, {13, 4}};
  // The loop keeps the returned list alive to its end, so the pointer design.look holds to an
  // element stays valid.
  for (const LDiscMenuTemplate& look : Shipped()) {
    for (const Frame& frame : frames) {
      for (const Case& c : cases) {
        SCOPED_TRACE(look.name + " " + std::to_string(frame.width) + "x" + std::to_string(frame.height) + " " +
                     std::to_string(c.chapters) + " chapters");
        LDiscMenuDesign design;
        design.look = &look;
        design.width = frame.width, design.height = frame.height, design.wide = frame.wide;
        design.title = "Summer Holiday";
        design.chapters = Chapters(c.chapters);
        LCountedPtr<LDiscMenu> menu(new LDiscMenu());
        std::string error;
        ASSERT_TRUE(LDiscMenuBuild(design, *menu, error)) << error;
        ASSERT_EQ(int(menu->pages.size()), c.pages);
        EXPECT_EQ(menu->wide, frame.wide);
        // Gathered over all pages of the menu, to be compared as one sequence further down.
        std::vector<int> chapterSeen;
        for (size_t p = 0; p < menu->pages.size(); ++p) {
          const LDiscMenuPage& page = menu->pages[p];
          ASSERT_TRUE(page.picture.IsValid());
          EXPECT_EQ(page.picture.GetWidth(), frame.width);
          EXPECT_EQ(page.picture.GetHeight(), frame.height);
          ASSERT_FALSE(page.buttons.empty());
          const int n = int(page.buttons.size());
          for (int i = 0; i < n; ++i) {
            const LDiscMenuButton& b = page.buttons[size_t(i)];
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            // ButtonAt never gives less than 1, so a limit of 8 also catches boxes that were
            // squeezed to nothing at the picture's edge.
            EXPECT_GT(b.width, 8);
            EXPECT_GT(b.height, 8);
            EXPECT_LE(b.x + b.width, frame.width);
            EXPECT_LE(b.y + b.height, frame.height);
            for (int j = i + 1; j < n; ++j) {
              const LDiscMenuButton& o = page.buttons[size_t(j)];
              // Two buttons are apart when one ends where the other begins or earlier, in x or in
              // y. Shared edges are allowed: 100 to 250 and 250 to 400 do not overlap.
              EXPECT_TRUE(b.x + b.width <= o.x || o.x + o.width <= b.x || b.y + b.height <= o.y ||
                          o.y + o.height <= b.y)
                  << "buttons " << i << " and " << j << " of page " << p << " overlap";
            }
            // A neighbour is -1 or the index of another button on the same page.
            for (int way : {b.up, b.down, b.left, b.right}) {
              EXPECT_GE(way, -1);
              EXPECT_LT(way, n);
              EXPECT_NE(way, i);
            }
            if (b.action == LDiscMenuAction::kShowPage) {
              EXPECT_GE(b.target, 0);
              EXPECT_LT(b.target, c.pages);
              // A button that shows its own page would seem dead to the viewer.
              EXPECT_NE(b.target, int(p));
            }
            if (b.action == LDiscMenuAction::kPlayChapter) {
              // Chapters can be chosen on scene pages alone, never on page 0.
              EXPECT_NE(p, 0u);
              chapterSeen.push_back(b.target);
            }
          }
          // From the first button the arrows reach every button of the page.
          std::set<int> reached = {0};
          // Buttons reached but not yet followed. A button enters only when the set takes it as
          // new, so the walk ends even though arrows lead in circles.
          std::vector<int> open = {0};
          while (!open.empty()) {
            const LDiscMenuButton& b = page.buttons[size_t(open.back())];
            open.pop_back();
            for (int way : {b.up, b.down, b.left, b.right})
              if (way >= 0 && reached.insert(way).second) open.push_back(way);
          }
          // A smaller set means a button the remote cannot get to from the first one.
          EXPECT_EQ(int(reached.size()), n) << "page " << p;
        }
        // The main page: "Play Movie" first, "Scenes" only with something to choose.
        const std::vector<LDiscMenuButton>& main = menu->pages[0].buttons;
        EXPECT_EQ(main[0].action, LDiscMenuAction::kPlayMovie);
        // The same limit as in LDiscMenuScenePageCount: one chapter leaves nothing to choose.
        const bool scenes = c.chapters >= 2;
        ASSERT_EQ(main.size(), scenes ? 2u : 1u);
        if (scenes) {
          EXPECT_EQ(main[1].action, LDiscMenuAction::kShowPage);
          EXPECT_EQ(main[1].target, 1);
        }
        // Every chapter once, in order, at most six to a page.
        std::vector<int> expected;
        // With a single chapter the list stays empty, since no scene page offers it.
        for (int i = 0; scenes && i < c.chapters; ++i) expected.push_back(i);
        EXPECT_EQ(chapterSeen, expected);
        for (size_t p = 1; p < menu->pages.size(); ++p) {
          // back and next stay -1 when no such button is found, which is what the first and the
          // last scene page must show.
          int chapterButtons = 0, back = -1, next = -1, home = 0;
          for (const LDiscMenuButton& b : menu->pages[p].buttons) {
            if (b.action == LDiscMenuAction::kPlayChapter) ++chapterButtons;
            if (b.action == LDiscMenuAction::kShowPage && b.target == 0) ++home;
            // On page 1 the page before is 0, so without p > 1 the "Main Menu" button would pass
            // for "Back".
            if (b.action == LDiscMenuAction::kShowPage && b.target == int(p) - 1 && p > 1) back = b.target;
            if (b.action == LDiscMenuAction::kShowPage && b.target == int(p) + 1) next = b.target;
          }
          EXPECT_LE(chapterButtons, 6);
          EXPECT_EQ(home, 1) << "one way back to the main menu on page " << p;
          EXPECT_EQ(back, p > 1 ? int(p) - 1 : -1);
          EXPECT_EQ(next, p + 1 < menu->pages.size() ? int(p) + 1 : -1);
        }
      }
    }
  }
}

TEST_F(DiscMenuLayout, TheTitleIsDrawnInItsPlaceAndStillsAndBackgroundsWhereTheyBelong) {
  const std::vector<LDiscMenuTemplate> all = Shipped();
  ASSERT_FALSE(all.empty());
  const LDiscMenuTemplate& look = all[0];
  LDiscMenuDesign design;
  design.look = &look;
  design.width = 720, design.height = 576;
  design.chapters = Chapters(3);
  std::vector<int64_t> asked;
  // Notes each position it is asked for and always delivers a frame, so no chapter falls back to
  // the plain colour.
  design.stills = [&asked](int64_t position, LImageBuffer& still) {
    asked.push_back(position);
    still = Solid(720, 576, 0, 0, 255);  // red
    return true;
  };
  LDiscMenu untitled, titled;
  std::string error;
  ASSERT_TRUE(LDiscMenuBuild(design, untitled, error)) << error;
  // Compared before the second build, which asks for the same three stills again and would double
  // the list.
  EXPECT_EQ(asked, design.chapters) << "each chapter's still is read at its start";
  design.title = "Summer Holiday";
  ASSERT_TRUE(LDiscMenuBuild(design, titled, error)) << error;
  const int W = 720, H = 576;
  // The title's box in stored pixels, y down, by the same thousandths that ButtonAt uses.
  const int tx0 = look.title.x * W / 1000, ty0 = look.title.y * H / 1000;
  const int tx1 = (look.title.x + look.title.width) * W / 1000, ty1 = (look.title.y + look.title.height) * H / 1000;
  EXPECT_FALSE(SameRegion(untitled.pages[0].picture, titled.pages[0].picture, tx0, ty0, tx1, ty1));
  // Takes the whole width below the title's box, so letters hanging out of it at the bottom would
  // be noticed.
  EXPECT_TRUE(SameRegion(untitled.pages[0].picture, titled.pages[0].picture, 0, ty1, W, H))
      << "nothing but the title's place changes";

  // Kept for a person to look at; another reader sees pictures of the frame's size.
  for (int p = 0; p < 2; ++p) {
    const std::string path = qmtest::ArtifactsFolder() + (p == 0 ? "/disc_menu_page_main.png" : "/disc_menu_page_scenes.png");
    // The save runs as a job through Process, which needs an interface to report to; this one
    // stands in for a window.
    LProcessInterfaceVoid quiet;
    LProcessImageSaveFile save(titled.pages[size_t(p)].picture, path.c_str(), LImageEncodeSettings(), 0, nullptr);
    ASSERT_EQ(Process(quiet, save), kLProcessCompleted) << path;
    EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", path}).out, "720 576") << path;
  }

  // A chapter button holds the red still above its caption.
  const LDiscMenuButton& chapter = titled.pages[1].buttons[0];
  ASSERT_EQ(chapter.action, LDiscMenuAction::kPlayChapter);
  // The caption takes at most the lower half of a chapter's box, so a point a third of the way
  // down lies in the still.
  const std::vector<int> middle = At(titled.pages[1].picture, chapter.x + chapter.width / 2, chapter.y + chapter.height / 3);
  // Index 2 is red and 1 is green. The limits leave room for small changes from scaling.
  EXPECT_GT(middle[2], 200);
  EXPECT_LT(middle[1], 60);

  // A background of the caller's covers the template's.
  const LImageBuffer green = Solid(320, 240, 0, 255, 0);
  design.background = &green;
  LDiscMenu own;
  ASSERT_TRUE(LDiscMenuBuild(design, own, error)) << error;
  // Points close to opposite corners, here and on the scene page below, show that the picture
  // reaches the edges.
  EXPECT_EQ(At(own.pages[0].picture, 2, H - 3), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(At(own.pages[1].picture, W - 3, 2), (std::vector<int>{0, 255, 0}));

  // The preview shows the page at its display shape with the first button lit.
  const LImageBuffer preview = LDiscMenuPreview(titled, 0, 0, 400);
  ASSERT_TRUE(preview.IsValid());
  EXPECT_EQ(preview.GetWidth(), 400);
  EXPECT_EQ(preview.GetHeight(), 300);
  // A selection of -1 draws no highlight, which gives the page to compare with.
  const LImageBuffer plain = LDiscMenuPreview(titled, 0, -1, 400);
  const LDiscMenuButton& play = titled.pages[0].buttons[0];
  // From stored pixels to the preview's 400x300. Two rows below the button's top edge lies under
  // the highlight.
  const int px = (play.x + play.width / 2) * 400 / W, py = (play.y + 2) * 300 / H;
  EXPECT_NE(At(preview, px, py), At(plain, px, py)) << "the highlight is on \"Play Movie\"";
  // Only the flag changes, not the pictures: the preview's height follows it, 400 * 9 / 16 = 225.
  titled.wide = true;
  EXPECT_EQ(LDiscMenuPreview(titled, 0, 0, 400).GetHeight(), 225);
  EXPECT_FALSE(LDiscMenuPreview(titled, 5, 0, 400).IsValid());
}

TEST_F(DiscMenuLayout, ArrowsGoToTheNearestButtonThatWay) {
  // Three columns over two rows, and a row of three below: as a scene page lies.
  std::vector<LDiscMenuButton> buttons;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      LDiscMenuButton b;
      // The lowest row is flatter, as navigation buttons are, so the rows' centres lie at 160, 310
      // and 425.
      b.x = 100 + 200 * column, b.y = 100 + 150 * row, b.width = 150, b.height = row < 2 ? 120 : 50;
      buttons.push_back(b);
    }
  // The later buttons move up: 6 is now the middle and 7 the right one of the lowest row.
  buttons.erase(buttons.begin() + 6);  // no "Back" on the first page
  LDiscMenuSetNeighbours(buttons);
  struct Way {
    int button, up, down, left, right;
  };
  // Arrows need not lead back. Down from 3 nothing lies straight below, so 6 wins with 115 + 2.5 *
  // 200 = 615 against 1115 for 7; up from 6 goes to 4, straight above with 115.
  const Way ways[] = {{0, -1, 3, -1, 1}, {1, -1, 4, 0, 2}, {2, -1, 5, 1, -1},
                      {3, 0, 6, -1, 4},  {4, 1, 6, 3, 5},  {5, 2, 7, 4, -1},
                      {6, 4, -1, 3, 7},  {7, 5, -1, 6, -1}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.button);
    const LDiscMenuButton& b = buttons[size_t(w.button)];
    EXPECT_EQ(b.up, w.up);
    EXPECT_EQ(b.down, w.down);
    EXPECT_EQ(b.left, w.left);
    EXPECT_EQ(b.right, w.right);
  }
}

TEST_F(DiscMenuLayout, BadTemplatesAndDesignsAreRefusedWithTheirReason) {
  qmtest::TempDir dir;
  // The folder "missing" is listed below but not made, so its template file cannot be found.
  for (const char* name : {"broken", "nopicture"}) ASSERT_EQ(mkdir(dir.file(name).c_str(), 0755), 0);
  // Its only button leads to the scenes, so the template has no way to play the movie.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("broken/template.xml"),
                                "<menutemplate name=\"Broken\"><main><button action=\"scenes\" x=\"1\" y=\"1\" "
                                "width=\"100\" height=\"100\"/></main></menutemplate>"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("nopicture/template.xml"),
                                "<menutemplate><background file=\"gone.png\"/></menutemplate>"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("templates.xml"),
                                "<templates><template folder=\"broken\"/><template folder=\"../etc\"/>"
                                "<template folder=\"nopicture\"/><template folder=\"missing\"/></templates>"));
  std::vector<std::string> errors;
  EXPECT_TRUE(LDiscMenuLoadTemplates(dir.path().c_str(), errors).empty());
  // One error for each folder listed, in the order of the list; the checks below depend on that
  // order.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("\"Play Movie\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("folder of its own"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("background picture is missing"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("missing/template.xml"), std::string::npos) << errors[3];
  errors.clear();
  // A folder that does not exist gives a single error for the list itself.
  EXPECT_TRUE(LDiscMenuLoadTemplates(dir.file("nothing").c_str(), errors).empty());
  EXPECT_EQ(errors.size(), 1u);

  LDiscMenu menu;
  std::string error;
  LDiscMenuDesign design;
  // A fresh design has no template, and that is checked before the frame size.
  EXPECT_FALSE(LDiscMenuBuild(design, menu, error));
  EXPECT_EQ(error, "No menu template was chosen.");
  const std::vector<LDiscMenuTemplate> all = Shipped();
  ASSERT_FALSE(all.empty());
  design.look = &all[0];
  design.width = 0;
  EXPECT_FALSE(LDiscMenuBuild(design, menu, error));
  EXPECT_TRUE(menu.pages.empty());

  struct Colour {
    const char* text;
    bool ok;
    uint32_t value;
  };
  // Six digits get full alpha, eight begin with it. Refused are a missing "#", a wrong number of
  // digits and a letter beyond f.
  const Colour colours[] = {{"#102030", true, 0xFF102030}, {"#80102030", true, 0x80102030}, {"#abcdef", true, 0xFFABCDEF},
                            {"102030", false, 0},          {"#1020", false, 0},           {"#10203g", false, 0}};
  for (const Colour& c : colours) {
    uint32_t value = 0;
    EXPECT_EQ(LDiscMenuParseColour(c.text, value), c.ok) << c.text;
    // The value is compared only after success; what a refused text leaves in it is not laid down
    // here.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
