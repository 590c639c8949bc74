// Rich text views: the styled text of a text view's document read and written as runs
// (text_run.h). Sizes are pixel sizes (one point a pixel). A family that is not installed
// keeps its name in the text and draws in the desktop's font. What the program changes here
// is not reported as the user's edit.
#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/ui/control_widgets.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/view.h"

namespace platform::ui {
namespace {

TextViewWidget* RichView(const View::Native& native) {
  auto* edit = dynamic_cast<TextViewWidget*>(native.widget);
  return edit != nullptr && edit->IsRich() ? edit : nullptr;
}

int TextLength(const QTextDocument& document) { return std::max(0, document.characterCount() - 1); }

// The styles of the formats of one document, each worked out once.
class StyleReader {
public:
  explicit StyleReader(const TextViewWidget& edit)
      : defaultFont_(edit.document()->defaultFont()),
        defaultFamily_(QFontInfo(defaultFont_).family()),
        defaultColour_(edit.palette().color(QPalette::Text)) {}

  const TextRun& OfFragment(const QTextFragment& fragment) {
    auto [it, added] = byIndex_.try_emplace(fragment.charFormatIndex());
    if (added) it->second = Style(fragment.charFormat());
    return it->second;
  }
  const TextRun& OfFormat(const QTextCharFormat& format) {
    for (const auto& [known, style] : byFormat_)
      if (known == format) return style;
    byFormat_.emplace_back(format, Style(format));
    return byFormat_.back().second;
  }

private:
  TextRun Style(const QTextCharFormat& format) const {
    QFont font = format.font().resolve(defaultFont_);
    TextRun style;
    QStringList families = format.fontFamilies().toStringList();
    style.family = (families.isEmpty() ? defaultFamily_ : families.first()).toStdString();
    style.pointSize = format.hasProperty(QTextFormat::FontPixelSize) ? format.intProperty(QTextFormat::FontPixelSize)
                                                                      : QFontInfo(font).pixelSize();
    style.bold = font.weight() >= QFont::DemiBold;
    style.italic = font.italic();
    style.underline = font.underline();
    QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush
                        ? format.foreground().color()
                        : defaultColour_;
    style.red = uint16_t(colour.red() << 8);
    style.green = uint16_t(colour.green() << 8);
    style.blue = uint16_t(colour.blue() << 8);
    return style;
  }

  QFont defaultFont_;
  QString defaultFamily_;
  QColor defaultColour_;
  std::unordered_map<int, TextRun> byIndex_;
  std::vector<std::pair<QTextCharFormat, TextRun>> byFormat_;
};

// Adds text in a style to the runs, joining the last run when the style is the same.
void AddToRuns(std::vector<TextRun>& runs, const TextRun& style, const QString& text) {
  if (runs.empty() || !runs.back().SameStyle(style)) {
    runs.push_back(style);
    runs.back().text.clear();
  }
  runs.back().text += text.toStdString();
}

// The families a format names for a family: a family the desktop cannot draw is followed by
// the desktop's font, so that it draws in that one and still reads back by its own name.
class FamilyLists {
public:
  const QStringList& Of(const std::string& family) {
    auto [it, added] = lists_.try_emplace(family);
    if (added) {
      QString name = QString::fromStdString(family);
      it->second << name;
      if (!QFontDatabase::hasFamily(name)) it->second << QFontInfo(QGuiApplication::font()).family();
    }
    return it->second;
  }

private:
  std::unordered_map<std::string, QStringList> lists_;
};

QTextCharFormat FormatOf(const TextRun& style, unsigned attributes, FamilyLists& families) {
  QTextCharFormat format;
  if ((attributes & kTextRunFamily) != 0 && !style.family.empty())
    format.setFontFamilies(families.Of(style.family));
  if ((attributes & kTextRunSize) != 0 && style.pointSize > 0)
    format.setProperty(QTextFormat::FontPixelSize, style.pointSize);
  if ((attributes & kTextRunBold) != 0) format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
  if ((attributes & kTextRunItalic) != 0) format.setFontItalic(style.italic);
  if ((attributes & kTextRunUnderline) != 0) format.setFontUnderline(style.underline);
  if ((attributes & kTextRunColour) != 0)
    format.setForeground(QColor(style.red >> 8, style.green >> 8, style.blue >> 8));
  return format;
}

constexpr unsigned kAllAttributes =
    kTextRunFamily | kTextRunSize | kTextRunBold | kTextRunItalic | kTextRunUnderline | kTextRunColour;

}  // namespace

void View::SetRichText(bool rich) {
  if (auto* edit = dynamic_cast<TextViewWidget*>(native_->widget)) edit->SetRich(rich);
}

bool View::IsRichText() const { return RichView(*native_) != nullptr; }

std::vector<TextRun> View::GetTextRuns(int start, int end) const {
  std::vector<TextRun> runs;
  TextViewWidget* edit = RichView(*native_);
  if (edit == nullptr) return runs;
  QTextDocument* document = edit->document();
  int length = TextLength(*document);
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  if (end < start) std::swap(start, end);
  StyleReader styles(*edit);
  if (start == end) {
    QTextCursor caret = edit->textCursor();
    bool atCaret = !caret.hasSelection() && caret.position() == start;
    QTextCursor there(document);
    there.setPosition(start);
    runs.push_back(styles.OfFormat(atCaret ? edit->currentCharFormat() : there.charFormat()));
    return runs;
  }
  for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      int from = std::max(start, fragment.position());
      int to = std::min(end, fragment.position() + fragment.length());
      if (from < to) AddToRuns(runs, styles.OfFragment(fragment), fragment.text().mid(from - fragment.position(), to - from));
    }
    // The paragraph break ending the block is a character of the format the next block has.
    int breakAt = block.position() + block.length() - 1;
    if (block.next().isValid() && breakAt >= start && breakAt < end)
      AddToRuns(runs, styles.OfFormat(block.next().charFormat()), QStringLiteral("\n"));
  }
  return runs;
}

void View::SetTextRuns(const std::vector<TextRun>& runs) {
  TextViewWidget* edit = RichView(*native_);
  if (edit == nullptr) return;
  ProgrammaticChange change(*native_);
  QTextDocument* document = edit->document();
  Qt::Alignment alignment = document->defaultTextOption().alignment();
  document->setUndoRedoEnabled(false);
  // Emptied inside the edit: the whole document is then new to its layout, which lays it
  // out a part at a time while the main loop is idle, as it does a text set whole.
  QTextCursor cursor(document);
  cursor.beginEditBlock();
  document->clear();
  QTextBlockFormat block;
  block.setAlignment(alignment);
  cursor.setBlockFormat(block);
  FamilyLists families;
  for (const TextRun& run : runs)
    cursor.insertText(QString::fromStdString(run.text), FormatOf(run, kAllAttributes, families));
  cursor.endEditBlock();
  document->setUndoRedoEnabled(true);
}

void View::SetTextRunStyle(int start, int end, const TextRun& style, unsigned attributes) {
  TextViewWidget* edit = RichView(*native_);
  if (edit == nullptr) return;
  ProgrammaticChange change(*native_);
  FamilyLists families;
  QTextCharFormat format = FormatOf(style, attributes, families);
  int length = TextLength(*edit->document());
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  if (start == end) {
    QTextCursor caret = edit->textCursor();
    if (!caret.hasSelection() && caret.position() == start) edit->mergeCurrentCharFormat(format);
    return;
  }
  QTextCursor range(edit->document());
  range.setPosition(start);
  range.setPosition(end, QTextCursor::KeepAnchor);
  range.mergeCharFormat(format);
}

void View::SetTextBackgroundColour(uint32_t rgb) {
  TextViewWidget* edit = RichView(*native_);
  if (edit == nullptr) return;
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, QColor(QRgb(0xFF000000u | rgb)));
  edit->setPalette(palette);
}

int View::GetTextLineCount() const {
  TextViewWidget* edit = RichView(*native_);
  if (edit == nullptr) return 0;
  QTextDocument* document = edit->document();
  document->documentLayout()->documentSize();  // lays out what is still waiting
  int lines = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    lines += block.layout() != nullptr ? block.layout()->lineCount() : 0;
  return lines;
}

}  // namespace platform::ui
