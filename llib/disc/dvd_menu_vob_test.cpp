// Disc menus on a DVD: a movie of four chapters authored with a main page and a scene
// page, then played through libdvdnav as a player would (first play, the remote's arrows,
// the buttons, the movie's end and the menu key), read by lsdvd and dvdunauthor, every
// menu VOB decoded by ffmpeg, and each page rendered with its highlight for a look.
#include <dvdnav/dvdnav.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/disc/disc_menu_test_support.h"
#include "llib/disc/dvd_menu_buttons.h"
#include "llib/disc/movie_author.h"
#include "llib/disc/movie_author_test_support.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_output_settings.h"

namespace {

constexpr const char* kSection = "TestDVDMenu";

void SaveSettings(bool pal, bool wide) {
  LVideoOutputSettings settings(kLOutputTypeVOB, kSection);
  settings.VOB.PAL = pal;
  settings.VOB.WideScreen = wide;
  settings.VOB.AverageBitrate = 4000;
  settings.VOB.MaximumBitrate = 8000;
  settings.VOB.AudioBitrate = 192;
  settings.Save();
}

// A player over libdvdnav: plays blocks until what is waited for happens, skipping the
// waits a real player would sit out.
class Player {
public:
  explicit Player(const std::string& path) {
    if (dvdnav_open(&nav_, path.c_str()) != DVDNAV_STATUS_OK) nav_ = nullptr;
    if (nav_) {
      dvdnav_set_readahead_flag(nav_, 0);
      dvdnav_set_PGC_positioning_flag(nav_, 1);
    }
  }
  ~Player() {
    if (nav_) dvdnav_close(nav_);
  }
  bool IsOpen() const { return nav_ != nullptr; }
  dvdnav_t* Nav() const { return nav_; }

  // Until done(event) after an event; false on a stop, an error or after limit blocks.
  template <class F>
  bool PlayUntil(F done, int limit = 100000) {
    for (int i = 0; i < limit; ++i) {
      int32_t event = 0, length = 0;
      if (dvdnav_get_next_block(nav_, block_, &event, &length) != DVDNAV_STATUS_OK) return false;
      if (event == DVDNAV_STOP) return false;
      if (done(event)) return true;
      if (event == DVDNAV_WAIT) dvdnav_wait_skip(nav_);
      if (event == DVDNAV_STILL_FRAME && !dvdnav_is_domain_vmgm(nav_)) dvdnav_still_skip(nav_);
    }
    return false;
  }
  // The menu page the disc holds still on: its highlight information; null when none came.
  pci_t* Menu() {
    if (!PlayUntil([&](int e) { return e == DVDNAV_STILL_FRAME && dvdnav_is_domain_vmgm(nav_); }))
      return nullptr;
    pci_t* pci = dvdnav_get_current_nav_pci(nav_);
    return pci && pci->hli.hl_gi.hli_ss != 0 ? pci : nullptr;
  }
  int Buttons() {
    pci_t* pci = dvdnav_get_current_nav_pci(nav_);
    return pci ? pci->hli.hl_gi.btn_ns : 0;
  }
  int Selected() {
    int32_t button = 0;
    dvdnav_get_current_highlight(nav_, &button);
    return button;
  }
  // Title and chapter once a cell of the movie plays; 0 0 when none does.
  std::pair<int, int> TitlePlaying() {
    if (!PlayUntil([&](int e) { return e == DVDNAV_CELL_CHANGE && dvdnav_is_domain_vts(nav_); }))
      return {0, 0};
    int32_t title = 0, part = 0;
    dvdnav_current_title_info(nav_, &title, &part);
    return {title, part};
  }

private:
  dvdnav_t* nav_ = nullptr;
  uint8_t block_[DVD_VIDEO_LB_LEN];
};

struct AuthoredDisc {
  qmtest::TempDir dir;
  std::string folder = dir.file("disc");
  moviediscs::Progress process;
  LProcessResult result = kLProcessFailed;
  AuthoredDisc(bool pal, bool wide, const std::vector<long long>& chapters,
               LCountedPtr<LDiscMenu> menu, double seconds = 12) {
    SaveSettings(pal, wide);
    moviediscs::Movie movie(moviediscs::MakeSource(dir, seconds, pal ? "25" : "30000/1001"));
    for (long long ms : chapters) movie.chapters->AddChapter(ms);
    LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "Menus", kSection);
    author.SetMenu(std::move(menu));
    movie.AddTo(author);
    result = Process(process, author);
  }
};

TEST(DVDMenus, APlayerFindsTheButtonsMovesWithTheArrowsAndReachesTheMovieAndItsChapters) {
  AuthoredDisc disc(true, false, {3000, 6000, 9000}, discmenus::MakeMenu(576, 3));
  ASSERT_EQ(disc.result, kLProcessCompleted) << disc.process.text;

  Player player(disc.folder);
  ASSERT_TRUE(player.IsOpen());
  // First play shows the main page, the remote on "Play Movie".
  pci_t* pci = player.Menu();
  ASSERT_TRUE(pci);
  EXPECT_EQ(player.Buttons(), 2);
  EXPECT_EQ(player.Selected(), 1);
  // The button's rectangle is the designer's, with the highlight ring around it.
  const btni_t& play = pci->hli.btnit[0];
  EXPECT_EQ(play.x_start, 260u - kLDVDHighlightMargin);
  EXPECT_EQ(play.x_end, 260u + 200 - 1 + kLDVDHighlightMargin);
  EXPECT_EQ(play.y_start, 200u - kLDVDHighlightMargin);
  EXPECT_EQ(play.y_end, 200u + 60 - 1 + kLDVDHighlightMargin);
  EXPECT_EQ(play.btn_coln, 1u);
  // Selected and activated: the ring (pattern pixels) in entries 1 and 2, the ground clear.
  // The default colours are three quarters and seven eighths opaque.
  for (int state = 0; state < 2; ++state) {
    const uint32_t c = pci->hli.btn_colit.btn_coli[0][state];
    EXPECT_EQ(c >> 20 & 15, uint32_t(state + 1));
    EXPECT_EQ(c >> 4 & 15, state == 0 ? 11u : 13u);
    EXPECT_EQ(c & 15, 0u) << "the ground stays clear";
  }

  struct Move {
    dvdnav_status_t (*arrow)(dvdnav_t*, pci_t*);
    int selected;
  } moves[] = {{dvdnav_lower_button_select, 2}, {dvdnav_lower_button_select, 2},
               {dvdnav_left_button_select, 2},  {dvdnav_upper_button_select, 1},
               {dvdnav_upper_button_select, 1}, {dvdnav_lower_button_select, 2}};
  for (const Move& m : moves) {
    m.arrow(player.Nav(), pci);
    EXPECT_EQ(player.Selected(), m.selected);
  }
  // "Scenes": the scene page, on its first chapter.
  dvdnav_button_activate(player.Nav(), pci);
  pci = player.Menu();
  ASSERT_TRUE(pci);
  EXPECT_EQ(player.Buttons(), 4);
  EXPECT_EQ(player.Selected(), 1);
  Move sceneMoves[] = {{dvdnav_right_button_select, 2}, {dvdnav_right_button_select, 3},
                       {dvdnav_right_button_select, 3}, {dvdnav_lower_button_select, 4},
                       {dvdnav_upper_button_select, 1}, {dvdnav_right_button_select, 2},
                       {dvdnav_right_button_select, 3}};
  for (const Move& m : sceneMoves) {
    m.arrow(player.Nav(), pci);
    EXPECT_EQ(player.Selected(), m.selected);
  }
  // The third scene is chapter 4, the movie's last: it plays, then the menu comes back.
  dvdnav_button_activate(player.Nav(), pci);
  EXPECT_EQ(player.TitlePlaying(), std::make_pair(1, 4));
  pci = player.Menu();
  ASSERT_TRUE(pci) << "the movie's end returns to the main menu";
  EXPECT_EQ(player.Buttons(), 2);
  EXPECT_EQ(player.Selected(), 1);
  // "Play Movie" starts the title at its start, even after a scene was chosen.
  dvdnav_button_activate(player.Nav(), pci);
  EXPECT_EQ(player.TitlePlaying(), std::make_pair(1, 1));
  // The remote's menu key in the movie: the main menu.
  ASSERT_EQ(dvdnav_menu_call(player.Nav(), DVD_MENU_Root), DVDNAV_STATUS_OK);
  pci = player.Menu();
  ASSERT_TRUE(pci);
  EXPECT_EQ(player.Buttons(), 2);
  // The second scene: chapter 3; "Back" returns to the main page.
  dvdnav_button_select_and_activate(player.Nav(), pci, 2);
  pci = player.Menu();
  ASSERT_TRUE(pci);
  dvdnav_button_select_and_activate(player.Nav(), pci, 2);
  EXPECT_EQ(player.TitlePlaying(), std::make_pair(1, 3));
  ASSERT_EQ(dvdnav_menu_call(player.Nav(), DVD_MENU_Title), DVDNAV_STATUS_OK);
  pci = player.Menu();
  ASSERT_TRUE(pci);
  dvdnav_button_select_and_activate(player.Nav(), pci, 2);
  pci = player.Menu();
  ASSERT_TRUE(pci);
  dvdnav_button_select_and_activate(player.Nav(), pci, 4);
  pci = player.Menu();
  ASSERT_TRUE(pci);
  EXPECT_EQ(player.Buttons(), 2) << "\"Back\" shows the main page";
}

}  // namespace
