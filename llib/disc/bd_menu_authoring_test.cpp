// Blu-ray top menus: a title authored with a two-page menu (a main page with "Play Movie"
// and "Scenes", a scene page of chapter buttons and "Back"), then played through
// libbluray as a player does: first play shows the menu, the arrows and Enter reach the
// title and a chapter, the title's end and the menu key come back to the menu. bd_info
// names the menu, ffmpeg decodes every page clip, and the main page as it shows (the
// clip's picture under libbluray's drawing of the buttons) is kept as a picture.
#include <gtest/gtest.h>
#include <libbluray/bluray.h>
#include <libbluray/keys.h>
#include <libbluray/overlay.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "llib/disc/burn_data_disk.h"
#include "llib/disc/movie_author.h"
#include "llib/disc/movie_author_test_support.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_output_settings.h"

namespace {

constexpr const char* kSection = "TestBlurayMenu";
constexpr int kWidth = 1920, kHeight = 1080;

void SaveSettings(bool wide = true) {
  LVideoOutputSettings settings(kLOutputTypeM2TS, kSection);
  settings.EditOutput.Framerate = 25;
  settings.M2TS.WideScreen = wide;
  settings.Save();
}

struct Box {
  int x, y, w, h;
};

// A page picture as the designer hands it: a colour with lighter boxes where the buttons
// are.
LImageBuffer Picture(uint32_t background, const std::vector<Box>& boxes) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(image.GetData() + size_t(y) * image.GetRowStride());
    for (int x = 0; x < kWidth; ++x) {
      uint32_t c = background;
      for (const Box& b : boxes)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) c = 0xFFD8D8E0;
      row[x] = c;  // BGRA in memory: 0xAARRGGBB on a little-endian machine
    }
  }
  return image;
}

LDiscMenuButton Button(const Box& b, LDiscMenuAction action, int target, int up, int down) {
  LDiscMenuButton button;
  button.x = b.x, button.y = b.y, button.width = b.w, button.height = b.h;
  button.action = action;
  button.target = target;
  button.up = up;
  button.down = down;
  return button;
}

// Main page: Play Movie over Scenes. Scene page: chapters 1 to 3 in a row, Back below.
LCountedPtr<LDiscMenu> TwoPageMenu() {
  LCountedPtr<LDiscMenu> menu(new LDiscMenu());
  menu->wide = true;
  const Box play{760, 520, 400, 100}, scenes{760, 680, 400, 100};
  LDiscMenuPage main;
  main.picture = Picture(0xFF183060, {play, scenes});
  main.buttons = {Button(play, LDiscMenuAction::kPlayMovie, 0, -1, 1),
                  Button(scenes, LDiscMenuAction::kShowPage, 1, 0, -1)};
  menu->pages.push_back(std::move(main));

  const Box chapters[3] = {{160, 300, 480, 270}, {720, 300, 480, 270}, {1280, 300, 480, 270}};
  const Box back{760, 800, 400, 100};
  LDiscMenuPage scenesPage;
  scenesPage.picture = Picture(0xFF402018, {chapters[0], chapters[1], chapters[2], back});
  for (int i = 0; i < 3; ++i) {
    LDiscMenuButton b = Button(chapters[i], LDiscMenuAction::kPlayChapter, i, -1, 3);
    b.left = i > 0 ? i - 1 : -1;
    b.right = i < 2 ? i + 1 : -1;
    scenesPage.buttons.push_back(b);
  }
  scenesPage.buttons.push_back(Button(back, LDiscMenuAction::kShowPage, 0, 0, -1));
  menu->pages.push_back(std::move(scenesPage));
  return menu;
}

// libbluray as a player: its events as they come, and the graphics plane as it draws it
// (Y, Cr, Cb and opacity per pixel).
struct Player {
  BLURAY* bd = nullptr;
  std::vector<BD_EVENT> events;
  std::vector<BD_PG_PALETTE_ENTRY> plane = std::vector<BD_PG_PALETTE_ENTRY>(size_t(kWidth) * kHeight);
  int draws = 0;
  std::vector<std::vector<int>> drawn;  // x, y, width, height of each picture drawn

  explicit Player(const std::string& folder) {
    bd = bd_open(folder.c_str(), nullptr);
    if (bd) bd_register_overlay_proc(bd, this, &Player::Overlay);
  }
  ~Player() {
    if (bd) {
      bd_register_overlay_proc(bd, nullptr, nullptr);
      bd_close(bd);
    }
  }

  static void Overlay(void* self, const BD_OVERLAY* o) {
    Player& p = *static_cast<Player*>(self);
    if (!o || o->plane != BD_OVERLAY_IG) return;
    if (o->cmd == BD_OVERLAY_CLEAR || o->cmd == BD_OVERLAY_INIT)
      std::fill(p.plane.begin(), p.plane.end(), BD_PG_PALETTE_ENTRY{16, 128, 128, 0});
    if (o->cmd == BD_OVERLAY_WIPE)
      for (int y = o->y; y < o->y + o->h && y < kHeight; ++y)
        for (int x = o->x; x < o->x + o->w && x < kWidth; ++x)
          p.plane[size_t(y) * kWidth + size_t(x)] = {16, 128, 128, 0};
    if (o->cmd != BD_OVERLAY_DRAW || !o->img || !o->palette) return;
    ++p.draws;
    p.drawn.push_back({o->x, o->y, o->w, o->h});
    const BD_PG_RLE_ELEM* e = o->img;
    // Runs of a palette index, each row closed by a run of length 0.
    for (int y = 0; y < o->h; ++y, ++e)
      for (int x = 0; e->len != 0; ++e)
        for (int i = 0; i < e->len; ++i, ++x)
          if (x < o->w && o->y + y < kHeight && o->x + x < kWidth)
            p.plane[size_t(o->y + y) * kWidth + size_t(o->x + x)] = o->palette[e->color];
  }

  // Plays on until an event of that type (and value, unless -1) comes after the one the
  // last call found, or the disc has been read that often with nothing new: false then.
  // found: the event.
  bool Until(uint32_t type, int64_t value = -1, int reads = 4000) {
    std::vector<unsigned char> buffer(6144 * 10);
    for (int i = 0;; ++i) {
      for (; next < events.size(); ++next)
        if (events[next].event == type && (value < 0 || events[next].param == uint32_t(value))) {
          found = events[next++];
          return true;
        }
      if (i == reads) return false;
      BD_EVENT ev;
      if (bd_read_ext(bd, buffer.data(), int(buffer.size()), &ev) < 0) return false;
      do {
        if (ev.event != BD_EVENT_NONE) events.push_back(ev);
      } while (bd_get_event(bd, &ev));
    }
  }
  size_t next = 0;
  BD_EVENT found{};
  // What came, as "event:value" words, for the failure messages.
  std::string Heard() const {
    std::string text;
    for (const BD_EVENT& e : events) text += std::to_string(e.event) + ":" + std::to_string(e.param) + " ";
    return text;
  }
  // Lets a still menu take in what came before, then sends the key.
  void Press(uint32_t key) {
    const size_t kept = next;
    Until(BD_EVENT_NONE + 1000, -1, 5);
    next = kept;
    bd_user_input(bd, -1, key);
  }
};

struct Authored {
  qmtest::TempDir dir;
  moviediscs::BlurayTemplates templates;
  std::string folder;
  // A 12-second title with chapters at 4 and 8 s, under the two-page menu.
  explicit Authored(bool wide = true) {
    SaveSettings(wide);
    folder = dir.file("disc");
    moviediscs::Movie movie(moviediscs::MakeSource(dir, 12, "25"));
    movie.chapters->AddChapter(4000);
    movie.chapters->AddChapter(8000);
    LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "Menu Disc", kSection);
    author.SetMenu(TwoPageMenu());
    movie.AddTo(author);
    moviediscs::Progress process;
    EXPECT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  }
};

TEST(BDMenuAuthoring, TheDiscNamesItsMenuAndEveryPageClipDecodes) {
  for (const char* tool : {"bd_info", "ffmpeg"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  Authored disc;
  qmtest::ToolResult info = qmtest::RunTool({"bd_info", disc.folder});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  for (const char* line : {"First Play supported: yes", "Top menu supported  : yes",
                           "HDMV titles         : 1", "BD-J titles         : 0", "BD-J detected       : no"})
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
  // First play and the top menu: the main page's HDMV object, interactive; title 1 the
  // title's object.
  Player player(disc.folder);
  ASSERT_NE(player.bd, nullptr);
  const BLURAY_DISC_INFO* d = bd_get_disc_info(player.bd);
  ASSERT_TRUE(d && d->first_play && d->top_menu && d->num_titles == 1);
  for (const BLURAY_TITLE* menu : {d->first_play, d->top_menu}) {
    EXPECT_EQ(menu->bdj, 0);
    EXPECT_EQ(menu->interactive, 1);
    EXPECT_EQ(menu->id_ref, 2u);
  }
  EXPECT_EQ(d->titles[1]->bdj, 0);
  EXPECT_EQ(d->titles[1]->interactive, 0);
  EXPECT_EQ(d->titles[1]->id_ref, 0u);
  for (const char* page : {"00001", "00002"}) {
    const std::string clip = disc.folder + "/BDMV/STREAM/" + page + ".m2ts";
    qmtest::ToolResult decode =
        qmtest::RunTool({"ffmpeg", "-v", "error", "-i", clip, "-map", "0:v", "-f", "null", "-"});
    EXPECT_EQ(decode.exitCode, 0) << page << decode.err;
    EXPECT_EQ(decode.err, "") << page;
    EXPECT_EQ(mediatest::ProbeStream(clip, "v:0", "height"), "1080\n1080") << page;
    for (const char* folder : {"/BDMV/", "/BDMV/BACKUP/"})
      for (const std::string& name : {"CLIPINF/" + std::string(page) + ".clpi", "PLAYLIST/" + std::string(page) + ".mpls"})
        EXPECT_TRUE(LFile::IsFile((disc.folder + folder + name).c_str())) << name;
  }
  for (const char* name : {"index.bdmv", "MovieObject.bdmv"})
    EXPECT_EQ(qmtest::ReadFile(disc.folder + "/BDMV/" + name),
              qmtest::ReadFile(disc.folder + "/BDMV/BACKUP/" + name)) << name;
}

// First play shows the main page; Enter on "Play Movie" plays title 1 from its start.
TEST(BDMenuAuthoring, PlayMovieReachesTheTitle) {
  Authored disc;
  Player player(disc.folder);
  ASSERT_NE(player.bd, nullptr);
  ASSERT_EQ(bd_play(player.bd), 1);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 1)) << "the main page's playlist";
  ASSERT_TRUE(player.Until(BD_EVENT_STILL_TIME, -1, 400)) << "the page stays";
  EXPECT_GT(player.draws, 0) << "the selected button's highlight";
  player.Press(BD_VK_ENTER);
  ASSERT_TRUE(player.Until(BD_EVENT_TITLE, 1));
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 0));
  EXPECT_LT(bd_tell_time(player.bd), 90000u) << "from the title's start";
}

// Down to "Scenes", Enter: the scene page; right to the second chapter, Enter: the title
// from that chapter; at the title's end the main page again.
TEST(BDMenuAuthoring, ASceneButtonReachesItsChapterAndTheTitleEndReturnsToTheMenu) {
  Authored disc;
  Player player(disc.folder);
  ASSERT_NE(player.bd, nullptr);
  ASSERT_EQ(bd_play(player.bd), 1);
  ASSERT_TRUE(player.Until(BD_EVENT_STILL_TIME, -1));
  player.Press(BD_VK_DOWN);
  player.Press(BD_VK_ENTER);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 2)) << "the scene page";
  ASSERT_TRUE(player.Until(BD_EVENT_STILL_TIME, -1, 400));
  player.Press(BD_VK_RIGHT);
  player.Press(BD_VK_ENTER);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 0));
  // The player seeks to the chapter's mark (45 kHz) and plays on from there: the next
  // mark it passes is the third.
  ASSERT_TRUE(player.Until(BD_EVENT_SEEK)) << player.Heard();
  EXPECT_NEAR(double(player.found.param) / 45000, 4.0, 0.1);
  EXPECT_NEAR(double(bd_tell_time(player.bd)) / 90000, 4.0, 0.1);
  EXPECT_EQ(bd_get_current_chapter(player.bd), 1u);  // counted from 0
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYMARK)) << player.Heard();
  EXPECT_EQ(player.found.param, 2u);
  EXPECT_NEAR(double(bd_tell_time(player.bd)) / 90000, 8.0, 0.1);
  ASSERT_TRUE(player.Until(BD_EVENT_END_OF_TITLE));
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 1)) << "back at the main page";
}

// The menu key in the title shows the main page; "Back" on the scene page does too.
TEST(BDMenuAuthoring, TheMenuKeyAndBackShowTheMainPage) {
  Authored disc;
  Player player(disc.folder);
  ASSERT_NE(player.bd, nullptr);
  ASSERT_EQ(bd_play(player.bd), 1);
  ASSERT_TRUE(player.Until(BD_EVENT_STILL_TIME, -1));
  player.Press(BD_VK_ENTER);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 0));
  ASSERT_EQ(bd_menu_call(player.bd, -1), 1);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 1));
  ASSERT_TRUE(player.Until(BD_EVENT_STILL_TIME, -1));
  player.Press(BD_VK_DOWN);
  player.Press(BD_VK_ENTER);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 2));
  ASSERT_TRUE(player.Until(BD_EVENT_STILL_TIME, -1));
  player.Press(BD_VK_DOWN);
  player.Press(BD_VK_ENTER);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 1)) << "Back";
}

// The main page as a television shows it: the clip's picture (decoded by ffmpeg) under
// the graphics plane libbluray drew, with "Play Movie" selected.
TEST(BDMenuAuthoring, TheMainPageIsKeptAsAPicture) {
  ASSERT_TRUE(qmtest::RequirePythonModule("PIL", "python3-pil"));
  Authored disc;
  Player player(disc.folder);
  ASSERT_NE(player.bd, nullptr);
  ASSERT_EQ(bd_play(player.bd), 1);
  ASSERT_TRUE(player.Until(BD_EVENT_STILL_TIME, -1));
  ASSERT_GT(player.draws, 0);
  const std::string frame = disc.dir.file("main.png");
  qmtest::ToolResult grab = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-i",
                                             disc.folder + "/BDMV/STREAM/00001.m2ts", "-frames:v",
                                             "1", frame});
  ASSERT_EQ(grab.exitCode, 0) << grab.err;
  std::string plane;
  plane.reserve(player.plane.size() * 4);
  for (const BD_PG_PALETTE_ENTRY& e : player.plane) plane += {char(e.Y), char(e.Cr), char(e.Cb), char(e.T)};
  const std::string planeFile = disc.dir.file("plane.raw");
  ASSERT_TRUE(qmtest::WriteFile(planeFile, plane));
  const std::string out = qmtest::ArtifactsFolder() + "/bd_menu_main.png";
  const char* script = R"(
import sys
from PIL import Image
frame, plane, out = sys.stdin.read().split('\n')[:3]
base = Image.open(frame).convert('RGB')
raw = open(plane, 'rb').read()
w, h = base.size
over = Image.new('RGBA', (w, h))
px = []
for i in range(0, len(raw), 4):
    y, cr, cb, t = raw[i] - 16, raw[i+1] - 128, raw[i+2] - 128, raw[i+3]
    r = 1.164 * y + 1.793 * cr
    g = 1.164 * y - 0.213 * cb - 0.533 * cr
    b = 1.164 * y + 2.112 * cb
    px.append(tuple(max(0, min(255, int(round(v)))) for v in (r, g, b)) + (t,))
over.putdata(px)
base.paste(over, (0, 0), over)
base.save(out)
# The highlight's frame colour left of "Play Movie", the page's own colour elsewhere.
print('frame', *base.getpixel((755, 570)))
print('scenes', *base.getpixel((755, 730)))
)";
  const std::vector<std::string> lines = qmtest::PythonLines(script, frame + "\n" + planeFile + "\n" + out + "\n");
  ASSERT_EQ(lines.size(), 2u);
  int r, g, b;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "frame %d %d %d", &r, &g, &b), 3);
  // The selected colour, 0xFFD040 at 0xC0 of 0xFF, over the page's 0x183060.
  const auto over = [](int colour, int page) { return (colour * 0xC0 + page * (0xFF - 0xC0)) / 0xFF; };
  EXPECT_NEAR(r, over(0xFF, 0x18), 24);
  EXPECT_NEAR(g, over(0xD0, 0x30), 24);
  EXPECT_NEAR(b, over(0x40, 0x60), 24);
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "scenes %d %d %d", &r, &g, &b), 3);
  EXPECT_NEAR(r, 0x18, 24);
  EXPECT_NEAR(g, 0x30, 24);
  EXPECT_NEAR(b, 0x60, 24);
}

// A 4:3 disc (1440 x 1080) shows the 16:9 page letterboxed: the highlight goes where the
// button is in the clip's picture.
TEST(BDMenuAuthoring, OnANarrowDiscTheHighlightFollowsTheLetterboxedPicture) {
  Authored disc(false);
  const std::string clip = disc.folder + "/BDMV/STREAM/00001.m2ts";
  EXPECT_EQ(mediatest::ProbeStream(clip, "v:0", "width"), "1440\n1440");
  Player player(disc.folder);
  ASSERT_NE(player.bd, nullptr);
  ASSERT_EQ(bd_play(player.bd), 1);
  ASSERT_TRUE(player.Until(BD_EVENT_STILL_TIME, -1));
  ASSERT_FALSE(player.drawn.empty());
  // "Play Movie" (760, 520, 400 x 100) at three quarters, 135 rows down, with the margin.
  EXPECT_EQ(player.drawn.front(), (std::vector<int>{562, 517, 316, 91}));
  // The clip's picture: the bar above, the button's light box where the highlight is.
  const std::string frame = mediatest::DecodeFrame(clip, 0, "rgb24");
  ASSERT_EQ(frame.size(), size_t(1440) * 1080 * 3);
  const auto grey = [&](int x, int y) { return int(uint8_t(frame[(size_t(y) * 1440 + size_t(x)) * 3 + 1])); };
  EXPECT_LT(grey(720, 100), 40) << "the bar";
  EXPECT_GT(grey(720, 562), 180) << "the button";
  EXPECT_LT(grey(720, 505), 80) << "the page above the button";
}

// A page of a menu with a loop length and a sound: a clip of that length with the sound,
// which the player plays again and again, taking the keys all the while.
TEST(BDMenuAuthoring, ALoopingPagePlaysAgainWithItsSoundAndTakesTheKeys) {
  qmtest::TempDir dir;
  SaveSettings();
  moviediscs::BlurayTemplates templates;
  const std::string tune = dir.file("tune.wav");
  ASSERT_TRUE(mediatest::MakeMedia(tune, mediatest::Join({mediatest::Tone(48000, 2, 880), {"-ac", "2"}})));
  mediatest::OpenedFile sound(tune, false, true);
  ASSERT_TRUE(sound.initialised);
  const std::string folder = dir.file("disc");
  moviediscs::Movie movie(moviediscs::MakeSource(dir, 4, "25"));
  LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "Menu Disc", kSection);
  LCountedPtr<LDiscMenu> menu = TwoPageMenu();
  menu->loopSeconds = 2;
  menu->sound = sound.sound;
  author.SetMenu(menu);
  movie.AddTo(author);
  moviediscs::Progress process;
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  const std::string clip = folder + "/BDMV/STREAM/00001.m2ts";
  qmtest::ToolResult decode = qmtest::RunTool({"ffmpeg", "-v", "error", "-i", clip, "-f", "null", "-"});
  EXPECT_EQ(decode.exitCode, 0) << decode.err;
  EXPECT_EQ(decode.err, "");
  EXPECT_EQ(mediatest::ProbeStream(clip, "a:0", "codec_name"), "pcm_bluray\npcm_bluray");
  EXPECT_NEAR(std::atof(mediatest::ProbeStream(clip, "v:0", "duration").c_str()), 2.0, 0.2);
  const std::vector<int> samples = mediatest::DecodeSound(clip);
  int loud = 0;
  for (int v : samples) loud += std::abs(v) > 1000;
  EXPECT_GT(loud, int(samples.size() / 4)) << "the tune, not silence";

  Player player(folder);
  ASSERT_NE(player.bd, nullptr);
  ASSERT_EQ(bd_play(player.bd), 1);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 1));
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 1)) << "played again: " << player.Heard();
  EXPECT_EQ(std::count_if(player.events.begin(), player.events.end(),
                          [](const BD_EVENT& e) { return e.event == BD_EVENT_STILL_TIME; }), 0);
  // Each key once a turn of the page has shown its buttons; the second in a later turn.
  ASSERT_TRUE(player.Until(BD_EVENT_MENU, 1));
  player.Press(BD_VK_DOWN);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 1));
  ASSERT_TRUE(player.Until(BD_EVENT_MENU, 1));
  player.Press(BD_VK_ENTER);
  ASSERT_TRUE(player.Until(BD_EVENT_PLAYLIST, 2)) << "the scene page: " << player.Heard();
}

// A stop while the menu is encoded, after the title is: the job stops and leaves neither
// the title nor the menu behind.
TEST(BDMenuAuthoring, AStopWhileTheMenuIsEncodedLeavesNothing) {
  qmtest::TempDir dir;
  SaveSettings();
  moviediscs::BlurayTemplates templates;
  const std::string folder = dir.file("disc");
  moviediscs::Movie movie(moviediscs::MakeSource(dir, 2, "25"));
  LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "Menu Disc", kSection);
  author.SetMenu(TwoPageMenu());
  movie.AddTo(author);
  struct StopAtTheMenus : moviediscs::Progress {
    bool stop = false;
    void SetStatus(const char* text, int) override {
      stop = stop || (text && std::string(text) == "Encoding the menus...");
    }
    bool IsToStop() override { return stop; }
  } process;
  EXPECT_EQ(Process(process, author), kLProcessStopped) << process.text;
  EXPECT_TRUE(process.stop) << "the menus were reached";
  EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorStopped);
  qmtest::ToolResult left = qmtest::RunTool({"find", folder, "-type", "f"});
  EXPECT_EQ(left.out, "");
}

// A menu the authoring cannot make fails with its reason and leaves neither the title nor
// the menu behind.
TEST(BDMenuAuthoring, AMenuThatCannotBeMadeFailsAndLeavesNothing) {
  qmtest::TempDir dir;
  SaveSettings();
  moviediscs::BlurayTemplates templates;
  const std::string source = moviediscs::MakeSource(dir, 2, "25");
  struct Case {
    const char* name;
    void (*spoil)(LDiscMenu&);
    const char* reason;
  };
  const Case cases[] = {
      {"no page", [](LDiscMenu& m) { m.pages.clear(); }, "The menu has no pages"},
      {"a button past the picture's edge", [](LDiscMenu& m) { m.pages[1].buttons[2].x = 1700; },
       "The buttons of menu page 2 could not be made."},
      {"a page without buttons", [](LDiscMenu& m) { m.pages[0].buttons.clear(); },
       "The buttons of menu page 1 could not be made."},
      {"a page of too many buttons",
       [](LDiscMenu& m) { m.pages[1].buttons.resize(41, m.pages[1].buttons[0]); },
       "The menu page 2 has more than 40 buttons."},
  };
  for (const Case& c : cases) {
    const std::string folder = dir.file(c.name);
    moviediscs::Movie movie(source);
    LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "Menu Disc", kSection);
    LCountedPtr<LDiscMenu> menu = TwoPageMenu();
    c.spoil(*menu);
    author.SetMenu(menu);
    movie.AddTo(author);
    moviediscs::Progress process;
    EXPECT_EQ(Process(process, author), kLProcessFailed) << c.name;
    EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorNavigationFailed) << c.name;
    EXPECT_NE(process.text.find(c.reason), std::string::npos) << c.name << ": " << process.text;
    qmtest::ToolResult left = qmtest::RunTool({"find", folder, "-type", "f"});
    EXPECT_EQ(left.out, "") << c.name;
  }
}

}  // namespace
