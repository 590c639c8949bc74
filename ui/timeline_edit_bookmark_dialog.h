// LQMTimelineEditBookmarkDialog ("Edit Bookmark"): the name and colour of a time-line
// bookmark. The dialog edits its own copies; its caller reads the name and the colour back
// after OK. A name of only white space is refused and the dialog stays.
#pragma once

#include "llib/gui/dialog.h"
#include "llib/gui/gui_color.h"
#include "ui/color_sample.h"

class LQMTimelineEditBookmarkDialog : public LDialog {
public:
  static constexpr int kName = 101;
  static constexpr int kNameLabel = 102;
  static constexpr int kColour = 103;
  static constexpr int kColourLabel = 104;
  static constexpr int kLine = 105;

  LQMTimelineEditBookmarkDialog(const char* name, const LGuiColor& colour);

  // True when closed with OK.
  bool Open(WindowRef parent);
  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;

  const char* GetName() const { return name_; }
  const LGuiColor& GetColor() const { return colour_; }
  LQMColorSample& GetColorSample() { return sample_; }

private:
  char name_[260] = {};
  LGuiColor colour_;
  LQMColorSample sample_;
};
