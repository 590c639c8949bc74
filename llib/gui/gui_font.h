// LGuiFont: a font as painted text uses it: the text engine's style (size, bold, italic,
// underline, strikethrough, face, colour, antialiasing), a face name (empty: the system
// font) with its font id, and what painting adds: an opaque background with its colour, and
// an outline with its colour and width. Sizes given and read are logical points; the system
// font (no face name or no font id) is drawn at 0.75 of them, a named face at the full size.
// The system font itself is the desktop's general font, looked up once for the process.
#pragma once

#include <cstdint>
#include <optional>

#include "llib/gen/gui_color.h"
#include "llib/gui/gui_color.h"
#include "platform/paint/font_style.h"

class LWindow;

class LGuiFont {
public:
  // No style.
  LGuiFont();
  LGuiFont(float size, bool bold = false, bool underline = false, bool italic = false,
           const char* faceName = nullptr, bool strikethrough = false);
  LGuiFont(int size, bool bold = false, bool underline = false, bool italic = false,
           const char* faceName = nullptr, bool strikethrough = false);
  // Bold when weight is above 599; the third argument is not used.
  LGuiFont(int size, int weight, int reserved, bool underline, bool italic, const char* faceName,
           bool strikethrough = false);
  // The defaults, then SetFont (other) when the other has a style.
  LGuiFont(const LGuiFont& other);
  // An other without a style leaves this font without one.
  LGuiFont& operator=(const LGuiFont& other);
  ~LGuiFont() = default;

  // The other's style, flags, background colour, face name and font id; not its outline
  // colour and width. An other without a style leaves this font without one and the rest
  // as it was.
  void SetFont(const LGuiFont& other);
  // A new style with these attributes and no face (0 on success).
  int CreateFont(float size, bool bold, bool underline, bool italic, bool strikethrough,
                 const platform::paint::Color& colour);
  // The system font's size plus sizeDelta, black, in the system font by name.
  void CreateFromDialog(LWindow* window, int sizeDelta, bool bold, bool underline);
  // The installed face of that name, keeping the logical size; a name that is not installed
  // leaves the system font at the same logical size. Returns 0.
  int SetName(const char* name);
  // The face name (cut to size - 1 bytes) when the font has a font id; otherwise the system
  // font's name when asked, else "". True when the font has a font id.
  bool GetName(char* buffer, size_t size, bool systemWhenNone) const;
  const char* GetFaceName() const { return faceName_; }
  uint32_t GetFontID() const { return fontId_; }

  void SetSizef(float size);
  void SetSize(int size) { SetSizef(float(size)); }
  // 0 without a style.
  float GetSizef() const;
  int GetSize() const { return int(GetSizef()); }

  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  bool IsBold() const { return style_ && style_->bold; }
  bool IsItalic() const { return style_ && style_->italic; }
  bool IsUnderlined() const { return style_ && style_->underline; }
  void SetColor(const LGuiColorAlpha& colour);
  void SetColor(const LGuiColorRef& colour) { SetColor(LGuiColorAlpha(colour, 255)); }
  // Black without a style.
  LGuiColor GetColor() const;
  void SetOutlineColor(const LGuiColorAlpha& colour) { outlineColor = colour; }
  void SetRenderingHint(bool antialiased);

  bool HasStyle() const { return style_.has_value(); }
  // The style as the text engine takes it (size in engine points); null without one.
  const platform::paint::FontStyle* GetStyle() const { return style_ ? &*style_ : nullptr; }

  // The system font, filled on first use.
  static void GetSystemFont();
  static void GetSystemFontName(char* buffer);  // 260 bytes
  static uint32_t GetSystemFontID();
  static uint32_t GetSystemFOND();
  static int GetSystemFontSize();

  bool opaqueBackground = false;
  bool outlined = false;
  LGuiColorAlpha backgroundColor{0, 0, 0, 255};
  LGuiColorAlpha outlineColor{0, 0, 0, 255};
  float outlineWidth = 1.5f;

private:
  void Init(float size, bool bold, bool underline, bool italic, const char* faceName,
            bool strikethrough);
  // The system font's rule: drawn at 0.75 of the logical size.
  bool UsesSystemSize() const { return faceName_[0] == 0 || fontId_ == 0; }

  std::optional<platform::paint::FontStyle> style_;
  char faceName_[260] = {};
  uint32_t fontId_ = 0;
};

// A font that can also bring faces of its own.
class LGuiFontEx {
public:
  LGuiFontEx() = default;
  explicit LGuiFontEx(const LGuiFont& font) : font(font) {}
  // Makes the faces of the font file drawable by this process only; the font is unchanged.
  bool SetFromFile(const char* path);

  LGuiFont font;
};
