// LDiscMenuTemplate: the look of a disc menu as one template folder describes it in its
// "template.xml": a background picture, the title's place and text style, the captions'
// style, and the places of the main menu's buttons and of a scene page's chapter
// buttons. Places are in thousandths of the shown frame (x across its width, y down its
// height), so one template serves 4:3 and 16:9, DVD and Blu-ray. The templates a program
// offers are listed, in order, by an index "templates.xml" beside their folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rectangle in thousandths of the shown frame.
struct LDiscMenuTemplateBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool IsEmpty() const { return width <= 0 || height <= 0; }
};

struct LDiscMenuTextStyle {
  int size = 50;  // thousandths of the frame's height
  uint32_t colour = 0xFFFFFFFF;   // 0xAARRGGBB
  uint32_t outline = 0xFF000000;  // alpha 0: none
  bool bold = true;
  bool italic = false;
  double flush = 0.5;  // 0 left, 0.5 centred, 1 right
};

enum class LDiscMenuButtonRole { kPlay, kScenes, kBack, kNext, kMainMenu };

struct LDiscMenuTemplateButton {
  LDiscMenuButtonRole role = LDiscMenuButtonRole::kPlay;
  LDiscMenuTemplateBox box;
};

struct LDiscMenuTemplate {
  std::string folder;  // the template's folder, holding its pictures
  std::string name;
  std::string background;  // the picture's full path; empty: the colour alone
  uint32_t backgroundColour = 0xFF102040;
  // Drawn under the captions of buttons, 0 alpha: none.
  uint32_t buttonPlate = 0;
  LDiscMenuTemplateBox title;
  LDiscMenuTextStyle titleStyle;
  LDiscMenuTextStyle captionStyle;
  uint32_t selected = 0xC0FFD040;
  uint32_t activated = 0xE040A0FF;
  std::vector<LDiscMenuTemplateButton> mainButtons;
  // A scene page: its heading, up to six chapter places (a still above its caption) and
  // the paging buttons.
  LDiscMenuTemplateBox sceneHeading;
  std::vector<LDiscMenuTemplateBox> chapters;
  std::vector<LDiscMenuTemplateButton> sceneButtons;
  uint32_t stillFrame = 0xFFFFFFFF;  // the line around a chapter's still
};

// The template of one folder. False with the reason in error when its file is missing or
// not readable, or it lacks a "Play Movie" place or chapter places.
bool LDiscMenuLoadTemplate(const char* folder, LDiscMenuTemplate& out, std::string& error);
// Every template the index of folder lists, in its order; a template that does not load
// is left out and its reason added to errors. Empty when the index is missing.
std::vector<LDiscMenuTemplate> LDiscMenuLoadTemplates(const char* folder, std::vector<std::string>& errors);
// Where the program's own templates are: "install/templates" of its resources folder,
// the copy that comes with the running program. Empty when there is no resources folder.
std::string LDiscMenuTemplatesFolder();
// "#RRGGBB" or "#AARRGGBB"; false for anything else.
bool LDiscMenuParseColour(const char* text, uint32_t& colour);
