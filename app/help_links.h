// LHelpLinks: pages of the program's own guide offered at the end of the Help menu, items
// 9021 on.
#pragma once

struct LHelpLinksData {
  const char* text;  // the item's text; a null text ends the table
  const char* page;  // as LOpenHelpPage takes it
};

class LHelpLinks {
public:
  static constexpr int kFirstCommand = 9021;

  // Without a Help menu nothing is added and no command is handled.
  void Init(const LHelpLinksData* table);
  // True when the id was a help link (its page is opened).
  bool _HandleCommand(int id);

private:
  const LHelpLinksData* pData = nullptr;
  int nItems = 0;
};

// The tutorial, from the Help menu and the welcome dialog: the guide's walk through a
// first film.
inline constexpr const char* kQMVideoTutorialsPage = "index#first-film";
// The main window's: "Video Tutorials".
extern const LHelpLinksData kMainWindowHelpLinks[];
