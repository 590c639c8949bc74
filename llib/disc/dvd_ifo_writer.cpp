#include "llib/disc/dvd_ifo_writer.h"

#include <array>
#include <cstring>
#include <memory>

#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"

namespace {

constexpr size_t kSector = 2048;
constexpr size_t kPGCHeader = 0xEC;
constexpr size_t kVideoAttributes = 2, kAudioAttributes = 8, kSubpictureAttributes = 6;
// The subpicture colours as the encoder picks them (0xRRGGBB): the 16 it chooses from.
constexpr int kPaletteSize = 16;
constexpr uint32_t kSubpictureColours[kPaletteSize] = {
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    0x808000, 0x8080FF, 0x800080, 0x80FF80, 0x008080, 0xFF8080, 0x555555, 0xAAAAAA};

class Image {
public:
  std::vector<uint8_t> bytes;
  void Need(size_t end) {
    if (bytes.size() < end) bytes.resize(end, 0);
  }
  void U8(size_t at, uint32_t v) {
    Need(at + 1);
    bytes[at] = uint8_t(v);
  }
  void U16(size_t at, uint32_t v) {
    U8(at, v >> 8);
    U8(at + 1, v);
  }
  void U32(size_t at, uint32_t v) {
    U16(at, v >> 16);
    U16(at + 2, v);
  }
  void Text(size_t at, const char* text) {
    Need(at + strlen(text));
    memcpy(bytes.data() + at, text, strlen(text));
  }
  void Bytes(size_t at, const std::vector<uint8_t>& b) {
    Need(at + b.size());
    memcpy(bytes.data() + at, b.data(), b.size());
  }
  // The next whole sector: where the following table starts.
  uint32_t NextSector() {
    const size_t sectors = (bytes.size() + kSector - 1) / kSector;
    Need(sectors * kSector);
    return uint32_t(sectors);
  }
};

// A colour table entry: 0, Y, Cr, Cb (studio range).
uint32_t ColourYCrCb(uint32_t rgb) {
  const double r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  const auto byte = [](double v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); };
  const uint32_t y = byte(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256);
  const uint32_t cr = byte(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256);
  const uint32_t cb = byte(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256);
  return y << 16 | cr << 8 | cb;
}

std::vector<uint8_t> VideoAttributes(const LDVDTitleLayout& l) {
  // MPEG-2; NTSC or PAL; 4:3 (neither pan-scan nor letterbox offered) or 16:9 (letterbox
  // only); 720 pixels wide.
  return {uint8_t(1 << 6 | (l.pal ? 1 : 0) << 4 | (l.wide ? 3 : 0) << 2 | (l.wide ? 2 : 3)), 0};
}

std::vector<uint8_t> AudioAttributes(const LDVDTitleLayout& l) {
  // AC-3 at 48 kHz, no language given.
  return {0x00, uint8_t((l.audioChannels > 0 ? l.audioChannels : 2) - 1), 0, 0, 0, 0, 0, 0};
}

std::vector<uint8_t> SubpictureAttributes(const std::string& language) {
  std::vector<uint8_t> a(kSubpictureAttributes, 0);
  if (language.size() == 2) {
    a[0] = 1;  // a language code follows
    a[2] = uint8_t(language[0]);
    a[3] = uint8_t(language[1]);
  }
  return a;
}

// The streams' attributes as the title-set and VTS attribute tables hold them: video at
// 0, the sound count at 3 and the sound attributes at 4, the subpicture count at
// subpictureCount, their attributes after it.
void StreamAttributes(Image& img, size_t at, size_t subpictureCount, const LDVDTitleLayout& l) {
  img.Bytes(at, VideoAttributes(l));
  if (l.audioChannels > 0) {
    img.U8(at + 3, 1);
    img.Bytes(at + 4, AudioAttributes(l));
  }
  img.U8(subpictureCount, uint8_t(l.subpictureLanguages.size()));
  for (size_t i = 0; i < l.subpictureLanguages.size(); ++i)
    img.Bytes(subpictureCount + 1 + kSubpictureAttributes * i,
              SubpictureAttributes(l.subpictureLanguages[i]));
}

// The chain's command table after what the chain holds so far.
void PutCommands(Image& p, const std::vector<LDVDCommand>& pre,
                 const std::vector<LDVDCommand>& post) {
  p.Need(kPGCHeader);
  const size_t at = p.bytes.size();
  const size_t count = pre.size() + post.size();
  p.U16(0xE4, uint32_t(at));
  p.U16(at, uint32_t(pre.size()));
  p.U16(at + 2, uint32_t(post.size()));
  p.U16(at + 6, uint32_t(8 + 8 * count - 1));
  p.Need(at + 8 + 8 * count);
  size_t i = 0;
  for (const std::vector<LDVDCommand>* list : {&pre, &post})
    for (const LDVDCommand& c : *list) p.Bytes(at + 8 + 8 * i++, {c.begin(), c.end()});
}

// The title's program chain: one program and one cell per chapter. With menus, its
// pre-commands start the program that register 0 names (the entry chains set it) and its
// end returns to the main menu.
std::vector<uint8_t> TitleChain(const LDVDTitleLayout& l, const LDVDMenuLayout* menus) {
  Image p;
  const size_t cells = l.cells.size();
  p.U8(2, uint32_t(cells));
  p.U8(3, uint32_t(cells));
  p.U32(4, LDVDTimeCode(l.Duration(), l.pal));
  if (l.audioChannels > 0) p.U16(0x0C, 0x8000);
  for (size_t i = 0; i < l.subpictureLanguages.size() && i < 32; ++i) {
    const uint32_t n = uint32_t(i);
    p.U32(0x1C + 4 * i, 0x80000000u | n << 24 | n << 16 | n << 8 | n);
  }
  for (int i = 0; i < kPaletteSize; ++i)
    p.U32(0xA4 + 4 * size_t(i), ColourYCrCb(kSubpictureColours[i]));
  const size_t map = kPGCHeader;
  const size_t playback = map + (cells + 1) / 2 * 2;
  const size_t position = playback + 24 * cells;
  p.U16(0xE6, uint32_t(map));
  p.U16(0xE8, uint32_t(playback));
  p.U16(0xEA, uint32_t(position));
  for (size_t c = 0; c < cells; ++c) {
    p.U8(map + c, uint32_t(c + 1));
    const LDVDVobu& first = l.vobus[l.cells[c]];
    const LDVDVobu& last = l.vobus[l.CellEnd(c) - 1];
    const size_t at = playback + 24 * c;
    // The first cell starts the clock; the others follow seamlessly.
    p.U8(at, c == 0 ? 0x02 : 0x08);
    p.U32(at + 4, LDVDTimeCode(last.end - first.start, l.pal));
    p.U32(at + 8, uint32_t(first.sector));
    p.U32(at + 16, uint32_t(last.sector));
    p.U32(at + 20, uint32_t(last.lastSector));
    p.U16(position + 4 * c, 1);
    p.U8(position + 4 * c + 3, uint32_t(c + 1));
  }
  p.Need(position + 4 * cells);
  if (menus) {
    std::vector<LDVDCommand> pre;
    for (int program : menus->entries)
      if (program > 1) pre.push_back(dvdcmd::LinkChapterIfRegister0Is(program));
    PutCommands(p, pre, {dvdcmd::CallTitleMenu()});
  }
  return p.bytes;
}

// A menu page's chain: its one cell held for ever or played again, the remote on button 1
// when the page comes up.
std::vector<uint8_t> MenuChain(const LDVDMenuLayout& m, size_t index, bool pal) {
  Image p;
  const LDVDMenuPage& page = m.pages[index];
  const LDVDVobu& first = page.vobus.front();
  const LDVDVobu& last = page.vobus.back();
  const uint32_t time = LDVDTimeCode(last.end - first.start, pal);
  p.U8(2, 1);
  p.U8(3, 1);
  p.U32(4, time);
  if (m.sound) p.U16(0x0C, 0x8000);
  p.U32(0x1C, 0x80000000u);
  for (size_t i = 0; i < m.colours.size(); ++i) p.U32(0xA4 + 4 * i, ColourYCrCb(m.colours[i]));
  const size_t map = kPGCHeader, playback = map + 2, position = playback + 24;
  p.U16(0xE6, uint32_t(map));
  p.U16(0xE8, uint32_t(playback));
  p.U16(0xEA, uint32_t(position));
  p.U8(map, 1);
  p.U8(playback, 0x02);
  if (page.still) p.U8(playback + 2, 0xFF);
  p.U32(playback + 4, time);
  p.U32(playback + 8, uint32_t(first.sector));
  p.U32(playback + 16, uint32_t(last.sector));
  p.U32(playback + 20, uint32_t(last.lastSector));
  p.U16(position, uint32_t(index + 1));
  p.U8(position + 3, 1);
  p.Need(position + 4);
  PutCommands(p, {dvdcmd::SelectButton(1)},
              page.still ? std::vector<LDVDCommand>{} : std::vector<LDVDCommand>{dvdcmd::LinkFirstCell()});
  return p.bytes;
}

// A chain of commands only.
std::vector<uint8_t> CommandChain(const std::vector<LDVDCommand>& pre) {
  Image p;
  PutCommands(p, pre, {});
  return p.bytes;
}

// A menu table of one language unit whose first chain is the entry of menu `entry`
// (2 the title menu, 3 a title set's root menu); exists: the unit's menu flags.
std::vector<uint8_t> MenuTable(const std::vector<std::vector<uint8_t>>& chains, uint8_t entry,
                               uint8_t exists) {
  Image t;
  t.U16(0, 1);
  t.Text(8, "en");
  t.U8(11, exists);
  constexpr size_t lu = 16;
  t.U32(12, lu);
  t.U16(lu, uint32_t(chains.size()));
  size_t at = 8 + 8 * chains.size();
  for (size_t i = 0; i < chains.size(); ++i) {
    t.U32(lu + 8 + 8 * i, i == 0 ? uint32_t(0x80 | entry) << 24 : 0);
    t.U32(lu + 12 + 8 * i, uint32_t(at));
    t.Bytes(lu + at, chains[i]);
    at += chains[i].size();
  }
  t.Need(lu + at);
  t.U32(lu + 4, uint32_t(at - 1));
  t.U32(4, uint32_t(lu + at - 1));
  return t.bytes;
}

}  // namespace

std::vector<uint8_t> LDVDMakeTitleSet(const LDVDTitleLayout& l, const LDVDMenuLayout* menus) {
  Image img;
  img.Text(0, "DVDVIDEO-VTS");
  img.U8(0x21, 0x11);
  img.U32(0x80, 0x3FF);
  img.Bytes(0x100, VideoAttributes(l));
  StreamAttributes(img, 0x200, 0x255, l);
  const size_t cells = l.cells.size();

  // Part-of-title table: chapter k is program k of chain 1.
  const uint32_t ptt = img.NextSector();
  {
    const size_t at = size_t(ptt) * kSector;
    img.U16(at, 1);
    img.U32(at + 4, uint32_t(12 + 4 * cells - 1));
    img.U32(at + 8, 12);
    for (size_t c = 0; c < cells; ++c) {
      img.U16(at + 12 + 4 * c, 1);
      img.U16(at + 14 + 4 * c, uint32_t(c + 1));
    }
  }
  const uint32_t pgcit = img.NextSector();
  {
    const size_t at = size_t(pgcit) * kSector;
    std::vector<uint8_t> chain = TitleChain(l, menus);
    img.U16(at, 1);
    img.U32(at + 4, uint32_t(16 + chain.size() - 1));
    img.U8(at + 8, 0x81);  // the entry chain of title 1
    img.U32(at + 12, 16);
    img.Bytes(at + 16, chain);
  }
  // Time map: the unit shown at every time step, the step so that at most 2048 are needed.
  const uint32_t tmapt = img.NextSector();
  {
    const size_t at = size_t(tmapt) * kSector;
    const int64_t seconds = l.Duration() / kLDVDClock;
    const int64_t step = seconds / 2048 + 1;
    const size_t entries = size_t(seconds / step);
    img.U16(at, 1);
    img.U32(at + 4, uint32_t(16 + 4 * entries - 1));
    img.U32(at + 8, 12);
    img.U8(at + 12, uint32_t(step));
    img.U16(at + 14, uint32_t(entries));
    size_t unit = 0;
    for (size_t e = 0; e < entries; ++e) {
      const int64_t t = l.vobus.front().start + int64_t(e + 1) * step * kLDVDClock;
      while (unit + 1 < l.vobus.size() && l.vobus[unit + 1].start <= t) ++unit;
      img.U32(at + 16 + 4 * e, uint32_t(l.vobus[unit].sector));
    }
  }
  const uint32_t cadt = img.NextSector();
  {
    const size_t at = size_t(cadt) * kSector;
    img.U16(at, 1);
    img.U32(at + 4, uint32_t(8 + 12 * cells - 1));
    for (size_t c = 0; c < cells; ++c) {
      const size_t e = at + 8 + 12 * c;
      img.U16(e, 1);
      img.U8(e + 2, uint32_t(c + 1));
      img.U32(e + 4, uint32_t(l.vobus[l.cells[c]].sector));
      img.U32(e + 8, uint32_t(l.vobus[l.CellEnd(c) - 1].lastSector));
    }
  }
  const uint32_t admap = img.NextSector();
  {
    const size_t at = size_t(admap) * kSector;
    img.U32(at, uint32_t(4 + 4 * l.vobus.size() - 1));
    for (size_t i = 0; i < l.vobus.size(); ++i)
      img.U32(at + 4 + 4 * i, uint32_t(l.vobus[i].sector));
  }
  // The remote's menu key in the movie: a root menu that goes to the main menu.
  uint32_t root = 0;
  if (menus) {
    root = img.NextSector();
    img.Bytes(size_t(root) * kSector,
              MenuTable({CommandChain({dvdcmd::JumpTitleMenu()})}, 3, 0x80));
  }
  const uint32_t sectors = img.NextSector();
  img.U32(0xD0, root);
  img.U32(0x0C, uint32_t(2 * sectors + l.TotalSectors() - 1));
  img.U32(0x1C, sectors - 1);
  img.U32(0xC4, sectors);
  img.U32(0xC8, ptt);
  img.U32(0xCC, pgcit);
  img.U32(0xD4, tmapt);
  img.U32(0xE0, cadt);
  img.U32(0xE4, admap);
  return img.bytes;
}

std::vector<uint8_t> LDVDMakeVideoManager(const LDVDTitleLayout& l, const LDVDMenuLayout* menus) {
  Image img;
  img.Text(0, "DVDVIDEO-VMG");
  img.U8(0x21, 0x11);
  img.U16(0x26, 1);  // volumes
  img.U16(0x28, 1);  // this volume
  img.U8(0x2A, 1);   // side
  img.U16(0x3E, 1);  // title sets
  img.Text(0x40, "Qumara Video Editor");
  // First play: the main menu, or title 1 without menus.
  const size_t fp = 0x400;
  img.U16(fp + 0xE4, uint32_t(kPGCHeader));
  const size_t commands = fp + kPGCHeader;
  img.U16(commands, 1);
  img.U16(commands + 6, 15);
  const LDVDCommand first = menus ? dvdcmd::JumpTitleMenu() : dvdcmd::JumpTitle(1);
  img.Bytes(commands + 8, {first.begin(), first.end()});
  img.U32(0x80, uint32_t(commands + 16 - 1));
  img.U32(0x84, uint32_t(fp));
  if (menus) {
    LDVDTitleLayout look = l;
    look.wide = menus->wide;
    look.audioChannels = 2;
    img.Bytes(0x100, VideoAttributes(look));
    if (menus->sound) {
      img.U8(0x103, 1);
      img.Bytes(0x104, AudioAttributes(look));
    }
    img.U8(0x155, 1);
  }

  const uint32_t srpt = img.NextSector();
  {
    const size_t at = size_t(srpt) * kSector;
    img.U16(at, 1);
    img.U32(at + 4, 8 + 12 - 1);
    // With menus, the title's own commands jump (its pre- and post-commands).
    img.U8(at + 8, menus ? 0x14 : 0);
    img.U8(at + 9, 1);  // angles
    img.U16(at + 10, uint32_t(l.cells.size()));
    img.U8(at + 14, 1);  // title set 1
    img.U8(at + 15, 1);  // its title 1
  }
  const uint32_t atrt = img.NextSector();
  {
    const size_t at = size_t(atrt) * kSector;
    constexpr uint32_t kAttributes = 542;
    img.U16(at, 1);
    img.U32(at + 4, 12 + kAttributes - 1);
    img.U32(at + 8, 12);
    const size_t a = at + 12;
    img.U32(a, kAttributes - 1);
    img.Bytes(a + 8, VideoAttributes(l));
    StreamAttributes(img, a + 264, a + 349, l);
  }
  uint32_t pgciut = 0, cadt = 0, admap = 0;
  if (menus) {
    std::vector<std::vector<uint8_t>> chains;
    for (size_t p = 0; p < menus->pages.size(); ++p) chains.push_back(MenuChain(*menus, p, l.pal));
    for (int program : menus->entries)
      chains.push_back(CommandChain(
          {dvdcmd::SetRegister0(program > 1 ? program : 0), dvdcmd::JumpTitle(1)}));
    pgciut = img.NextSector();
    img.Bytes(size_t(pgciut) * kSector, MenuTable(chains, 2, 0x80));
    // Each page its own VOB of one cell; sectors from the start of VIDEO_TS.VOB.
    cadt = img.NextSector();
    size_t at = size_t(cadt) * kSector;
    const size_t pages = menus->pages.size();
    img.U16(at, uint32_t(pages));
    img.U32(at + 4, uint32_t(8 + 12 * pages - 1));
    for (size_t p = 0; p < pages; ++p) {
      const size_t e = at + 8 + 12 * p;
      img.U16(e, uint32_t(p + 1));
      img.U8(e + 2, 1);
      img.U32(e + 4, uint32_t(menus->pages[p].vobus.front().sector));
      img.U32(e + 8, uint32_t(menus->pages[p].vobus.back().lastSector));
    }
    admap = img.NextSector();
    at = size_t(admap) * kSector;
    size_t units = 0;
    for (const LDVDMenuPage& page : menus->pages)
      for (const LDVDVobu& v : page.vobus) img.U32(at + 4 + 4 * units++, uint32_t(v.sector));
    img.U32(at, uint32_t(4 + 4 * units - 1));
  }
  const uint32_t sectors = img.NextSector();
  const uint32_t vob = menus ? uint32_t(menus->TotalSectors()) : 0;
  // The title set follows the manager, its menus and its copy.
  img.U32(size_t(srpt) * kSector + 16, 2 * sectors + vob);
  img.U32(0x0C, 2 * sectors + vob - 1);
  img.U32(0x1C, sectors - 1);
  img.U32(0xC0, menus ? sectors : 0);
  img.U32(0xC4, srpt);
  img.U32(0xC8, pgciut);
  img.U32(0xD0, atrt);
  img.U32(0xD8, cadt);
  img.U32(0xDC, admap);
  return img.bytes;
}

bool LDVDWriteNavigation(const char* folder, const LDVDTitleLayout& layout, std::string& error,
                         const LDVDMenuLayout* menus) {
  const std::vector<uint8_t> titleSet = LDVDMakeTitleSet(layout, menus),
                             manager = LDVDMakeVideoManager(layout, menus);
  struct File {
    const char* name;
    const std::vector<uint8_t>* bytes;
  };
  const std::array<File, 4> files = {{{"VTS_01_0.IFO", &titleSet},
                                      {"VTS_01_0.BUP", &titleSet},
                                      {"VIDEO_TS.BUP", &manager},
                                      {"VIDEO_TS.IFO", &manager}}};
  std::array<std::unique_ptr<LAtomicFileWriter>, 4> writers;
  for (size_t i = 0; i < files.size(); ++i) {
    LFilePathBuffer path;
    if (!LFile::MakeFilePath(path, folder, files[i].name)) {
      error =
          std::string("The path of \"") + files[i].name + "\" in \"" + folder + "\" is too long.";
      return false;
    }
    writers[i] = std::make_unique<LAtomicFileWriter>();
    const std::vector<uint8_t>& bytes = *files[i].bytes;
    if (!writers[i]->Open(path) || writers[i]->Write(bytes.data(), bytes.size()) != bytes.size() ||
        writers[i]->HasFailed()) {
      error = std::string("The disc navigation \"") + path + "\" could not be written.";
      return false;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!writers[i]->Commit()) {
      error = std::string("The disc navigation \"") + writers[i]->GetTargetPath() +
              "\" could not be written.";
      return false;
    }
  }
  return true;
}
