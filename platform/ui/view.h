// Views: the pieces a window's content is built of, each a control of some kind (a user
// pane, a push button, a static text ...), in a tree under the window's content view. A
// view carries a control id (signature and number), a command id, a frame in its
// superview's coordinates, its own visibility and enabled state, a title, a value and
// properties. A view is its own event target: unhandled events go to its superview, from
// the content view to the window. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/event_target.h"
#include "platform/ui/four_char_code.h"
#include "platform/ui/geometry.h"
#include "platform/ui/property_set.h"
#include "platform/ui/text_run.h"

namespace platform::ui {

class Window;

// View kinds.
inline constexpr uint32_t kViewKindContent = FourCharCode("wcnt");
inline constexpr uint32_t kViewKindUserPane = FourCharCode("upan");
inline constexpr uint32_t kViewKindRadioGroup = FourCharCode("rgrp");
inline constexpr uint32_t kViewKindPushButton = FourCharCode("push");
inline constexpr uint32_t kViewKindCheckBox = FourCharCode("cbox");
inline constexpr uint32_t kViewKindRadioButton = FourCharCode("rdio");
inline constexpr uint32_t kViewKindStaticText = FourCharCode("stxt");
inline constexpr uint32_t kViewKindEditText = FourCharCode("eutx");      // single-line field
inline constexpr uint32_t kViewKindBevelButton = FourCharCode("bevl");
inline constexpr uint32_t kViewKindRoundButton = FourCharCode("rndb");   // round help button
inline constexpr uint32_t kViewKindGroupBox = FourCharCode("grpb");
inline constexpr uint32_t kViewKindSeparator = FourCharCode("sepa");
inline constexpr uint32_t kViewKindIcon = FourCharCode("icon");
inline constexpr uint32_t kViewKindImageView = FourCharCode("imag");
inline constexpr uint32_t kViewKindTextView = FourCharCode("hitx");      // multi-line text
inline constexpr uint32_t kViewKindScrollView = FourCharCode("scrl");
inline constexpr uint32_t kViewKindLittleArrows = FourCharCode("larr");
inline constexpr uint32_t kViewKindPopupButton = FourCharCode("popb");
inline constexpr uint32_t kViewKindComboBox = FourCharCode("cbbx");
inline constexpr uint32_t kViewKindSlider = FourCharCode("sldr");
inline constexpr uint32_t kViewKindScrollBar = FourCharCode("sbar");
inline constexpr uint32_t kViewKindProgressBar = FourCharCode("prgb");
inline constexpr uint32_t kViewKindTabs = FourCharCode("tabs");
inline constexpr uint32_t kViewKindCommandLink = FourCharCode("clnk");  // a large button with a note

enum class TextAlignment { kLeft, kCentre, kRight };
// How a single-line static text that does not fit is cut; kNone wraps it onto more lines.
enum class TextTruncation { kNone, kMiddle, kEnd };
// Where a bevel button puts its text against its picture.
enum class ButtonContent { kBeside, kBelow, kCentred };
enum class CursorShape { kArrow, kIBeam, kPointingHand };

// The look of a view's text; zero, false and empty keep the view's own.
struct TextStyle {
  std::string family;
  bool bold = false;
  bool small = false;  // the smaller system font
  bool underline = false;
  int pointSize = 0;
  bool hasColour = false;
  uint32_t rgb = 0;  // 0xRRGGBB
};

// A picture for an icon, an image view or a button: rows of 0xAARRGGBB pixels.
struct ViewImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  bool IsEmpty() const { return width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height); }
};

struct ControlID {
  uint32_t signature = 0;
  int32_t id = 0;
};

class View : public EventTarget, public PropertySet {
public:
  struct Native;

  // A new visible, enabled view of the kind at the end of parent's subviews; kinds without
  // a control of their own behave as user panes. Null when parent is not a live view.
  static View* Create(View* parent, uint32_t kind, const Rect& frame);
  static bool IsValid(const View* view);
  // Disposes of the view and everything inside it.
  void Dispose();

  uint32_t GetKind() const;
  View* GetSuperview() const;  // null for a window's content view
  Window* GetWindow() const;
  const std::vector<View*>& GetSubviews() const;  // in creation order

  void SetControlID(ControlID id);
  ControlID GetControlID() const;
  void SetCommandID(uint32_t command);
  uint32_t GetCommandID() const;

  Rect GetFrame() const;  // in the superview's coordinates
  void SetFrame(const Rect& frame);
  // The view's top-left corner in its window's content coordinates.
  Point GetOriginInContent() const;
  // The point of the view's own coordinates shown at its top-left corner, (0, 0) at first:
  // its subviews keep their frames and are shown moved the other way (a scroll view's
  // content scrolls so).
  void SetBoundsOrigin(Point origin);
  Point GetBoundsOrigin() const;
  // Moves child, a view of the same window, from its superview to the end of this view's
  // subviews; its frame keeps its numbers, now in this view's coordinates. False when the
  // child is a content view, this view itself or a view around it.
  bool AddSubview(View* child);

  // The view's own state; a visible view inside a hidden one is still visible here. A real
  // change is told to the view (visibility changed, enabled state changed).
  void SetVisible(bool visible);
  bool IsVisible() const;
  void SetEnabled(bool enabled);
  bool IsEnabled() const;

  void SetTitle(const std::string& title);
  std::string GetTitle() const;  // for an edit text, what it holds now
  // Check boxes and radio buttons: 0 off, 1 on, 2 mixed; other kinds keep the number.
  void SetValue(int32_t value);
  int32_t GetValue() const;

  // Marks the view and its subviews for repainting.
  void SetNeedsDisplay();
  // Only the rectangle (the view's coordinates).
  void SetNeedsDisplayInRect(const Rect& rect);
  // Draws what is marked now, without waiting for the main loop.
  void RenderNow();
  // Moves the pixels of the rectangle (all of the view when it is empty) by dx, dy; what
  // they uncover is marked for repainting.
  void ScrollRect(int dx, int dy, const Rect& rect);
  // The view paints every pixel of itself: nothing under it is drawn first.
  void SetOpaque(bool opaque);
  bool IsOpaque() const;

  // ---- Embedding: whether other views may be put inside this one (content views, radio
  // groups, group boxes and tabs do from the start). ----
  void SetSupportsEmbedding(bool supports);
  bool SupportsEmbedding() const;

  // ---- Values with a range (sliders, scroll bars, little arrows, progress bars, tabs,
  // pop-up buttons). Setting a bound keeps the value of sliders, scroll bars, little arrows
  // and progress bars inside the range. A tab control's maximum is its number of tabs, its
  // value the selected tab from 1; a pop-up button's value is its selected item from 1 (0 for
  // none). ----
  void SetMinimum(int32_t minimum);
  int32_t GetMinimum() const;
  void SetMaximum(int32_t maximum);
  int32_t GetMaximum() const;
  // A scroll bar's visible part, its thumb's size.
  void SetViewSize(int32_t size);
  int32_t GetViewSize() const;
  // The step of little arrows.
  void SetIncrement(int32_t increment);
  int32_t GetIncrement() const;
  // A slider's tick marks, 0 for none.
  void SetTickMarkCount(int count);
  int GetTickMarkCount() const;
  // A progress bar's barber-pole mode.
  void SetIndeterminate(bool indeterminate);
  bool IsIndeterminate() const;
  // Called while the user tracks a slider, scroll bar or little arrows, with the part: for
  // sliders on every change of the value; for scroll bars the arrows and the page areas
  // (which leave the value to the action) and the thumb (which has moved the value); for
  // little arrows repeatedly while an arrow is held (the action changes the value).
  using LiveAction = std::function<void(View* view, int part)>;
  void SetLiveAction(LiveAction action);

  // ---- Pop-up buttons: the items of their menu, from 1, separators among them. ----
  int GetMenuItemCount() const;
  void AppendMenuItem(const std::string& text);
  void AppendMenuSeparator();
  void DeleteMenuItem(int item);
  void DeleteAllMenuItems();
  bool IsMenuItemSeparator(int item) const;
  std::string GetMenuItemText(int item) const;
  void SetMenuItemData(int item, intptr_t data);
  intptr_t GetMenuItemData(int item) const;  // 0 when unset
  // The item shown in a face of the text engine (platform/paint/font_faces.h) at the
  // menu's own size; face 0 gives it back the menu's font.
  void SetMenuItemFont(int item, uint32_t face);
  // The menu of a pop-up button or the list of a combo box is open.
  bool IsPopupShown() const;

  // ---- Combo boxes: the texts of their list, from 0; the field's text is the title. ----
  int GetListItemCount() const;
  // The new item's index.
  int AppendListItem(const std::string& text);
  std::string GetListItemText(int index) const;
  void DeleteAllListItems();

  // ---- Tabs ----
  void SetTabTitle(int tab, const std::string& title);  // tab from 1
  std::string GetTabTitle(int tab) const;
  // The part under the tabs where the pages go, in the view's coordinates.
  Rect GetTabContentRect() const;

  // ---- Scroll views: one content view (the first subview) shown inside, with bars over
  // its right and bottom edges. The scroll view asks the content for its sizes and origin
  // (scrollable get info) when it changes size and when it is told that they changed
  // (scrollable info changed, sent to the scroll view); the user's scrolling with the bars
  // or the wheel asks the content to scroll (scrollable scroll to). A wheel event goes to
  // the content first, which may take it. ----
  void SetScrollBars(bool horizontal, bool vertical);
  // While on (at first), a bar shows only when the content does not fit.
  void SetScrollBarsAutoHide(bool autoHide);
  bool IsScrollBarShown(bool horizontal) const;

  // ---- Command links: the note under the title. ----
  void SetDescription(const std::string& text);
  std::string GetDescription() const;

  // ---- Text fields (single-line fields, text views, combo boxes) ----
  void SetPassword(bool password);
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  // The selection in UTF-16 units of the text.
  void GetSelection(int* start, int* end) const;
  void SetSelection(int start, int end);
  void SelectAll();
  void SetTextMargins(int left, int top, int right, int bottom);
  // A grey text shown while the field is empty.
  void SetPrompt(const std::string& prompt);
  std::string GetPrompt() const;
  // The clipboard commands; false when the field has no such command or nothing to do.
  bool Cut();
  bool Copy();
  bool Paste();
  bool Undo();
  bool Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // Text views: their scroll bars, and text kept on one line.
  void SetTextViewOptions(bool horizontalBar, bool verticalBar, bool singleLine);

  // ---- Rich text views (text_view_rich.cpp): styled text in runs, offsets in UTF-16 units
  // as the selection counts them. A view not in the rich mode has no runs and takes none. ----
  void SetRichText(bool rich);
  bool IsRichText() const;
  // The runs of the text from start to end (clamped to the text), each as long as its style
  // lasts; an empty range gives one run without text in the style typing takes there.
  std::vector<TextRun> GetTextRuns(int start, int end) const;
  // Replaces the whole text, keeping the view's alignment; the undo history goes and the
  // caret is left after the new text, the view not scrolled to it.
  void SetTextRuns(const std::vector<TextRun>& runs);
  // Gives the text from start to end the attributes of style that attributes names; an
  // empty range at the caret sets the style that typing takes there.
  void SetTextRunStyle(int start, int end, const TextRun& style, unsigned attributes);
  void SetTextBackgroundColour(uint32_t rgb);  // 0xRRGGBB
  // The lines the text is laid out on in the view's width.
  int GetTextLineCount() const;

  // ---- Static texts and text fields ----
  void SetTextAlignment(TextAlignment alignment);
  TextAlignment GetTextAlignment() const;
  void SetTruncation(TextTruncation truncation);
  void SetTextStyle(const TextStyle& style);
  TextStyle GetTextStyle() const;
  // The size of text in the view's font, wrapped at wrapWidth when that is above 0. False
  // when it cannot be measured.
  bool MeasureText(const std::string& text, int wrapWidth, int* width, int* height) const;

  // ---- Buttons ----
  // A push button drawn as the default button.
  void SetDefaultLook(bool isDefault);
  // Bevel buttons: stays pressed until clicked again.
  void SetToggles(bool toggles);
  void SetButtonContent(ButtonContent content);
  // The picture of a button, icon or image view; an empty image removes it.
  void SetImage(const ViewImage& image);
  // The desktop's help icon on a button.
  void SetHelpIcon();

  // ---- Help tags and the cursor ----
  void SetHelpTag(const std::string& text);
  std::string GetHelpTag() const;
  // The part of the view (its coordinates) over which the tag shows; empty for all of it.
  void SetHelpTagArea(const Rect& area);
  Rect GetHelpTagArea() const;
  // Shows a tag with the text at once next to the rectangle (view coordinates).
  void ShowHelpTag(const std::string& text, const Rect& around);
  void SetCursor(CursorShape shape);
  // While on, the view is told when the mouse enters its bounds (tracking area entered),
  // leaves them (exited) and moves over them (set cursor), each sent to the view alone.
  void SetTrackingArea(bool on);
  bool HasTrackingArea() const;
  // The view under the mouse now (the deepest one of any window), null over none; and the
  // mouse's place on the screen.
  static View* GetViewUnderMouse();
  static Point GetMouseLocation();

  Native& GetNative() const { return *native_; }

  // For the widgets behind views: a step of the user's tracking.
  void RunLiveAction(int part);

protected:
  EventTarget* PropagationParent() const override;

private:
  friend class Window;
  View(View* superview, Window* window, uint32_t kind, const Rect& frame);
  ~View() override;

  std::unique_ptr<Native> native_;
};

}  // namespace platform::ui
