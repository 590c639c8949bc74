/*
 * Turns a menu design and its template into finished page pictures with their buttons.
 * LDiscMenuBuild checks the design, gives each page a Canvas of its own, paints the background
 * first and text and stills over it, takes the picture with Finish and links the buttons through
 * LDiscMenuSetNeighbours. A template box takes two ways: Canvas::Rect puts it into the upright
 * space of the shown frame for drawing, ButtonAt into stored pixels for the button. Both must
 * start from the same box, or a button would lie beside its picture.
 */
#include "llib/disc/disc_menu_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "llib/gen/utf16_text.h"
#include "llib/graphics/pixel_format.h"
#include "platform/paint/context.h"
#include "platform/paint/text_layout.h"

namespace {

namespace paint = platform::paint;

// The highest byte is alpha, then come red, green and blue, each brought to 0 to 1: 0x80102030
// gives alpha 128/255, about 0.5, and red 16/255.
paint::Color ColourOf(uint32_t argb) {
  return {double(argb >> 16 & 0xFF) / 255, double(argb >> 8 & 0xFF) / 255, double(argb & 0xFF) / 255,
          double(argb >> 24) / 255};
}

// A picture of a BGRA buffer, top row first whatever order the buffer keeps.
paint::Picture PictureOf(const LImageBuffer& image) {
  // A buffer of another format or without pixels gives a null picture, which Cover and Fit take as
  // nothing to draw.
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8 || image.GetWidth() < 1 || image.GetHeight() < 1)
    return paint::Picture();
  const int w = image.GetWidth(), h = image.GetHeight();
  // The rows are packed without gaps, so that the stride given below is exactly w * 4.
  std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    std::copy_n(image.GetPictureRow(y), size_t(w) * 4, rows.data() + size_t(y) * size_t(w) * 4);
  return paint::Picture::FromPixels(rows.data(), w, h, w * 4, paint::PixelLayout::kBGRAOpaque);
}

// One page being drawn: a context over the page's pixels whose user space is the shown
// frame (displayWidth x height, y up), squeezed into the stored width.
class Canvas {
public:
  Canvas(int width, int height, int displayWidth)
      : width_(width), height_(height), display_(displayWidth), pixels_(size_t(width) * size_t(height) * 4, 0) {
    context_ = paint::Context::CreateOverPixels(pixels_.data(), width, height, width * 4,
                                                paint::PixelLayout::kBGRAPremultiplied);
    // At 720x480 shown at 16:9 the display width is 853, so x shrinks by 720/853 and y stays; the
    // drawing methods can then work in undistorted shapes.
    if (context_) context_->ScaleCTM(double(width) / double(displayWidth), 1);
  }
  bool IsValid() const { return context_ != nullptr; }
  int DisplayWidth() const { return display_; }
  int Height() const { return height_; }

  // A template box (thousandths, y down) in the user space.
  paint::RectF Rect(const LDiscMenuTemplateBox& box) const {
    // At height 480 a box with y 100 and height 200 is 96 high, and its lower edge lies at 480 -
    // 48 - 96 = 336.
    const double w = box.width * display_ / 1000.0, h = box.height * height_ / 1000.0;
    return {box.x * display_ / 1000.0, height_ - box.y * height_ / 1000.0 - h, w, h};
  }
  paint::RectF Whole() const { return {0, 0, double(display_), double(height_)}; }

  void Fill(const paint::RectF& rect, uint32_t colour) {
    // With alpha 0 nothing is painted, so a button plate of such a colour leaves the background as
    // it is.
    if ((colour >> 24) == 0) return;
    context_->SetFillColor(ColourOf(colour));
    context_->FillRect(rect);
  }
  void Frame(const paint::RectF& rect, uint32_t colour, double line) {
    if ((colour >> 24) == 0) return;
    context_->SetStrokeColor(ColourOf(colour));
    context_->SetLineWidth(line);
    context_->StrokeRect(rect);
  }
  // The picture scaled to cover the rectangle, its excess cut evenly.
  void Cover(const paint::RectF& rect, const paint::Picture& picture) {
    if (picture.IsNull()) return;
    // The larger ratio leaves no gap: a 320x240 picture on 853x480 is scaled by 853/320, becomes
    // about 640 high and loses 80 at the top and at the bottom.
    const double scale = std::max(rect.width / picture.GetWidth(), rect.height / picture.GetHeight());
    const double w = picture.GetWidth() * scale, h = picture.GetHeight() * scale;
    // The clip must not outlast this picture, or later drawing on the page would be cut to the
    // same rectangle.
    context_->SaveGState();
    context_->ClipToRect(rect);
    context_->DrawPicture({rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h}, picture);
    context_->RestoreGState();
  }
  // A frame of the movie into the rectangle at the page's own shape, bars of the colour
  // beside it.
  void Fit(const paint::RectF& rect, const paint::Picture& picture, uint32_t bars) {
    Fill(rect, bars);
    if (picture.IsNull()) return;
    // The picture's own pixel counts are not used, since a stored 720x480 frame is not 3:2 when
    // shown. On a 768x576 page a rectangle of 200x180 gets a picture of 200x150 with bars of 15
    // above and below.
    const double shape = double(display_) / double(height_);
    double w = rect.width, h = rect.width / shape;
    if (h > rect.height) h = rect.height, w = rect.height * shape;
    context_->DrawPicture({rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h}, picture);
  }
  // One line of text centred upright in the rectangle, made smaller until it fits.
  void Text(const std::string& utf8, const paint::RectF& box, const LDiscMenuTextStyle& look) {
    if (utf8.empty() || box.IsEmpty()) return;
    // Words flush with a side keep off the edge the highlight is drawn on.
    const double inset = std::min(box.height * 0.3, box.width * 0.1);
    const paint::RectF rect{box.x + inset, box.y, box.width - 2 * inset, box.height};
    const std::u16string text = LUTF16FromUTF8(utf8.c_str(), utf8.size());
    paint::FontStyle style;
    style.size = std::max(6.0, look.size * height_ / 1000.0);
    style.bold = look.bold;
    style.italic = look.italic;
    style.colour = ColourOf(look.colour);
    // The size is part of the layout's style, so each try builds a new layout. Eleven steps of
    // 0.88 bring the text to about a quarter of its first size; the twelfth try draws in any case,
    // with the end cut off if need be.
    for (int attempt = 0; attempt < 12; ++attempt) {
      paint::TextLayout layout(text, style);
      if (!layout.IsValid()) return;
      layout.SetLineWidth(rect.width);
      layout.SetFlush(look.flush);
      double left = 0, right = 0;
      layout.GetLineBounds(0, uint32_t(text.size()), left, right);
      const double tall = layout.GetAscent() + layout.GetDescent();
      if ((right - left <= rect.width && tall <= rect.height * 1.05) || attempt == 11) {
        if (attempt == 11) layout.SetTruncateEnd(true);
        // With y up, the baseline lies one descent above the bottom of the centred line: in a box
        // 50 high, ascent 24 and descent 8 put it at 9 + 8 = 17.
        const double baseline = rect.y + (rect.height - tall) / 2 + layout.GetDescent();
        const bool outlined = (look.outline >> 24) != 0;
        // Set for each text, since an outlined title and a plain caption may share one context.
        context_->SetTextDrawingMode(outlined ? paint::TextDrawingMode::kFillStroke : paint::TextDrawingMode::kFill);
        context_->SetFillColor(ColourOf(look.colour));
        if (outlined) {
          context_->SetStrokeColor(ColourOf(look.outline));
          context_->SetLineWidth(std::max(1.5, style.size / 14));
        }
        layout.DrawLine(*context_, 0, uint32_t(text.size()), rect.x, baseline);
        return;
      }
      style.size *= 0.88;
    }
  }

  // The finished picture: straight BGRA, opaque.
  LImageBuffer Finish() {
    // The context has to be done with the pixels before they are read. It is gone afterwards, so
    // Finish is the last call a Canvas can take.
    context_->Flush();
    context_.reset();
    LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width_, height_));
    for (int y = 0; y < height_; ++y) {
      uint8_t* row = image.GetPictureRow(y);
      std::copy_n(pixels_.data() + size_t(y) * size_t(width_) * 4, size_t(width_) * 4, row);
      // Background has laid an opaque colour under everything, so the premultiplied values can
      // stand as straight ones.
      for (int x = 0; x < width_; ++x) row[4 * x + 3] = 0xFF;
    }
    return image;
  }

private:
  int width_, height_, display_;
  // Declared before context_, so that it is destroyed after the context that draws into it.
  std::vector<uint8_t> pixels_;
  std::unique_ptr<paint::Context> context_;
};

std::string SceneCaption(const std::string& pattern, int number) {
  std::string out = pattern;
  // Only the first "%d" is replaced, as plain text, so other percent signs in a caption stay; a
  // pattern without it is returned unchanged.
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
  return out;
}

LDiscMenuButton ButtonAt(const LDiscMenuTemplateBox& box, int width, int height, LDiscMenuAction action,
                         int target) {
  LDiscMenuButton b;
  b.x = box.x * width / 1000;
  b.y = box.y * height / 1000;
  // The width runs between two rounded edges, so boxes that touch still touch in pixels: at width
  // 720 a box at 333, 333 wide, covers 239 to 479, and one at 666 starts at 479. The result is at
  // least 1.
  b.width = std::max(1, std::min(width - b.x, (box.x + box.width) * width / 1000 - b.x));
  b.height = std::max(1, std::min(height - b.y, (box.y + box.height) * height / 1000 - b.y));
  b.action = action;
  b.target = target;
  return b;
}

void Background(Canvas& canvas, const LDiscMenuDesign& design, const paint::Picture& templatePicture) {
  const LDiscMenuTemplate& look = *design.look;
  // The template's alpha is overruled here, because the finished page must be opaque.
  canvas.Fill(canvas.Whole(), look.backgroundColour | 0xFF000000u);
  // The caller's buffer takes the template picture's place even when it cannot be read; then just
  // the colour remains.
  if (design.background != nullptr)
    canvas.Cover(canvas.Whole(), PictureOf(*design.background));
  else
    canvas.Cover(canvas.Whole(), templatePicture);
}

void Caption(Canvas& canvas, const LDiscMenuTemplate& look, const LDiscMenuTemplateBox& box, const std::string& text) {
  const paint::RectF rect = canvas.Rect(box);
  canvas.Fill(rect, look.buttonPlate);
  canvas.Text(text, rect, look.captionStyle);
}

// The reference points into captions, which must live as long as the result is used.
const std::string& CaptionOf(const LDiscMenuCaptions& captions, LDiscMenuButtonRole role) {
  switch (role) {
    case LDiscMenuButtonRole::kPlay: return captions.play;
    case LDiscMenuButtonRole::kScenes: return captions.scenes;
    case LDiscMenuButtonRole::kBack: return captions.back;
    case LDiscMenuButtonRole::kNext: return captions.next;
    case LDiscMenuButtonRole::kMainMenu: break;
  }
  return captions.mainMenu;
}

}  // namespace

int LDiscMenuScenePageCount(size_t chapters, int perPage) {
  // A template without chapter boxes gives perPage 0, which must not reach the division.
  if (chapters < 2 || perPage < 1) return 0;
  // Rounded up: 7 chapters at 6 to a page give 12 / 6 = 2 pages, 6 chapters give 11 / 6 = 1.
  return int((chapters + size_t(perPage) - 1) / size_t(perPage));
}

void LDiscMenuSetNeighbours(std::vector<LDiscMenuButton>& buttons) {
  struct Centre {
    double x, y;
  };
  std::vector<Centre> centres;
  for (const LDiscMenuButton& b : buttons) centres.push_back({b.x + b.width / 2.0, b.y + b.height / 2.0});
  // Direction vectors, y down: up, down, left, right.
  static const double kWays[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (size_t i = 0; i < buttons.size(); ++i) {
    // In the order of kWays, since way indexes both.
    int32_t* slots[4] = {&buttons[i].up, &buttons[i].down, &buttons[i].left, &buttons[i].right};
    for (int way = 0; way < 4; ++way) {
      double best = 0;
      int found = -1;
      for (size_t j = 0; j < buttons.size(); ++j) {
        if (j == i) continue;
        const double dx = centres[j].x - centres[i].x, dy = centres[j].y - centres[i].y;
        // How far the other centre lies in this direction, and below how far it lies off the
        // straight line. Half a pixel or less forward does not count, so buttons of one row are
        // not up or down from each other.
        const double along = dx * kWays[way][0] + dy * kWays[way][1];
        const double across = std::fabs(dx * kWays[way][1] - dy * kWays[way][0]);
        if (along <= 0.5) continue;
        // A button straight that way comes before a nearer one far to the side.
        const double score = along + 2.5 * across;
        // A button 150 down and 100 aside scores 400 and loses to one 300 straight down. On a tie
        // the earlier button stays.
        if (found < 0 || score < best) best = score, found = int(j);
      }
      *slots[way] = found;
    }
  }
}

bool LDiscMenuBuild(const LDiscMenuDesign& design, LDiscMenu& menu, std::string& error) {
  // Cleared before the checks, so a refused design does not leave the pages of an earlier one
  // behind.
  menu.pages.clear();
  if (design.look == nullptr) {
    error = "No menu template was chosen.";
    return false;
  }
  if (design.width < 64 || design.height < 64 || design.width > 4096 || design.height > 4096) {
    error = "The disc's frame size is not one a menu can be drawn at.";
    return false;
  }
  // Tried once up front, because Canvas::Text gives up silently and the pages would come out
  // without words.
  if (!paint::TextLayout(u"", paint::FontStyle()).IsValid()) {
    error = "The menu's text cannot be drawn without the text engine.";
    return false;
  }
  const LDiscMenuTemplate& look = *design.look;
  const int W = design.width, H = design.height;
  // The width the frame has when shown: height 480 gives 640 or 853, height 576 gives 768 or 1024.
  const int display = int(std::lround(H * (design.wide ? 16.0 / 9.0 : 4.0 / 3.0)));
  menu.wide = design.wide;
  menu.highlight.selected = look.selected;
  menu.highlight.activated = look.activated;
  const paint::Picture templatePicture =
      look.background.empty() ? paint::Picture() : paint::Picture::FromFile(look.background.c_str());

  const int perPage = std::min<int>(kLDiscMenuChaptersPerPage, int(look.chapters.size()));
  // Needed before the main page is drawn, as it decides whether that page has a "Scenes" button.
  const int scenePages = LDiscMenuScenePageCount(design.chapters.size(), perPage);

  {
    Canvas canvas(W, H, display);
    if (!canvas.IsValid()) {
      error = "The menu's pictures could not be drawn.";
      return false;
    }
    Background(canvas, design, templatePicture);
    canvas.Text(design.title, canvas.Rect(look.title), look.titleStyle);
    LDiscMenuPage page;
    for (const LDiscMenuTemplateButton& b : look.mainButtons) {
      // Targets of kShowPage are indices into menu.pages, so 1 is the first scene page. Roles that
      // do not apply are skipped before their caption is drawn.
      if (b.role == LDiscMenuButtonRole::kPlay)
        page.buttons.push_back(ButtonAt(b.box, W, H, LDiscMenuAction::kPlayMovie, 0));
      else if (b.role == LDiscMenuButtonRole::kScenes && scenePages > 0)
        page.buttons.push_back(ButtonAt(b.box, W, H, LDiscMenuAction::kShowPage, 1));
      else
        continue;
      Caption(canvas, look, b.box, CaptionOf(design.captions, b.role));
    }
    page.picture = canvas.Finish();
    // Neighbours are indices into the page's buttons, so this waits until the list is complete.
    LDiscMenuSetNeighbours(page.buttons);
    menu.pages.push_back(std::move(page));
  }

  // p is also the page's index in menu.pages, which the targets below rely on.
  for (int p = 1; p <= scenePages; ++p) {
    Canvas canvas(W, H, display);
    if (!canvas.IsValid()) {
      error = "The menu's pictures could not be drawn.";
      return false;
    }
    Background(canvas, design, templatePicture);
    canvas.Text(design.captions.scenes, canvas.Rect(look.sceneHeading.IsEmpty() ? look.title : look.sceneHeading),
                look.titleStyle);
    LDiscMenuPage page;
    const size_t first = size_t(p - 1) * size_t(perPage);
    for (int k = 0; k < perPage && first + size_t(k) < design.chapters.size(); ++k) {
      const size_t chapter = first + size_t(k);
      const LDiscMenuTemplateBox& box = look.chapters[size_t(k)];
      // The still above, its caption in the box's lowest line.
      const int captionHeight = std::min(box.height / 2, look.captionStyle.size * 14 / 10);
      LDiscMenuTemplateBox still = box, label = box;
      still.height = box.height - captionHeight;
      label.y = box.y + still.height;
      label.height = captionHeight;
      LImageBuffer frame;
      paint::Picture picture;
      // Without a reader or a frame the picture stays null, and Fit paints only the background
      // colour.
      if (design.stills && design.stills(design.chapters[chapter], frame)) picture = PictureOf(frame);
      const paint::RectF stillRect = canvas.Rect(still);
      canvas.Fit(stillRect, picture, look.backgroundColour | 0xFF000000u);
      canvas.Frame(stillRect, look.stillFrame, std::max(1.0, H / 240.0));
      // The caption counts chapters from 1, the button's target below from 0.
      canvas.Text(SceneCaption(design.captions.scene, int(chapter) + 1), canvas.Rect(label), look.captionStyle);
      page.buttons.push_back(ButtonAt(box, W, H, LDiscMenuAction::kPlayChapter, int(chapter)));
    }
    for (const LDiscMenuTemplateButton& b : look.sceneButtons) {
      int target = -1;
      // Page 1 gets no "Back", since the page before it is the main menu, which has its own
      // button. A target left at -1 means no button and no caption.
      if (b.role == LDiscMenuButtonRole::kBack && p > 1) target = p - 1;
      if (b.role == LDiscMenuButtonRole::kNext && p < scenePages) target = p + 1;
      if (b.role == LDiscMenuButtonRole::kMainMenu) target = 0;
      if (target < 0) continue;
      page.buttons.push_back(ButtonAt(b.box, W, H, LDiscMenuAction::kShowPage, target));
      Caption(canvas, look, b.box, CaptionOf(design.captions, b.role));
    }
    page.picture = canvas.Finish();
    LDiscMenuSetNeighbours(page.buttons);
    menu.pages.push_back(std::move(page));
  }
  return true;
}
