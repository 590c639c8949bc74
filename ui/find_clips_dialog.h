// QMFindClipsDialog: "Find Clips", a modal search of the project's clips by name and by
// notes. Each press of "Find Next" sends the parent the message 994 with the next match's
// handle (the main window selects it in the bins), wrapping after the last; the dialog stays
// up until "Close". Both sides are lower-cased and their blanks condensed before comparing;
// a sound clip linked to another clip is never a match of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "llib/gui/dialog.h"

class QMProject;

class QMFindClipsDialog : public LDialog {
public:
  static constexpr int kFoundMessage = 994;
  enum : int {
    kName = 101,
    kNameLabel = 102,
    kNotes = 103,
    kNotesLabel = 104,
    kFoundLabel = 107,
    kFound = 108,
    kLine = 109,
  };
  enum : int { kNameEdited = 2000, kNotesEdited = 2001 };
  static constexpr int kWidth = 540, kHeight = 150;

  explicit QMFindClipsDialog(const QMProject& project) : project_(project) {}
  // Modal over the parent; false after "Close", the only way out.
  bool Open(LWindow& parent);

  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void Command(int id, int notification) override;

  // The clips whose condensed, lower-cased name and notes hold the patterns (given already
  // condensed and lower-cased; an empty pattern is not searched), in project order; a video
  // and its linked sound once.
  static std::vector<uint32_t> Match(const QMProject& project, const std::string& name, const std::string& notes);

private:
  // False, with a tip at the field, when there is nothing to search for.
  bool Search();

  const QMProject& project_;
  LWindow* parent_ = nullptr;
  bool searchChanged_ = true;
  std::vector<uint32_t> matches_;
  size_t next_ = 0;
};

bool QMOpenFindClipDialog(LWindow& parent, const QMProject& project);

// Blanks at both ends removed and every run of white space made one blank.
std::string RemoveLeadingTrailingAndDoubleSpaces(std::string_view text);
// The same in place, on a 260-byte buffer.
void RemoveLeadingTrailingAndDoubleSpaces(char* text);
