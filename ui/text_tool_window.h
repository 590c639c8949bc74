// QMTextToolWindow: the strip of text controls that floats just above the text entry
// pop-up: font, size, bold, italic, underline and text colour for the selection; outline,
// background and alignment for the whole title; scrolling. Changes to the selection go to
// the pop-up as messages 6000 to 6008, every other change as 6009 after the settings record
// took it; each choice is remembered in "TextClipSettings". The tool closes the pop-up when
// the focus goes to a window that is neither of them, unless its colour picker is up.
#pragma once

#include <memory>

#include "llib/effects/rich_text_source_settings.h"
#include "llib/gui/font_list_control.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/modeless.h"
#include "ui/color_picker_control.h"

class QMTextToolWindow : public LModelessDialog, public QMColorPickerControlNotifyee {
public:
  enum : int {
    kFont = 1000, kSizeArrows = 1001, kSize = 1002, kBold = 1003, kItalic = 1004, kUnderline = 1005,
    kTextColour = 1006, kOutline = 1007, kOutlineColour = 1008, kBackground = 1009, kBackgroundColour = 1010,
    kAlignLeft = 1011, kAlignCentre = 1012, kAlignRight = 1013,
    kAlignTop = 1014, kAlignMiddle = 1015, kAlignBottom = 1016,
    kScrolling = 1017, kOutlineWidth = 1018, kSeparator1 = 1100, kSeparator2 = 1101,
    kCmFontChosen = 2000, kCmSizeEdited = 2001, kCmScrolling = 2002, kCmBackground = 2003,
    kCmOutlineWidth = 2004, kCmAppDeactivated = 2005,
  };
  // Messages to the pop-up; the pointers of 6000 and 6005 live only while the message is sent.
  enum : int {
    kMsgFont = 6000, kMsgSize = 6001, kMsgBold = 6002, kMsgItalic = 6003, kMsgUnderline = 6004,
    kMsgColour = 6005, kMsgAlignLeft = 6006, kMsgAlignCentre = 6007, kMsgAlignRight = 6008,
    kMsgOtherSetting = 6009,
  };
  static constexpr int kWidth = 794;
  static constexpr int kHeight = 84;
  static constexpr int kLargestSize = 192;

  QMTextToolWindow();
  ~QMTextToolWindow() override;

  // A shadowless blank pop-up over the parent with an activation scope of its own, not
  // shown until the parent places it.
  bool Open(WindowRef parent);
  // While updating, the controls change without a command, a message or a setting.
  void BeginUpdate() { updating_ = true; }
  void EndUpdate() { updating_ = false; }
  bool IsUpdating() const { return updating_; }

  // An empty name leaves the list; a family that is not installed selects the desktop's.
  void UpdateFont(const char* family);
  // 0 empties the field.
  void UpdateFontSize(int points);
  void UpdateBold(bool on);
  void UpdateItalic(bool on);
  void UpdateUnderline(bool on);
  // 0 left, 1 centre, 2 right: exactly that button on.
  void UpdateAlignmentX(int alignment);
  void UpdateTextColor(const LGuiColorRef& colour);
  // The record into the outline, background, alignment, scrolling and slider controls.
  void UpdateFromSettings();
  void LayoutControls(int width);

  // The title's layout; the owner copies the clip's record in before opening and reads it
  // back after every change.
  QMRichTextSourceSettings& GetSettings() { return settings_; }
  QMColorPickerControl& GetSwatch(int id);
  bool IsColorPickerOpen() const { return pickerOpen_; }

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int id, int notification) override;
  void EvDeactivate() override;
  void EvColorPickerClicked(QMColorPickerControl& swatch) override;

private:
  class Quiet;
  void Send(int id, intptr_t value);
  void OpenPicker(QMColorPickerControl& swatch);
  void BringParentToTop();
  void ChooseAlignment(int first, int chosen);
  void OutlineWidthChanged();

  WindowRef parent_ = nullptr;
  LGuiFont boldFont_{18, true, false, false};
  LGuiFont italicFont_{18, false, false, true};
  LGuiFont underlineFont_{18, false, true, false};
  QMColorPickerControl textSwatch_{*this};
  QMColorPickerControl outlineSwatch_{*this};
  QMColorPickerControl backgroundSwatch_{*this};
  LFontListControl fonts_;
  LToolTip tips_;
  QMRichTextSourceSettings settings_;
  bool updating_ = false;
  bool pickerOpen_ = false;
  // Gone with the tool: the picker's loop may outlive it (its pop-up freed under the picker).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
