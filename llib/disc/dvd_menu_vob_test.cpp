// Disc menus on a DVD: a movie of four chapters authored with a main page and a scene
// page, then played through libdvdnav as a player would (first play, the remote's arrows,
// the buttons, the movie's end and the menu key), read by lsdvd and dvdunauthor, every
// menu VOB decoded by ffmpeg, and each page rendered with its highlight for a look.
#include <dvdnav/dvdnav.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "llib/disc/burn_data_disk.h"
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
  // A looping page: its first unit's highlight information.
  pci_t* LoopingMenu() {
    if (!PlayUntil([&](int e) {
          if (e != DVDNAV_NAV_PACKET || !dvdnav_is_domain_vmgm(nav_)) return false;
          pci_t* pci = dvdnav_get_current_nav_pci(nav_);
          return pci && pci->hli.hl_gi.hli_ss == 1;
        }))
      return nullptr;
    return dvdnav_get_current_nav_pci(nav_);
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
  std::unique_ptr<moviediscs::Movie> movie;
  std::unique_ptr<LMovieAuthor> author;
  LProcessResult result = kLProcessFailed;
  AuthoredDisc(bool pal, bool wide, const std::vector<long long>& chapters,
               LCountedPtr<LDiscMenu> menu, double seconds = 12) {
    SaveSettings(pal, wide);
    movie = std::make_unique<moviediscs::Movie>(
        moviediscs::MakeSource(dir, seconds, pal ? "25" : "30000/1001"));
    for (long long ms : chapters) movie->chapters->AddChapter(ms);
    author = std::make_unique<LMovieAuthor>(kLMovieTypeDVD, folder.c_str(), "Menus", kSection);
    author->SetMenu(std::move(menu));
    movie->AddTo(*author);
    result = Process(process, *author);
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

// Python's own reading of the menus: each page's first NAV pack (its buttons) and
// subpicture unit from VIDEO_TS.VOB, the unit's fields decoded, the colour table of the
// page's chain from VIDEO_TS.IFO, and the page's picture (decoded by ffmpeg) with the
// highlight of its first button laid over it as a player shows the page, kept as a PNG.
const char* const kRenderScript = R"(
import subprocess, sys, os
from PIL import Image
folder, out, names, wide = sys.stdin.read().split('\n')[:4]
names = names.split()
vts = folder + '/VIDEO_TS/'
d = open(vts + 'VIDEO_TS.VOB', 'rb').read()
be = lambda b, o, n=4: int.from_bytes(b[o:o + n], 'big')
pages = []
for s in range(len(d) // 2048):
    p = d[s * 2048:(s + 1) * 2048]
    at = 14 + (p[13] & 7)
    if p[at:at + 4] == b'\0\0\1\xbb': at += 6 + be(p, at + 4, 2)
    if p[at:at + 4] == b'\0\0\1\xbf' and p[at + 6] == 0:
        pci = p[at + 7:at + 7 + 979]
        if be(pci, 0x60, 2) == 1: pages.append({'pci': pci, 'spu': bytearray()})
    elif p[at:at + 4] == b'\0\0\1\xbd':
        sub = at + 9 + p[at + 8]
        if p[sub] == 0x20: pages[-1]['spu'] += p[sub + 1:at + 6 + be(p, at + 4, 2)]
print('pages', len(pages))

def decode(u):
    i = be(u, 2, 2) + 4
    while u[i] != 0xff:
        c = u[i]; i += 1
        if c == 5:
            x1, x2 = u[i] << 4 | u[i + 1] >> 4, (u[i + 1] & 15) << 8 | u[i + 2]
            y1, y2 = u[i + 3] << 4 | u[i + 4] >> 4, (u[i + 4] & 15) << 8 | u[i + 5]
            i += 6
        elif c == 6: fields = (be(u, i, 2), be(u, i + 2, 2)); i += 4
        elif c in (3, 4): i += 2
    w, h = x2 - x1 + 1, y2 - y1 + 1
    rows = [[0] * w for _ in range(h)]
    for f in (0, 1):
        pos = [fields[f] * 2]
        def nib():
            b = u[pos[0] // 2]; v = b >> 4 if pos[0] % 2 == 0 else b & 15; pos[0] += 1; return v
        for y in range(f, h, 2):
            x = 0
            while x < w:
                v = nib()
                for limit in (4, 0x10, 0x40):
                    if v >= limit: break
                    v = v << 4 | nib()
                run = v >> 2 or w - x
                rows[y][x:x + run] = [v & 3] * run
                x += run
            pos[0] += pos[0] % 2
    return x1, y1, rows

ifo = open(vts + 'VIDEO_TS.IFO', 'rb').read()
ut = be(ifo, 0xC8) * 2048
lu = ut + be(ifo, ut + 12)
frames = out + '/menu_frame_%d.png'
subprocess.run(['ffmpeg', '-nostdin', '-v', 'error', '-y', '-i', vts + 'VIDEO_TS.VOB', '-map', '0:v',
                '-fps_mode', 'passthrough', frames], check=True)
for n, page in enumerate(pages):
    pci, pgc = page['pci'], lu + be(ifo, lu + 12 + 8 * n)
    rgb = []
    for k in range(16):
        y, cr, cb = ifo[pgc + 0xA4 + 4 * k + 1:pgc + 0xA4 + 4 * k + 4]
        c = lambda v: max(0, min(255, int(round(v))))
        rgb.append((c(1.164 * (y - 16) + 1.596 * (cr - 128)),
                    c(1.164 * (y - 16) - 0.813 * (cr - 128) - 0.392 * (cb - 128)),
                    c(1.164 * (y - 16) + 2.017 * (cb - 128))))
    x1, y1, rows = decode(page['spu'])
    count = pci[0x60 + 17]
    rects = []
    for b in range(count):
        e = pci[0x8E + 18 * b:0x8E + 18 * b + 18]
        x, y = be(e, 0, 3), be(e, 3, 3)
        rects.append((x >> 12 & 1023, y >> 12 & 1023, x & 1023, y & 1023))
    ring = [(x1 + x, y1 + y) for y, r in enumerate(rows) for x, v in enumerate(r) if v]
    outside = sum(1 for x, y in ring if not any(a <= x <= c and b <= y <= e for a, b, c, e in rects))
    around = all(any(a <= x <= c and b <= y <= e for x, y in ring) for a, b, c, e in rects)
    print('page', n, 'buttons', count, 'ring', len(ring) > 0, 'outside', outside, 'every button', around)
    im = Image.open(frames % (n + 1)).convert('RGB')
    px = im.load()
    selected = be(pci, 0x60 + 22)
    a, b, c, e = rects[0]
    lit = 0
    for x, y in ring:
        if not (a <= x <= c and b <= y <= e): continue
        v = rows[y - y1][x - x1]
        colour, contrast = rgb[selected >> (16 + 4 * v) & 15], selected >> (4 * v) & 15
        if contrast == 0: continue
        k = (contrast + 1) / 16
        px[x, y] = tuple(int(px[x, y][i] * (1 - k) + colour[i] * k) for i in range(3))
        lit += 1
    print('page', n, 'lit', lit)
    im.resize((1024 if wide == '1' else 768, im.size[1])).save(out + '/' + names[n])
)";

TEST(DVDMenus, TheMenusReadBackInTheDiscToolsAndShowTheHighlightOfTheSelectedButton) {
  for (const char* tool : {"lsdvd", "dvdunauthor", "ffmpeg", "isoinfo"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  ASSERT_TRUE(qmtest::RequirePythonModule("PIL", "python3-pil"));
  AuthoredDisc disc(true, false, {3000, 6000, 9000}, discmenus::MakeMenu(576, 3));
  ASSERT_EQ(disc.result, kLProcessCompleted) << disc.process.text;
  const std::string vob = disc.folder + "/VIDEO_TS/VIDEO_TS.VOB";
  // Every stream of the menus decodes: the two pictures, each page's subpicture.
  qmtest::ToolResult decoded =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", vob, "-f", "null", "-"});
  EXPECT_EQ(decoded.exitCode, 0);
  EXPECT_EQ(decoded.err, "");
  qmtest::ToolResult subtitles = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-select_streams", "s", "-show_entries", "subtitle=num_rects",
       "-of", "default=nw=1:nk=1", vob});
  EXPECT_EQ(subtitles.err, "");
  EXPECT_EQ(subtitles.out, "1\n1\n") << "one picture in each page's subpicture";
  qmtest::ToolResult frames = qmtest::RunTool({"ffprobe", "-v", "error", "-count_frames",
                                               "-select_streams", "v", "-show_entries",
                                               "stream=nb_read_frames", "-of", "default=nw=1:nk=1", vob});
  EXPECT_EQ(frames.out, "2\n") << "each page one still picture";
  EXPECT_EQ(qmtest::ReadFile(disc.folder + "/VIDEO_TS/VIDEO_TS.IFO"),
            qmtest::ReadFile(disc.folder + "/VIDEO_TS/VIDEO_TS.BUP"));

  std::vector<std::string> info = moviediscs::Lsdvd(disc.folder);
  EXPECT_EQ(moviediscs::Field(info, "titles"), "1");
  EXPECT_EQ(moviediscs::Chapters(info).size(), 4u);

  // dvdunauthor's reading of the navigation: the pages and what their buttons do.
  const std::string script = R"(
import subprocess, sys, re
out, src = sys.stdin.read().split('\n')[:2]
r = subprocess.run(['dvdunauthor', src], cwd=out, capture_output=True, text=True)
print('exit', r.returncode)
x = open(out + '/dvdauthor.xml').read()
vmgm = x[x.index('<vmgm>'):x.index('</vmgm>')]
print('first play', re.search(r'<fpc>\s*(.*?)\s*</fpc>', vmgm).group(1))
print('entry', len(re.findall(r'<pgc entry="title">', vmgm)))
for page in re.findall(r'<buttons.*?</buttons>', vmgm, re.S):
    print('buttons', ' / '.join(re.sub(r'\s+', ' ', b).strip() for b in re.findall(r'<button name="\d+">(.*?)</button>', page, re.S)))
for pre in re.findall(r'<pgc>\s*<subpicture present="no"/>\s*<pre>(.*?)</pre>', vmgm, re.S):
    print('enters', re.sub(r'\s+', ' ', pre).strip())
title = x[x.index('<titles>'):]
print('title pre', re.sub(r'\s+', ' ', re.search(r'<pre>(.*?)</pre>', title, re.S).group(1)).strip())
print('title post', re.sub(r'\s+', ' ', re.search(r'<post>(.*?)</post>', title, re.S).group(1)).strip())
print('root', re.sub(r'\s+', ' ', re.search(r'<pgc entry="root">\s*<pre>(.*?)</pre>', x, re.S).group(1)).strip())
)";
  const std::string unauthored = disc.dir.file("unauthored");
  ASSERT_TRUE(LFile::CreateFolderTree(unauthored.c_str()));
  const std::vector<std::string> rebuilt =
      qmtest::PythonLines(script, unauthored + "\n" + disc.folder + "\n");
  const std::vector<std::string> expected = {
      "exit 0",
      "first play jump vmgm menu entry title;",
      "entry 1",
      // Main page: "Play Movie" to the chain that starts the title, "Scenes" to page 2.
      "buttons jump pgc 3; / jump pgc 2;",
      "buttons jump pgc 4; / jump pgc 5; / jump pgc 6; / jump pgc 1;",
      "enters g0 = 0; jump title 1;",
      "enters g0 = 2; jump title 1;",
      "enters g0 = 3; jump title 1;",
      "enters g0 = 4; jump title 1;",
      "title pre if (g0 == 2) { jump chapter 2; } if (g0 == 3) { jump chapter 3; } if (g0 == 4) "
      "{ jump chapter 4; }",
      "title post call vmgm menu entry title resume 1;",
      "root jump vmgm menu entry title;",
  };
  EXPECT_EQ(rebuilt, expected);

  // The disc image: the manager's addresses of its menus, its copy and the title set
  // against where the image put the files.
  const std::string image = disc.dir.file("menus.iso");
  disc.author->GetManager().SetStage(LMovieAuthorManager::kStageBurn);
  disc.author->GetManager().SetImagePath(image.c_str());
  ASSERT_EQ(Process(disc.process, *disc.author), kLProcessCompleted) << disc.process.text;
  const std::string addresses = R"(
import re, subprocess, sys
image = sys.stdin.read().strip()
listing = subprocess.run(['isoinfo', '-l', '-i', image], capture_output=True, text=True).stdout
at = {m.group(2): int(m.group(1)) for m in re.finditer(r'\[\s*(\d+) \d+\]\s+(\S+);1', listing)}
vmg = open(image, 'rb').read()[at['VIDEO_TS.IFO'] * 2048:][:8192]
be = lambda b, o: int.from_bytes(b[o:o + 4], 'big')
print('menus', be(vmg, 0xC0) == at['VIDEO_TS.VOB'] - at['VIDEO_TS.IFO'])
print('backup', be(vmg, 0x0C) - be(vmg, 0x1C) == at['VIDEO_TS.BUP'] - at['VIDEO_TS.IFO'])
print('title set', be(vmg, be(vmg, 0xC4) * 2048 + 16) == at['VTS_01_0.IFO'] - at['VIDEO_TS.IFO'])
)";
  EXPECT_EQ(qmtest::PythonLines(addresses, image),
            (std::vector<std::string>{"menus True", "backup True", "title set True"}));
  Player fromImage(image);
  ASSERT_TRUE(fromImage.IsOpen());
  ASSERT_TRUE(fromImage.Menu());
  EXPECT_EQ(fromImage.Buttons(), 2);

  const std::vector<std::string> render = qmtest::PythonLines(
      kRenderScript, disc.folder + "\n" + disc.dir.path() + "\n" +
                         "dvd_menu_main.png dvd_menu_scenes.png\n0\n");
  const std::vector<std::string> pages = {
      "pages 2",
      "page 0 buttons 2 ring True outside 0 every button True",
      "page 1 buttons 4 ring True outside 0 every button True",
  };
  for (const std::string& line : pages)
    EXPECT_NE(std::find(render.begin(), render.end(), line), render.end()) << line;
  int lit = 0;
  for (const std::string& line : render)
    if (line.find(" lit ") != std::string::npos) {
      EXPECT_GT(std::atoi(line.c_str() + line.rfind(' ')), 1000) << line;
      ++lit;
    }
  EXPECT_EQ(lit, 2);
  for (const char* name : {"dvd_menu_main.png", "dvd_menu_scenes.png"})
    EXPECT_TRUE(LFile::CopyFile(disc.dir.file(name).c_str(),
                                (qmtest::ArtifactsFolder() + "/" + name).c_str()));
}

// An NTSC 16:9 menu with a sound (at 44.1 kHz, so it is converted): each page a loop of
// the sound's length with AC-3, played again and again with the remote where it was.
TEST(DVDMenus, ALoopingMenuWithSoundPlaysAgainAndKeepsItsButton) {
  qmtest::TempDir sounds;
  const std::string tone = sounds.file("tone.wav");
  ASSERT_TRUE(mediatest::MakeMedia(tone, mediatest::Join({mediatest::Tone(44100, 1.5, 660), {"-ac", "2"}})));
  mediatest::OpenedFile sound(tone, false, true);
  LCountedPtr<LDiscMenu> menu = discmenus::MakeMenu(480, 1, true);
  menu->sound = sound.sound;
  menu->highlight.selected = 0xFF00FF00;
  AuthoredDisc disc(false, true, {4000}, menu, 8);
  ASSERT_EQ(disc.result, kLProcessCompleted) << disc.process.text;

  const std::string vob = disc.folder + "/VIDEO_TS/VIDEO_TS.VOB";
  EXPECT_EQ(mediatest::ProbeStream(vob, "v:0", "codec_name"), "mpeg2video");
  EXPECT_EQ(mediatest::ProbeStream(vob, "v:0", "height"), "480");
  EXPECT_EQ(mediatest::ProbeStream(vob, "v:0", "display_aspect_ratio"), "16:9");
  EXPECT_EQ(mediatest::ProbeStream(vob, "a:0", "codec_name"), "ac3");
  EXPECT_EQ(mediatest::ProbeStream(vob, "a:0", "sample_rate"), "48000");
  qmtest::ToolResult decoded =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", vob, "-f", "null", "-"});
  EXPECT_EQ(decoded.exitCode, 0);
  EXPECT_EQ(decoded.err, "");
  // Two pages of 1.5 s at 29.97 pictures a second.
  qmtest::ToolResult frames = qmtest::RunTool({"ffprobe", "-v", "error", "-count_frames",
                                               "-select_streams", "v", "-show_entries",
                                               "stream=nb_read_frames", "-of", "default=nw=1:nk=1", vob});
  EXPECT_EQ(frames.out, "90\n");

  Player player(disc.folder);
  ASSERT_TRUE(player.IsOpen());
  pci_t* pci = player.LoopingMenu();
  ASSERT_TRUE(pci);
  EXPECT_EQ(player.Buttons(), 2);
  dvdnav_lower_button_select(player.Nav(), pci);
  EXPECT_EQ(player.Selected(), 2);
  // Three more turns of the page: still the main page, still on "Scenes".
  int turns = 0;
  ASSERT_TRUE(player.PlayUntil([&](int e) {
    EXPECT_TRUE(dvdnav_is_domain_vmgm(player.Nav()));
    if (e == DVDNAV_CELL_CHANGE) ++turns;
    return turns == 3;
  }));
  pci = player.LoopingMenu();
  ASSERT_TRUE(pci);
  EXPECT_EQ(player.Buttons(), 2);
  EXPECT_EQ(player.Selected(), 2);
  dvdnav_button_activate(player.Nav(), pci);
  pci = player.LoopingMenu();
  ASSERT_TRUE(pci);
  ASSERT_EQ(player.Buttons(), 2) << "one scene and \"Back\"";
  dvdnav_button_select_and_activate(player.Nav(), pci, 1);
  EXPECT_EQ(player.TitlePlaying(), std::make_pair(1, 2));

  // The render of the looping scene page, for a look at a 16:9 page.
  const std::vector<std::string> render = qmtest::PythonLines(
      kRenderScript, disc.folder + "\n" + disc.dir.path() + "\n" + "main.png scenes.png\n1\n");
  EXPECT_NE(std::find(render.begin(), render.end(), "pages 2"), render.end());
  EXPECT_TRUE(LFile::CopyFile(disc.dir.file("main.png").c_str(),
                              (qmtest::ArtifactsFolder() + "/dvd_menu_wide_loop.png").c_str()));
}

// A menu players could not show fails before the movie is encoded, naming the fault; a
// chapter the movie lacks fails once the chapters are known. Neither leaves a file.
TEST(DVDMenus, AMenuPlayersCannotShowFailsWithItsReasonAndLeavesNothing) {
  qmtest::TempDir dir;
  SaveSettings(true, false);
  const std::string source = moviediscs::MakeSource(dir, 2, "25");
  struct Case {
    const char* name;
    std::function<void(LDiscMenu&)> spoil;
    const char* reason;
  } cases[] = {
      {"no page", [](LDiscMenu& m) { m.pages.clear(); }, "The disc menu has no page."},
      {"NTSC picture", [](LDiscMenu& m) { m.pages[1].picture.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 720, 480)); },
       "Page 2 of the disc menu is not a picture of 720 x 576."},
      {"button outside", [](LDiscMenu& m) { m.pages[0].buttons[1].y = 560; },
       "Page 1 of the disc menu, button 2, lies outside the picture."},
      {"missing page", [](LDiscMenu& m) { m.pages[0].buttons[1].target = 2; },
       "Page 1 of the disc menu, button 2, leads nowhere on the disc."},
      {"missing neighbour", [](LDiscMenu& m) { m.pages[1].buttons[0].right = 7; },
       "Page 2 of the disc menu, button 1, has a neighbour the page lacks."},
      {"37 buttons",
       [](LDiscMenu& m) {
         m.pages[0].buttons.assign(37, discmenus::Button(10, 10, 20, 20, LDiscMenuAction::kPlayMovie, 0));
       },
       "Page 1 of the disc menu has 37 buttons; a DVD menu page has 1 to 36."},
      {"chapter the movie lacks", [](LDiscMenu& m) { m.pages[1].buttons[0].target = 5; },
       "A button of the disc menu plays chapter 6, which the movie does not have."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LCountedPtr<LDiscMenu> menu = discmenus::MakeMenu(576, 1);
    c.spoil(*menu);
    moviediscs::Movie movie(source);
    const std::string folder = dir.file(std::string("disc ") + c.name);
    LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "x", kSection);
    author.SetMenu(menu);
    movie.AddTo(author);
    moviediscs::Progress process;
    EXPECT_EQ(Process(process, author), kLProcessFailed);
    EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorNavigationFailed);
    EXPECT_NE(process.text.find(c.reason), std::string::npos) << process.text;
    EXPECT_EQ(qmtest::RunTool({"ls", "-A", folder + "/VIDEO_TS"}).out, "");
  }
}

}  // namespace
