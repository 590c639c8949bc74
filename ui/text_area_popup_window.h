// QMTextAreaPopupWindow: where a text clip's text is typed, under the preview: a rich-text
// area the size the owner gives, with the text tool floating 5 pixels above it. Every
// change of the text or of the tool's settings is told to the notifyee, which reads the RTF
// text and the tool's settings record back. A new, empty text starts in the style last
// chosen in the tool ("TextClipSettings"). While it is open the buttons that would minimise,
// maximise or close the windows beneath it are gone.
//
// The owner makes it with its notifyee, fills SetRTFText and GetTextSettings, sets the size
// with SetPopupSize and opens it with PopupOpen and a close command of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/rectangle.h"
#include "llib/gen/string_long.h"
#include "llib/gui/inter_win_message_handler.h"
#include "ui/popup_window.h"
#include "ui/text_tool_window.h"

class QMTextAreaPopupWindow;

class QMTextAreaPopupWindowNotifyee {
public:
  virtual ~QMTextAreaPopupWindowNotifyee() = default;
  virtual void EvTextAreaPopupWindowTextChanged(QMTextAreaPopupWindow* popup) = 0;
};

class QMTextAreaPopupWindow : public LPopupWindow, public LInterWinMessageHandler {
public:
  enum : int { kTextArea = 3000, kCmTextEdited = 4000, kCmSelectionChanged = 4001, kCmPrepare = 4002 };
  static constexpr int kToolGap = 5;

  explicit QMTextAreaPopupWindow(QMTextAreaPopupWindowNotifyee* notifyee);
  ~QMTextAreaPopupWindow() override;

  // The text as RTF: what the area opens with, and what it holds after every change.
  void SetRTFText(const char* rtf) { rtf_ = rtf != nullptr ? rtf : ""; }
  const LStringLongTemplate<char>& GetRTFText() const { return rtf_; }
  QMRichTextSourceSettings& GetTextSettings() { return tool_.GetSettings(); }
  QMTextToolWindow& GetTextTool() { return tool_; }

  // The area's content as RTF into the text, the tool's background colour behind it, and
  // the notifyee told.
  void ApplyTextChange();
  // Where the tool goes above a pop-up at (x, y): inside the bounds, which are the union
  // of the monitors the pop-up lies on (or all monitors), or the given fallback.
  static LRectangle ToolRectangle(int x, int y, const LRectangle& bounds);

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int width, int height) override;
  void Command(int id, int notification) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;
  // Return and Enter break the text's line; Escape ends the edit as a click outside does.
  bool EvKeyDown(LKey key) override;

private:
  struct Buttons {
    WindowRef window;
    uint32_t attributes;
  };
  void PrepareText();
  void PrepareTextStyle();
  void FillToolFromSelection();
  LRectangle ToolBounds();
  void RemoveAncestorButtons();
  void RestoreAncestorButtons();

  LStringLongTemplate<char> rtf_;
  QMTextToolWindow tool_;
  bool pending_ = false;
  // While the pop-up styles the text itself, its edits are no change of the user's.
  bool preparing_ = false;
  QMTextAreaPopupWindowNotifyee* notifyee_;
  std::vector<Buttons> removed_;
};
