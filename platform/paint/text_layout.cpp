/*
 * Lays out ranges of a text as single lines with Qt, measures them, and draws them through the
 * context's painter. LineOf looks for a range in the layout's own list, then in the calling
 * thread's cache, and shapes it only when both miss. Bounds and drawing go through it with the
 * same arguments, so the line measured is the line drawn. Qt works in unscaled units here: widths
 * are divided by the style's matrix scale on the way in, and results are multiplied by it on the
 * way out. Without a QGuiApplication a layout has no engine, and its methods return zeros or do
 * nothing.
 */
#include "platform/paint/text_layout.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "platform/paint/context_qt.h"
#include "platform/paint/font_faces_qt.h"
#include "platform/paint/text_qt.h"

namespace platform::paint {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kZeroWidthSpace = 0x200B;
// Wider than any line: lines that must not wrap get it as their width.
constexpr double kNoWidth = 1e6;

// A plain QCoreApplication is not enough, because Qt's fonts need the GUI application. The cast
// also gives null when there is no application at all.
bool HaveApplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

struct FontEntry {
  QFont font;
  // QFontMetricsF has no default constructor, so it starts from a default font until MakeFontEntry
  // assigns the real metrics.
  QFontMetricsF metrics{QFont()};
  // Becomes the start of the key of every line laid out in this font.
  std::string key;
  double ascent = 0;
  double descent = 0;
};

// One range of a text laid out as one line, in the layout's own units (before the style's
// matrix scale), its origin the start of the line width and its baseline at 0.
struct LineEntry {
  // Kept whole: Qt draws a laid-out line faster than glyph runs taken out of it.
  std::unique_ptr<QTextLayout> layout;
  double baseline = 0;  // where Qt put the baseline below the line's top
  double offset = 0;    // from the start of the line width to the start of the text
  // Bounds measured from the start of the line width, including glyph parts that reach beyond
  // their advance. Left can be negative.
  double left = 0;
  double right = 0;
};

// Laid-out lines and fonts of one thread. Qt's font engines belong to the thread that uses
// them, so nothing here is shared between threads.
class ThreadCache {
public:
  static constexpr size_t kLines = 2048;
  static constexpr size_t kFonts = 256;

  // A hit moves the line to the front, which keeps the least recently used one at the back for
  // PutLine to drop. Splicing relinks the node without invalidating its iterator, so the index
  // stays right.
  std::shared_ptr<const LineEntry> FindLine(const std::string& key) {
    auto found = lineIndex_.find(key);
    if (found == lineIndex_.end()) return nullptr;
    lines_.splice(lines_.begin(), lines_, found->second);
    return found->second->second;
  }
  // The key must not be in the cache yet: a second node for it would leave the older one in the
  // list without an index entry. LineOf calls this only after FindLine has missed.
  void PutLine(const std::string& key, std::shared_ptr<const LineEntry> line) {
    lines_.emplace_front(key, std::move(line));
    lineIndex_[key] = lines_.begin();
    if (lines_.size() > kLines) {
      lineIndex_.erase(lines_.back().first);
      lines_.pop_back();
    }
  }
  // Returns the slot for the key, empty when it is new, for the caller to fill. A new key arriving
  // at a full cache empties the whole map, so the reference must not be kept across another call.
  // Layouts hold their own shared pointer to the entry and are not affected.
  std::shared_ptr<const FontEntry>& Font(const std::string& key) {
    if (fonts_.size() >= kFonts && !fonts_.count(key)) fonts_.clear();
    return fonts_[key];
  }
  void Clear() {
    lineIndex_.clear();
    lines_.clear();
    fonts_.clear();
  }

private:
  std::list<std::pair<std::string, std::shared_ptr<const LineEntry>>> lines_;
  std::unordered_map<std::string, decltype(lines_)::iterator> lineIndex_;
  std::unordered_map<std::string, std::shared_ptr<const FontEntry>> fonts_;
};

ThreadCache* mainThreadCache = nullptr;

// The main thread's cache goes with the application object, before Qt's fonts do.
void ClearMainThreadCache() {
  if (mainThreadCache) mainThreadCache->Clear();
}

ThreadCache& Cache() {
  thread_local ThreadCache cache;
  thread_local bool registered = false;
  // Runs once per thread. Only the thread that owns the application registers its cache for
  // clearing, as the post routine runs there; other caches are destroyed with their threads.
  if (!registered) {
    registered = true;
    if (QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
      mainThreadCache = &cache;
      qAddPostRoutine(ClearMainThreadCache);
    }
  }
  return cache;
}

template <typename T>
void AppendBytes(std::string& key, const T& value) {
  // Takes the raw bytes, so keys tell values apart by their exact bits and nothing is lost to
  // rounding in a text form.
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::shared_ptr<const FontEntry> MakeFontEntry(const QFont& font, std::string key) {
  auto entry = std::make_shared<FontEntry>();
  entry->font = font;
  entry->metrics = QFontMetricsF(font);
  entry->key = std::move(key);
  entry->ascent = entry->metrics.ascent();
  entry->descent = entry->metrics.descent();
  return entry;
}

std::shared_ptr<const FontEntry> FontOf(const FontStyle& style) {
  // "S" here and "Q" in the other overload keep the two kinds of key apart. Colour and matrix
  // scale are left out because they are applied when drawing and measuring, so styles differing
  // only in those share an entry.
  std::string key = "S";
  AppendBytes(key, style.face);
  AppendBytes(key, style.size);
  // One bit per flag: bold with underline gives 1 | 4 = 5.
  key += char(style.bold | style.italic << 1 | style.underline << 2 | style.strikethrough << 3 |
              style.antialias << 4);
  std::shared_ptr<const FontEntry>& entry = Cache().Font(key);
  if (!entry) entry = MakeFontEntry(QtFontOf(style), key);
  return entry;
}

std::shared_ptr<const FontEntry> FontOf(const QFont& font) {
  std::string key = "Q" + font.key().toStdString();
  std::shared_ptr<const FontEntry>& entry = Cache().Font(key);
  if (!entry) entry = MakeFontEntry(font, key);
  return entry;
}

// Line breaks stay in the text as characters that take no room; laid out for breaking,
// each break (CR LF counting once) becomes the separator that ends a line.
QString ForOneLine(const char16_t* text, size_t length) {
  QString s(reinterpret_cast<const QChar*>(text), qsizetype(length));
  for (QChar& c : s)
    if (c == u'\r' || c == u'\n') c = QChar(kZeroWidthSpace);
  return s;
}

// Replaces characters one for one, so the positions Qt reports are also positions in the original
// text. "a\r\nb" becomes a, zero width space, line separator, b, and its second line starts at 3.
QString ForBreaking(const std::u16string& text) {
  QString s(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u'\n')
      s[i] = QChar(kLineSeparator);
    else if (s[i] == u'\r')
      s[i] = QChar(i + 1 < s.size() && s[i + 1] == u'\n' ? kZeroWidthSpace : kLineSeparator);
  }
  return s;
}

// A one-line layout of the text.
void LayOutOneLine(QTextLayout& layout, const QFont& font, const QString& text) {
  layout.setText(text);
  layout.setFont(font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  // Keeps the shaped glyphs for drawing; Qt would shape the text again otherwise.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) {
    line.setLineWidth(kNoWidth);
    line.setPosition(QPointF(0, 0));
  }
  layout.endLayout();
}

// Trailing spaces stay out of the line's width (and so out of its flush).
double WidthWithoutTrailingSpaces(const QTextLine& line, const QString& text) {
  // Zero width spaces count as trailing too, since ForOneLine turns line breaks into them. A text
  // of nothing but spaces and breaks has width 0.
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1].isSpace() || text[end - 1] == QChar(kZeroWidthSpace))) --end;
  return end == 0 ? 0 : line.cursorToX(int(end));
}

// A glyph that reaches beyond its advance at an end of the line widens the line's bounds.
double Bearing(const QFontMetricsF& metrics, QChar c, bool left) {
  // Half of a surrogate pair is no character to look up, and a space has no ink, so both count as
  // not reaching out.
  if (c.isSurrogate() || c.isSpace()) return 0;
  return left ? metrics.leftBearing(c) : metrics.rightBearing(c);
}

std::shared_ptr<const LineEntry> BuildLine(const FontEntry& font, const QString& text,
                                           double lineWidth, double flush, bool truncate) {
  auto entry = std::make_shared<LineEntry>();
  entry->layout = std::make_unique<QTextLayout>();
  QTextLayout& layout = *entry->layout;
  QString shown = text;
  LayOutOneLine(layout, font.font, shown);
  QTextLine line = layout.lineAt(0);
  if (!line.isValid()) return entry;
  double natural = WidthWithoutTrailingSpaces(line, shown);
  // The natural width leaves out trailing spaces, so a line that overflows only by those is not
  // cut. A line width of 0 means no width was set, and nothing is cut then.
  if (truncate && lineWidth > 0 && natural > lineWidth) {
    shown = font.metrics.elidedText(text, Qt::ElideRight, lineWidth);
    LayOutOneLine(layout, font.font, shown);
    line = layout.lineAt(0);
    if (!line.isValid()) return entry;
    natural = WidthWithoutTrailingSpaces(line, shown);
  }
  entry->baseline = line.ascent();
  // The flush is the share of the free room put before the text: with width 200, text 120 and
  // flush 0.5 the offset is 40. Text wider than the line makes it negative, so with width 100,
  // text 120 and flush 1 it starts at -20 and still ends at the line's end.
  entry->offset = lineWidth > 0 ? flush * (lineWidth - natural) : 0;
  double left = 0, right = natural;
  qsizetype last = shown.size();
  while (last > 0 && (shown[last - 1].isSpace() || shown[last - 1] == QChar(kZeroWidthSpace)))
    --last;
  if (last > 0) {
    left = std::min(0.0, Bearing(font.metrics, shown[0], true));
    // Qt's right bearing is negative when a glyph reaches past its advance, so -2 widens the line
    // by 2. A positive bearing does not narrow it.
    right = natural + std::max(0.0, -Bearing(font.metrics, shown[last - 1], false));
  }
  entry->left = entry->offset + left;
  entry->right = entry->offset + right;
  return entry;
}

// Returns where each line after the first starts, so a text that fits on one line gives an empty
// list. "ab\ncd" in a wide line gives {3}, the break itself belonging to the line it ends.
std::vector<uint32_t> Breaks(const FontEntry& font, const std::u16string& text, double width) {
  std::vector<uint32_t> breaks;
  QTextLayout layout(ForBreaking(text), font.font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (bool first = true;; first = false) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(std::clamp(width, 1.0, kNoWidth));
    if (!first) breaks.push_back(uint32_t(line.textStart()));
  }
  layout.endLayout();
  return breaks;
}

QColor ToQColor(const Color& c) {
  // Components outside 0 to 1 are clamped, and one that is not finite becomes 0, so 1.5 gives 1
  // and NaN gives 0.
  auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
  return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)),
                          float(unit(c.alpha)));
}

// The glyphs' outlines (and the underline and strikethrough) for filling and stroking.
QPainterPath Outline(const LineEntry& line) {
  // The path counts down from the line's top, as the baseline does; DrawLine moves it up so that
  // the baseline lies at 0.
  QPainterPath path;
  const QFont& font = line.layout->font();
  QFontMetricsF metrics(font);
  double thickness = std::max(1.0, metrics.lineWidth());
  for (const QGlyphRun& run : line.layout->lineAt(0).glyphRuns()) {
    QRawFont raw = run.rawFont();
    QList<quint32> glyphs = run.glyphIndexes();
    QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
      path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
    QRectF box = run.boundingRect();
    if (font.underline())
      path.addRect(
          QRectF(box.left(), line.baseline + metrics.underlinePos(), box.width(), thickness));
    if (font.strikeOut())
      path.addRect(
          QRectF(box.left(), line.baseline - metrics.strikeOutPos(), box.width(), thickness));
  }
  return path;
}

}  // namespace

// The ranges hold shared pointers, so a line stays alive for this layout even after the thread's
// cache has dropped it. A range stores only start and end, not the width, flush or truncation it
// was made with, which is why each setter clears the list.
struct TextLayout::Engine {
  std::shared_ptr<const FontEntry> font;
  struct Range {
    uint32_t start, end;
    std::shared_ptr<const LineEntry> line;
  };
  std::vector<Range> ranges;
};

TextLayout::TextLayout(std::u16string text, const FontStyle& style)
    : text_(std::move(text)), style_(style) {
  if (!HaveApplication()) return;
  // Every later step divides or multiplies by the scale, so one that is zero, negative or not
  // finite is replaced by 1 here.
  if (!(style_.matrixScale > 0) || !std::isfinite(style_.matrixScale)) style_.matrixScale = 1;
  engine_ = std::make_unique<Engine>();
  engine_->font = FontOf(style_);
}

TextLayout::~TextLayout() = default;

bool TextLayout::IsValid() const { return engine_ != nullptr; }

void TextLayout::SetLineWidth(double width) {
  // Zero stands for no width; negative and non-finite values end up there as well.
  lineWidth_ = std::isfinite(width) && width > 0 ? std::min(width, kNoWidth) : 0;
  if (engine_) engine_->ranges.clear();
}

void TextLayout::SetFlush(double factor) {
  flush_ = std::isfinite(factor) ? factor : 0;
  if (engine_) engine_->ranges.clear();
}

void TextLayout::SetTruncateEnd(bool truncate) {
  truncate_ = truncate;
  if (engine_) engine_->ranges.clear();
}

namespace {

// The returned pointer stays valid until the engine's ranges are cleared, as the engine shares
// ownership of the line. Growing the vector does not move the line itself. A range beyond the text
// is cut to it, and a start past the end gives an empty line.
const LineEntry* LineOf(TextLayout::Engine& engine, const std::u16string& text, uint32_t start,
                        uint32_t end, double lineWidth, double flush, bool truncate) {
  end = std::min<uint32_t>(end, uint32_t(text.size()));
  start = std::min(start, end);
  // Flushed left and not cut, a line is the same whatever its width.
  if (flush == 0 && !truncate) lineWidth = 0;
  for (const auto& range : engine.ranges)
    if (range.start == start && range.end == end) return range.line.get();
  // The key holds everything BuildLine depends on: font, width, flush, truncation and text. An
  // input added to BuildLine must be added here too, or layouts would share lines that differ.
  std::string key = engine.font->key;
  AppendBytes(key, lineWidth);
  AppendBytes(key, flush);
  key += char(truncate);
  key.append(reinterpret_cast<const char*>(text.data() + start), (end - start) * sizeof(char16_t));
  std::shared_ptr<const LineEntry> line = Cache().FindLine(key);
  if (!line) {
    line = BuildLine(*engine.font, ForOneLine(text.data() + start, end - start), lineWidth, flush,
                     truncate);
    Cache().PutLine(key, line);
  }
  engine.ranges.push_back({start, end, line});
  return engine.ranges.back().line.get();
}

}  // namespace

std::vector<uint32_t> TextLayout::BreakLines(double width) const {
  if (!engine_) return {};
  return Breaks(*engine_->font, text_, width / style_.matrixScale);
}

double TextLayout::GetAscent() const {
  return engine_ ? engine_->font->ascent * style_.matrixScale : 0;
}
double TextLayout::GetDescent() const {
  return engine_ ? engine_->font->descent * style_.matrixScale : 0;
}

void TextLayout::GetLineBounds(uint32_t start, uint32_t end, double& left, double& right) const {
  left = right = 0;
  if (!engine_) return;
  double scale = style_.matrixScale;
  // The line is laid out in unscaled units, so the width is divided by the scale first. At scale 2
  // a line width of 300 is laid out as 150, and a right edge of 140 is reported as 280.
  const LineEntry* line =
      LineOf(*engine_, text_, start, end, lineWidth_ / scale, flush_, truncate_);
  left = line->left * scale;
  right = line->right * scale;
}

void TextLayout::DrawLine(Context& context, uint32_t start, uint32_t end, double x,
                          double y) const {
  if (!engine_) return;
  double scale = style_.matrixScale;
  const LineEntry* line =
      LineOf(*engine_, text_, start, end, lineWidth_ / scale, flush_, truncate_);
  if (!line->layout || line->layout->lineCount() == 0) return;
  // Every drawing operation of the context sets up the painter afresh, so nothing set here
  // needs putting back.
  QPainter& painter = NativePainter(context);
  PrepareNativePainter(context);
  painter.setRenderHint(QPainter::TextAntialiasing,
                        context.GetShouldAntialias() && style_.antialias);
  // Glyphs lie y-down in the line; the user space points up.
  painter.setWorldTransform(QTransform(scale, 0, 0, -scale, x, y) * painter.worldTransform());
  QColor colour = ToQColor(style_.colour);
  // Qt places the layout by its top, so moving it up by the baseline makes the baseline pass
  // through y.
  QPointF origin(line->offset, -line->baseline);
  if (context.GetTextDrawingMode() == TextDrawingMode::kFillStroke) {
    QPainterPath path = Outline(*line).translated(origin);
    painter.fillPath(path, colour);
    // The painter's transform scales the pen as well, so a stroke of 3 at scale 2 needs a pen of
    // 1.5.
    double width = context.GetStrokeStyle().width / scale;
    QPen pen(ToQColor(context.GetStrokeColor()), std::isfinite(width) && width > 0 ? width : 0);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, pen);
  } else {
    painter.setPen(colour);
    line->layout->draw(&painter, origin);
  }
}

bool GetFontAscentDescent(const FontStyle& style, double& ascent, double& descent) {
  ascent = descent = 0;
  if (!HaveApplication()) return false;
  std::shared_ptr<const FontEntry> font = FontOf(style);
  // This style did not pass through the TextLayout constructor, so the same rule for a bad scale
  // is applied here.
  double scale = style.matrixScale > 0 && std::isfinite(style.matrixScale) ? style.matrixScale : 1;
  ascent = font->ascent * scale;
  descent = font->descent * scale;
  return true;
}

bool MeasureQtText(const QFont& qtFont, const QString& text, double wrapWidth, int* width,
                   int* height) {
  if (!HaveApplication()) return false;
  std::shared_ptr<const FontEntry> font = FontOf(qtFont);
  std::u16string text16(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
  bool hardBreaks = text.contains(u'\n') || text.contains(u'\r');
  std::vector<uint32_t> breaks;
  if (wrapWidth > 0 || hardBreaks) breaks = Breaks(*font, text16, wrapWidth > 0 ? wrapWidth : 10000);
  TextLayout::Engine engine{font, {}};
  double widest = 0;
  uint32_t start = 0;
  // Adding the text's end turns the list of line starts into a list of line ends: breaks {5, 9} in
  // a text of 12 give the ranges 0-5, 5-9 and 9-12. The list's size is then the number of lines,
  // which the height uses.
  breaks.push_back(uint32_t(text16.size()));
  for (uint32_t end : breaks) {
    // With no width, flush or cutting, each line is measured at its natural size. These lines go
    // through the thread's cache, so measuring the same text again does not shape it anew.
    const LineEntry* line = LineOf(engine, text16, start, end, 0, 0, false);
    widest = std::max(widest, line->right - line->left);
    start = end;
  }
  // Both results are rounded up so that the text fits in whole pixels, and either pointer may be
  // null. An empty text still counts as one line in breaks, so its height is set to 0 explicitly.
  if (width) *width = int(std::ceil(widest));
  if (height)
    *height =
        text.isEmpty() ? 0 : int(std::ceil(double(breaks.size()) * (font->ascent + font->descent)));
  return true;
}

}  // namespace platform::paint
