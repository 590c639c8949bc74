/*
 * Turns the XML of a menu template into places, styles and colours, and collects the templates an
 * index names. The file helpers read one element each and lean on the defaults already in the
 * structs: a missing or malformed attribute mostly leaves the field as it was. The loader fills
 * its result step by step and then checks that the buttons a menu cannot do without are there. The
 * index loader runs it once for each entry and turns a failure into an error text, so one bad
 * template does not cost the others.
 */
#include "llib/disc/disc_menu_template.h"

#include <cstring>

#include "llib/unix/file.h"
#include "llib/unix/resources_folder.h"
#include "llib/unix/xml_document.h"

namespace {

constexpr int kMostChapters = 6;

std::string Join(const std::string& folder, const char* name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

const LXMLElement* DocumentElement(const LXMLDocument& document, const char* name) {
  return document.GetRoot().GetElement(name);
}

LDiscMenuTemplateBox Box(const LXMLElement& e) {
  const LHashTable& a = e.GetAttributes();
  LDiscMenuTemplateBox box{a.GetInt("x", 0), a.GetInt("y", 0), a.GetInt("width", 0), a.GetInt("height", 0)};
  // Nothing outside the frame: a place that leaves it is cut at its edge.
  if (box.x < 0) box.width += box.x, box.x = 0;
  // The part above the frame comes off the height as well: y -50 with height 200 becomes y 0 with
  // height 150.
  if (box.y < 0) box.height += box.y, box.y = 0;
  // A place wholly to the right ends up with a negative width: x 1200 with width 50 becomes -200.
  // IsEmpty() counts that as empty, which is how buttons and chapters outside the frame get
  // dropped.
  if (box.x + box.width > 1000) box.width = 1000 - box.x;
  if (box.y + box.height > 1000) box.height = 1000 - box.y;
  return box;
}

// The parser writes only on success, so an absent or unreadable colour keeps the value the caller
// passed in, normally the struct's default.
void Colour(const LHashTable& a, const char* name, uint32_t& colour) {
  LDiscMenuParseColour(a.GetParm(name, ""), colour);
}

// Starts from the values already in style, so a missing element or attribute keeps them. The
// alignment is the exception: once the element exists, flush is set anew, and a missing or unknown
// word centres the text.
void Style(const LXMLElement* e, LDiscMenuTextStyle& style) {
  if (e == nullptr) return;
  const LHashTable& a = e->GetAttributes();
  style.size = a.GetInt("size", style.size);
  if (style.size < 10) style.size = 10;
  if (style.size > 300) style.size = 300;
  Colour(a, "colour", style.colour);
  Colour(a, "outline", style.outline);
  style.bold = a.GetBool("bold", style.bold);
  style.italic = a.GetBool("italic", style.italic);
  const char* align = a.GetParm("align", "center");
  style.flush = strcmp(align, "left") == 0 ? 0 : strcmp(align, "right") == 0 ? 1 : 0.5;
}

// Leaves role alone and returns false for a word not in the table; the match is exact, including
// case.
bool Role(const char* action, LDiscMenuButtonRole& role) {
  static const struct {
    const char* name;
    LDiscMenuButtonRole role;
  } kRoles[] = {{"play", LDiscMenuButtonRole::kPlay},
                {"scenes", LDiscMenuButtonRole::kScenes},
                {"back", LDiscMenuButtonRole::kBack},
                {"next", LDiscMenuButtonRole::kNext},
                {"main", LDiscMenuButtonRole::kMainMenu}};
  for (const auto& r : kRoles)
    if (strcmp(action, r.name) == 0) return role = r.role, true;
  return false;
}

void Buttons(const LXMLElement* parent, std::vector<LDiscMenuTemplateButton>& out) {
  if (parent == nullptr) return;
  for (LXMLElement::ConstNamedElementIterator it(*parent, "button"); it.IsValid(); it.Next()) {
    LDiscMenuTemplateButton button;
    // An unknown action skips this button alone, and the template still loads. Whether the buttons
    // that remain are enough is decided at the end of LDiscMenuLoadTemplate.
    if (!Role(it->GetAttributes().GetParm("action", ""), button.role)) continue;
    button.box = Box(*it.Get());
    if (!button.box.IsEmpty()) out.push_back(button);
  }
}

bool Has(const std::vector<LDiscMenuTemplateButton>& buttons, LDiscMenuButtonRole role) {
  for (const LDiscMenuTemplateButton& b : buttons)
    if (b.role == role) return true;
  return false;
}

}  // namespace

// The value is built up locally and stored at the end, so colour is unchanged after any false
// return. Colour() depends on this to keep its defaults.
bool LDiscMenuParseColour(const char* text, uint32_t& colour) {
  if (text == nullptr || text[0] != '#') return false;
  const size_t length = strlen(text + 1);
  if (length != 6 && length != 8) return false;
  uint32_t value = 0;
  for (const char* p = text + 1; *p; ++p) {
    const char c = *p;
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                                                    : -1;
    if (digit < 0) return false;
    value = value << 4 | uint32_t(digit);
  }
  // Six digits carry no alpha and are made opaque: "#203060" gives 0xFF203060. Eight digits keep
  // their own: "#80203060" gives 0x80203060.
  colour = length == 6 ? 0xFF000000u | value : value;
  return true;
}

bool LDiscMenuLoadTemplate(const char* folder, LDiscMenuTemplate& out, std::string& error) {
  // Cleared first, so nothing of an earlier template remains. After a failure it holds whatever
  // was read up to that point, and callers should go by the return value.
  out = LDiscMenuTemplate();
  out.folder = folder ? folder : "";
  const std::string path = Join(out.folder, "template.xml");
  char parseError[260] = {};
  LXMLDocument document;
  if (document.LoadFromFile(path.c_str(), parseError) != kLProcessCompleted) {
    error = path + ": " + (parseError[0] ? parseError : "The file could not be read.");
    return false;
  }
  const LXMLElement* root = DocumentElement(document, "menutemplate");
  if (root == nullptr) {
    error = path + ": no menu template in the file";
    return false;
  }
  out.name = root->GetAttributes().GetParm("name", "");
  if (const LXMLElement* background = root->GetElement("background")) {
    const LHashTable& a = background->GetAttributes();
    Colour(a, "colour", out.backgroundColour);
    const char* file = a.GetParm("file", "");
    // A picture's name never leaves the template's folder.
    if (file[0] != 0 && strchr(file, '/') == nullptr && strcmp(file, "..") != 0) {
      out.background = Join(out.folder, file);
      // A background that is named but not there fails the whole template, whereas a name refused
      // by the test above just leaves the plain colour.
      if (!LFile::IsFile(out.background.c_str())) {
        error = out.background + ": the background picture is missing";
        return false;
      }
    }
  }
  if (const LXMLElement* title = root->GetElement("title")) {
    out.title = Box(*title);
    Style(title, out.titleStyle);
  }
  if (const LXMLElement* text = root->GetElement("captions")) {
    Style(text, out.captionStyle);
    Colour(text->GetAttributes(), "plate", out.buttonPlate);
  }
  if (const LXMLElement* highlight = root->GetElement("highlight")) {
    Colour(highlight->GetAttributes(), "selected", out.selected);
    Colour(highlight->GetAttributes(), "activated", out.activated);
  }
  Buttons(root->GetElement("main"), out.mainButtons);
  if (const LXMLElement* scenes = root->GetElement("scenes")) {
    if (const LXMLElement* heading = scenes->GetElement("heading")) out.sceneHeading = Box(*heading);
    Colour(scenes->GetAttributes(), "frame", out.stillFrame);
    for (LXMLElement::ConstNamedElementIterator it(*scenes, "chapter"); it.IsValid(); it.Next()) {
      const LDiscMenuTemplateBox box = Box(*it.Get());
      // Places past the sixth are ignored in file order, and empty ones do not count towards the
      // six.
      if (!box.IsEmpty() && int(out.chapters.size()) < kMostChapters) out.chapters.push_back(box);
    }
    Buttons(scenes, out.sceneButtons);
  }
  // Checked after reading, because a button may be missing from the file, have an unknown action
  // or lie outside the frame, and Has() sees all three the same way.
  if (!Has(out.mainButtons, LDiscMenuButtonRole::kPlay)) {
    error = path + ": the main menu has no place for \"Play Movie\"";
    return false;
  }
  if (out.chapters.empty() || !Has(out.sceneButtons, LDiscMenuButtonRole::kMainMenu)) {
    error = path + ": the scene page has no chapter places or no \"Main Menu\"";
    return false;
  }
  // With no name of its own the template goes by its folder: "menus/blue" gives "blue". Without a
  // slash find_last_of returns npos, and adding 1 wraps to 0, so the whole string is taken.
  if (out.name.empty()) out.name = out.folder.substr(out.folder.find_last_of('/') + 1);
  return true;
}

std::vector<LDiscMenuTemplate> LDiscMenuLoadTemplates(const char* folder, std::vector<std::string>& errors) {
  std::vector<LDiscMenuTemplate> out;
  const std::string base = folder ? folder : "";
  const std::string path = Join(base, "templates.xml");
  char parseError[260] = {};
  LXMLDocument document;
  if (!LFile::IsFile(path.c_str()) || document.LoadFromFile(path.c_str(), parseError) != kLProcessCompleted) {
    errors.push_back(path + ": the index of templates could not be read");
    return out;
  }
  const LXMLElement* index = DocumentElement(document, "templates");
  if (index == nullptr) {
    errors.push_back(path + ": no list of templates in the file");
    return out;
  }
  for (LXMLElement::ConstNamedElementIterator it(*index, "template"); it.IsValid(); it.Next()) {
    const char* name = it->GetAttributes().GetParm("folder", "");
    // The entry has to be a plain name directly under the base folder; one that is empty, has a
    // slash or is a dot name is reported and skipped.
    if (name[0] == 0 || strchr(name, '/') != nullptr || strcmp(name, "..") == 0 || strcmp(name, ".") == 0) {
      errors.push_back(path + ": a template without a folder of its own");
      continue;
    }
    LDiscMenuTemplate entry;
    std::string error;
    if (LDiscMenuLoadTemplate(Join(base, name).c_str(), entry, error)) {
      // A name in the index wins over the one from the template's own file or folder.
      const char* shown = it->GetAttributes().GetParm("name", "");
      if (shown[0] != 0) entry.name = shown;
      out.push_back(std::move(entry));
    } else {
      errors.push_back(error);
    }
  }
  return out;
}

std::string LDiscMenuTemplatesFolder() {
  LFilePathBuffer resources;
  if (!LGuiGetResourcesFolder(resources)) return std::string();
  return Join(resources, "install/templates");
}
