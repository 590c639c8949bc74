// QMFindClipDialog: "Find Clip", a search field over the project's clips and the list of
// those whose names hold what was typed (case aside). The clip chosen, by Select, Return or
// a double click, goes back to the parent window as message 994 with its handle; the
// dialog stays beside the main window until closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "llib/gui/modeless.h"

class QMProject;

class QMFindClipDialog : public LModelessDialog {
public:
  static constexpr int kChosenMessage = 994;
  static constexpr int kSearch = 6901, kList = 6902, kLabel = 6903, kSearchChanged = 6904, kChoose = 6905;
  static constexpr int kWidth = 360, kHeight = 380;

  struct Clip {
    uint32_t handle = 0;
    std::string name;
  };

  // The clips of the project as it is now. False when the dialog is open already (it
  // comes to the front) or could not open.
  bool Open(LWindow& parent, const QMProject& project);
  // The clips whose names hold text, case aside, in project order; all for an empty text.
  static std::vector<const Clip*> Match(const std::vector<Clip>& clips, const std::string& text);
  // The handles the list shows now.
  std::vector<uint32_t> GetShownClips();

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int id, int notification) override;
  bool CmOk() override;

private:
  void Refill();

  LWindow* parent_ = nullptr;
  std::vector<Clip> clips_;
};
