/*
 * Builds and changes the style that text is drawn with, and finds the system font of the process.
 * The style holds the drawn size, while callers give and read logical sizes; SetSizef and GetSizef
 * convert between them by the face name and font id, so a change of either has to settle the size
 * again. The constructors that take a size go through Init, which makes the style first and then
 * has SetName look up the face. The attribute setters do nothing without a style. The system font
 * is looked up under a mutex and handed out as copies.
 */
#include "llib/gui/gui_font.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "llib/gen/utf8_text.h"
#include "llib/gui/font_lookup.h"
#include "platform/paint/font_faces.h"

namespace {

// Drawn size over logical size for the system font: 14 points are drawn at 10.5.
constexpr float kSystemSizeFactor = 0.75f;

// Sizes are kept as 16.16 fixed-point numbers, as the text engine's styles hold them.
double Quantised(float size) {
  double magnitude = std::fabs(double(size));
  // Infinity and NaN become 0, since neither can be held as a fixed-point number.
  if (!std::isfinite(magnitude)) magnitude = 0;
  // Rounds down to a multiple of 1/65536 and saturates at INT_MAX, which is just below 32768
  // points.
  double fixed = std::min(std::floor(magnitude * 65536), double(INT_MAX));
  return fixed / 65536;
}

// The one system font record. An id of 0 means not found yet, and the size of 13 stays when the
// desktop reports no font.
struct SystemFont {
  std::mutex mutex;
  char name[260] = {};
  uint32_t id = 0;
  uint32_t fond = 0;
  int size = 13;
};

SystemFont& TheSystemFont() {
  // Never deleted, so fonts used while static objects are destroyed at exit still find a live
  // mutex.
  static SystemFont* font = new SystemFont;
  return *font;
}

}  // namespace

LGuiFont::LGuiFont() = default;

LGuiFont::LGuiFont(float size, bool bold, bool underline, bool italic, const char* faceName,
                   bool strikethrough) {
  Init(size, bold, underline, italic, faceName, strikethrough);
}

LGuiFont::LGuiFont(int size, bool bold, bool underline, bool italic, const char* faceName,
                   bool strikethrough) {
  Init(float(size), bold, underline, italic, faceName, strikethrough);
}

LGuiFont::LGuiFont(int size, int weight, int reserved, bool underline, bool italic,
                   const char* faceName, bool strikethrough) {
  (void)reserved;
  Init(float(size), weight > 599, underline, italic, faceName, strikethrough);
}

void LGuiFont::Init(float size, bool bold, bool underline, bool italic, const char* faceName,
                    bool strikethrough) {
  // The name has to be in place before CreateFont, which reads it to decide between the full size
  // and 0.75 of it.
  if (faceName) LUTF8CopyCut(faceName_, faceName, 259);
  CreateFont(size, bold, underline, italic, strikethrough, platform::paint::Color{0, 0, 0, 1});
  if (faceName_[0]) {
    // SetName writes to faceName_ while reading its argument, so it gets a copy instead of the
    // member itself.
    std::string name = faceName_;
    SetName(name.c_str());
  }
}

LGuiFont::LGuiFont(const LGuiFont& other) {
  if (other.style_) SetFont(other);
}

LGuiFont& LGuiFont::operator=(const LGuiFont& other) {
  if (&other == this) return *this;
  // SetFont is skipped for an other without a style, so the old style has to go here; the flags,
  // name and id then stay.
  style_.reset();
  if (other.style_) SetFont(other);
  return *this;
}

void LGuiFont::SetFont(const LGuiFont& other) {
  if (&other == this) return;
  style_ = other.style_;
  if (!style_) return;
  opaqueBackground = other.opaqueBackground;
  outlined = other.outlined;
  backgroundColor = other.backgroundColor;
  std::memcpy(faceName_, other.faceName_, sizeof faceName_);
  fontId_ = other.fontId_;
}

int LGuiFont::CreateFont(float size, bool bold, bool underline, bool italic, bool strikethrough,
                         const platform::paint::Color& colour) {
  platform::paint::FontStyle style;
  style.size = Quantised(faceName_[0] ? size : size * kSystemSizeFactor);
  style.bold = bold;
  style.italic = italic;
  style.underline = underline;
  style.strikethrough = strikethrough;
  style.colour = colour;
  style_ = style;
  return 0;
}

void LGuiFont::CreateFromDialog(LWindow* window, int sizeDelta, bool bold, bool underline) {
  (void)window;
  style_.reset();
  GetSystemFont();
  CreateFont(float(GetSystemFontSize() + sizeDelta), bold, underline, false, false,
             platform::paint::Color{0, 0, 0, 1});
  char name[260];
  GetSystemFontName(name);
  if (name[0]) SetName(name);
}

// Works out the logical size under the old name, changes name and id, and then stores the size
// under the rule that now holds. A system font of 14 is stored as 10.5; finding a face turns that
// into 14, and losing the face again gives 10.5, while GetSizef answers 14 throughout.
int LGuiFont::SetName(const char* name) {
  uint32_t id = 0;
  bool found = name && *name && LGetMacFontID(id, name, true);
  // A face name without its id is only ever the one a constructor is about to look up, and
  // the size it was given is the full one.
  float logical =
      style_ ? float(faceName_[0] ? style_->size : style_->size / kSystemSizeFactor) : 0;
  if (found) {
    if (style_) style_->face = id;
    fontId_ = id;
    // Has to be read before the copy below. A font that already had a name keeps its stored size,
    // which is the full one.
    bool hadName = faceName_[0] != 0;
    LUTF8CopyCut(faceName_, name, 259);
    if (!hadName) SetSizef(logical);
  } else {
    if (style_) style_->face = 0;
    fontId_ = 0;
    faceName_[0] = 0;
    // Comes after the name and id are cleared, because SetSizef looks at both to choose the 0.75
    // rule.
    SetSizef(logical);
  }
  return 0;
}

bool LGuiFont::GetName(char* buffer, size_t size, bool systemWhenNone) const {
  // Without a buffer the call only tells whether the font has an id.
  if (!buffer || size == 0) return fontId_ != 0;
  buffer[0] = 0;
  if (fontId_ != 0) {
    LUTF8CopyCut(buffer, faceName_, size - 1);
    return true;
  }
  if (systemWhenNone) {
    // 260 bytes are required, since GetSystemFontName copies its whole name array whatever the
    // name's length.
    char system[260];
    GetSystemFontName(system);
    LUTF8CopyCut(buffer, system, size - 1);
  }
  return false;
}

void LGuiFont::SetSizef(float size) {
  if (style_) style_->size = Quantised(UsesSystemSize() ? size * kSystemSizeFactor : size);
}

float LGuiFont::GetSizef() const {
  if (!style_) return 0;
  return float(UsesSystemSize() ? style_->size / kSystemSizeFactor : style_->size);
}

void LGuiFont::SetBold(bool on) {
  if (style_) style_->bold = on;
}

void LGuiFont::SetItalic(bool on) {
  if (style_) style_->italic = on;
}

void LGuiFont::SetUnderline(bool on) {
  if (style_) style_->underline = on;
}

void LGuiFont::SetColor(const LGuiColorAlpha& colour) {
  if (style_) style_->colour = LGuiColorToNative(colour);
}

LGuiColor LGuiFont::GetColor() const {
  if (!style_) return LGuiColor();
  // Puts the 8-bit value in the high byte and leaves the low byte 0, so a full component of 1.0
  // becomes 0xFF00.
  auto channel = [](double v) { return uint16_t(int(v * 255) << 8); };
  return LGuiColor::FromChannels(channel(style_->colour.red), channel(style_->colour.green),
                                 channel(style_->colour.blue));
}

void LGuiFont::SetRenderingHint(bool antialiased) {
  if (style_) style_->antialias = antialiased;
}

void LGuiFont::GetSystemFont() {
  SystemFont& system = TheSystemFont();
  // The mutex is not recursive: the getters below call this function before they lock, and nothing
  // called from here may come back to it.
  std::lock_guard lock(system.mutex);
  // Only a successful lookup ends the search for good; after a failure the id is still 0 and the
  // next call tries again.
  if (system.id != 0) return;
  std::string themeName;
  double themeSize = 0;
  bool theme = platform::paint::GetDesktopFont(themeName, themeSize);
  uint32_t id = 0;
  const char* name = "Helvetica Neue";
  // Helvetica Neue is preferred even when the desktop names a font of its own. If neither is
  // installed, the record stays as it was.
  if (!LGetMacFontID(id, name, true)) {
    if (!theme || !LGetMacFontID(id, themeName.c_str(), true)) return;
    name = themeName.c_str();
  }
  LUTF8CopyCut(system.name, name, 259);
  system.id = id;
  system.fond = platform::paint::GetFontFaceFamilyNumber(id);
  // The desktop's size is used even when the face is Helvetica Neue.
  if (theme) system.size = int(std::lround(themeSize));
}

void LGuiFont::GetSystemFontName(char* buffer) {
  GetSystemFont();
  SystemFont& system = TheSystemFont();
  std::lock_guard lock(system.mutex);
  std::memcpy(buffer, system.name, sizeof system.name);
}

uint32_t LGuiFont::GetSystemFontID() {
  GetSystemFont();
  SystemFont& system = TheSystemFont();
  std::lock_guard lock(system.mutex);
  return system.id;
}

uint32_t LGuiFont::GetSystemFOND() {
  GetSystemFont();
  SystemFont& system = TheSystemFont();
  std::lock_guard lock(system.mutex);
  return system.fond;
}

int LGuiFont::GetSystemFontSize() {
  GetSystemFont();
  SystemFont& system = TheSystemFont();
  std::lock_guard lock(system.mutex);
  return system.size;
}

bool LGuiFontEx::SetFromFile(const char* path) {
  // A null or empty path answers false without asking the platform layer.
  return path && *path && platform::paint::AddFontFile(path);
}
