/*
 * Turns the XML description of one named window into an LInterfaceWindow. Both entry points clear
 * their outputs, load a document from text or from a resource file, and pass it to
 * WindowOfDocument, which picks the first window of that name and lets Reader fill in the result.
 * Reader descends through the nested controls, and the first bad value sends false straight up
 * with the reason in error. After a failure window may hold what was read before the bad value, so
 * callers must go by the result.
 */
#include "llib/gui/interface_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "llib/gen/utf8_text.h"
#include "llib/unix/resources_folder.h"
#include "llib/unix/xml_document.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;

namespace {

// Far beyond any screen, far below what could overflow a sum of them.
constexpr long kCoordinateLimit = 100000;
// Bounds the recursion of Control. A window's own controls have depth 1, so 32 levels are read and
// a 33rd is refused.
constexpr int kMaxDepth = 32;

// Each entry needs its four characters, because CodeOf reads four bytes without looking at the
// length.
constexpr const char* kKinds[] = {"push", "bevl", "rndb", "cbox", "rdio", "rgrp", "stxt", "eutx",
                                  "hitx", "grpb", "sepa", "icon", "imag", "popb", "cbbx", "sldr",
                                  "sbar", "prgb", "tabs", "upan", "larr", "clnk"};

// Puts the first character in the top byte: "push" gives 0x70757368. The casts to uint8_t keep
// characters from 0x80 up from spreading their sign over the other bytes.
uint32_t CodeOf(const char* text) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) | (uint32_t(uint8_t(text[2])) << 8) |
         uint32_t(uint8_t(text[3]));
}

struct ClassName {
  const char* name;
  ui::WindowClass windowClass;
};
constexpr ClassName kClasses[] = {{"document", ui::kDocumentWindowClass},
                                  {"movable-modal", ui::kMovableModalWindowClass},
                                  {"floating", ui::kFloatingWindowClass},
                                  {"utility", ui::kUtilityWindowClass},
                                  {"plain", ui::kPlainWindowClass}};

// Holds a reference to the caller's error text, so a reason set deep in the tree needs no passing
// back.
struct Reader {
  std::string& error;

  // Keeps the first reason and always returns false, so a check can end with return Fail(...).
  bool Fail(const std::string& what) {
    if (error.empty())
      error = what;
    return false;
  }

  const char* Attribute(const LXMLElement& element, const char* name) {
    return element.GetAttributes().GetParm(name, nullptr);
  }

  // A decimal number within the limits; absent leaves value as it was.
  bool Number(const LXMLElement& element, const char* name, int& value, long low, long high, bool* present = nullptr) {
    const char* text = Attribute(element, name);
    // Lets the caller tell an absent number from one that equals the default.
    if (present != nullptr)
      *present = text != nullptr;
    if (text == nullptr)
      return true;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    // Refuses empty text, anything after the digits ("12px" stops at the p), overflow, and values
    // outside low to high, both of which are allowed themselves.
    if (*text == 0 || end == nullptr || *end != 0 || errno != 0 || number < low || number > high)
      return Fail(std::string("\"") + name + "\" is no number in range: " + text);
    value = static_cast<int>(number);
    return true;
  }

  // An absent flag keeps the default already in value: enabled and visible start as true, the
  // others as false.
  bool Flag(const LXMLElement& element, const char* name, bool& value) {
    const char* text = Attribute(element, name);
    if (text == nullptr)
      return true;
    if (strcmp(text, "1") != 0 && strcmp(text, "0") != 0)
      return Fail(std::string("\"") + name + "\" is neither 0 nor 1: " + text);
    value = text[0] == '1';
    return true;
  }

  bool Text(const LXMLElement& element, const char* name, std::string& value) {
    const char* text = Attribute(element, name);
    if (text == nullptr)
      return true;
    // The valid prefix reaches the terminating zero only if the whole text is UTF-8.
    if (text[LUTF8ValidPrefixLength(text)] != 0)
      return Fail(std::string("\"") + name + "\" is not UTF-8 text");
    value = text;
    return true;
  }

  // A decimal number, or exactly four characters as a four-character code.
  bool Identifier(const LXMLElement& element, const char* name, int& value, bool* present) {
    const char* text = Attribute(element, name);
    *present = text != nullptr;
    if (text == nullptr)
      return true;
    // Stays true for digits with an optional leading minus. A lone "-" passes here too, but Number
    // then refuses it.
    bool digits = *text != 0;
    for (const char* c = *text == '-' ? text + 1 : text; *c != 0; ++c)
      digits = digits && *c >= '0' && *c <= '9';
    // "ok  " with its two blanks becomes a code, "0042" and "-123" stay numbers, and "ok" goes on
    // to Number and fails there.
    if (!digits && strlen(text) == 4) {
      value = static_cast<int>(CodeOf(text));
      return true;
    }
    return Number(element, name, value, -2147483647L - 1, 2147483647L);
  }

  // Unlike the other attributes, the kind is required, and it must match a known one exactly,
  // including case.
  bool Kind(const LXMLElement& element, uint32_t& kind) {
    const char* text = Attribute(element, "kind");
    if (text == nullptr)
      return Fail("a control without a kind");
    for (const char* known : kKinds) {
      if (strcmp(text, known) == 0) {
        kind = CodeOf(known);
        return true;
      }
    }
    return Fail(std::string("unknown control kind: ") + text);
  }

  // Collects separators, items and tabs in document order, whatever the control's kind. Other
  // elements are passed over, among them nested controls, which Control reads itself.
  bool Items(const LXMLElement& element, LInterfaceControl& control) {
    for (const LXMLElement* child = element.GetFirstChild(); child != nullptr;
         child = static_cast<const LXMLElement*>(child->next)) {
      const char* name = child->GetElementName();
      if (name == nullptr)
        continue;
      LInterfaceItem item;
      if (strcmp(name, "separator") == 0) {
        item.separator = true;
      } else if (strcmp(name, "item") == 0 || strcmp(name, "tab") == 0) {
        if (!Text(*child, "title", item.title))
          return false;
      } else {
        continue;
      }
      control.items.push_back(item);
    }
    return true;
  }

  bool Control(const LXMLElement& element, LInterfaceControl& control, int depth) {
    if (depth > kMaxDepth)
      return Fail("controls nested too deep");
    bool hasId = false, hasCommand = false;
    int command = 0;
    // The chain stops at the first failure. Fields whose attribute is absent keep the defaults of
    // LInterfaceControl.
    if (!Kind(element, control.kind) || !Identifier(element, "id", control.id, &hasId) ||
        !Identifier(element, "command", command, &hasCommand) ||
        !Number(element, "x", control.x, -kCoordinateLimit, kCoordinateLimit) ||
        !Number(element, "y", control.y, -kCoordinateLimit, kCoordinateLimit) ||
        !Number(element, "width", control.width, 0, kCoordinateLimit) ||
        !Number(element, "height", control.height, 0, kCoordinateLimit) || !Text(element, "title", control.title) ||
        !Number(element, "value", control.value, -2147483647L, 2147483647L, &control.hasValue) ||
        !Number(element, "minimum", control.minimum, -2147483647L, 2147483647L, &control.hasMinimum) ||
        !Number(element, "maximum", control.maximum, -2147483647L, 2147483647L, &control.hasMaximum) ||
        !Flag(element, "enabled", control.enabled) || !Flag(element, "visible", control.visible) ||
        !Flag(element, "default", control.isDefault) || !Flag(element, "cancel", control.isCancel) ||
        !Items(element, control))
      return false;
    // A given command wins, even 0. Otherwise the id serves: id 1234 alone gives command 1234. No
    // id, or the id -1 that stands for none, gives 0.
    control.command = static_cast<uint32_t>(hasCommand ? command : (hasId && control.id != -1 ? control.id : 0));
    LXMLElement::ConstNamedElementIterator child(element, "control");
    for (; child.IsValid(); child.Next()) {
      // The child is filled in place. The reference from back() stays good because this vector
      // grows again only after the recursive call has returned.
      control.children.emplace_back();
      if (!Control(*child.Get(), control.children.back(), depth + 1))
        return false;
    }
    return true;
  }

  bool Window(const LXMLElement& element, LInterfaceWindow& window) {
    Text(element, "name", window.name);
    // Without a class the default of LInterfaceWindow stays, which is movable modal.
    if (const char* name = Attribute(element, "class")) {
      bool known = false;
      for (const ClassName& entry : kClasses) {
        if (strcmp(name, entry.name) == 0) {
          window.windowClass = entry.windowClass;
          known = true;
        }
      }
      if (!known)
        return Fail(std::string("unknown window class: ") + name);
    }
    bool closeBox = false, zoom = false, collapse = false, resizable = false;
    if (!Number(element, "x", window.x, -kCoordinateLimit, kCoordinateLimit) ||
        !Number(element, "y", window.y, -kCoordinateLimit, kCoordinateLimit) ||
        !Number(element, "width", window.width, 0, kCoordinateLimit) ||
        !Number(element, "height", window.height, 0, kCoordinateLimit) || !Text(element, "title", window.title) ||
        !Flag(element, "closebox", closeBox) || !Flag(element, "zoom", zoom) ||
        !Flag(element, "collapse", collapse) || !Flag(element, "resizable", resizable))
      return false;
    // Built only from the four flags, so a window that gives none of them has no attributes.
    window.attributes = (closeBox ? ui::kWindowCloseBoxAttribute : 0) | (zoom ? ui::kWindowFullZoomAttribute : 0) |
                        (collapse ? ui::kWindowCollapseBoxAttribute : 0) |
                        (resizable ? ui::kWindowResizableAttribute : 0);
    LXMLElement::ConstNamedElementIterator control(element, "control");
    for (; control.IsValid(); control.Next()) {
      window.controls.emplace_back();
      if (!Control(*control.Get(), window.controls.back(), 1))
        return false;
    }
    return true;
  }
};

}  // namespace

namespace {

bool WindowOfDocument(const LXMLDocument& document, const char* windowName, LInterfaceWindow& window,
                      std::string& error) {
  const LXMLElement* interface = document.GetRoot().GetElement("interface");
  if (interface == nullptr) {
    error = "no interface element";
    return false;
  }
  Reader reader{error};
  LXMLElement::ConstNamedElementIterator it(*interface, "window");
  for (; it.IsValid(); it.Next()) {
    const char* name = it->GetAttributes().GetParm("name", nullptr);
    // Only the wanted window is interpreted, so a wrong value in another window of the same
    // document does no harm. Windows without a name are passed over.
    if (name != nullptr && strcmp(name, windowName) == 0)
      return reader.Window(*it.Get(), window);
  }
  error = std::string("no window named ") + windowName;
  return false;
}

}  // namespace

bool LParseInterfaceWindow(const char* text, const char* windowName, LInterfaceWindow& window, std::string& error) {
  error.clear();
  // Needed for a reused window: absent attributes leave fields alone and controls are appended, so
  // old contents would show through.
  window = LInterfaceWindow();
  if (text == nullptr || windowName == nullptr) {
    error = "nothing to read";
    return false;
  }
  LXMLDocument document;
  char parseError[260] = "";
  document.LoadFromBuffer(text, parseError);
  // An empty message is the sign of success here.
  if (parseError[0] != 0) {
    error = parseError;
    return false;
  }
  return WindowOfDocument(document, windowName, window, error);
}

bool LReadInterfaceWindow(const char* file, const char* windowName, LInterfaceWindow& window, std::string& error) {
  error.clear();
  window = LInterfaceWindow();
  LFilePathBuffer path;
  if (file == nullptr || windowName == nullptr || !LGuiFindResourceFile(path, "ui", file, "xml")) {
    error = std::string("no interface file ") + (file != nullptr ? file : "");
    return false;
  }
  LXMLDocument document;
  char loadError[260] = "";
  // Both the status and the message must be good before the document is used; the message is
  // preferred as the reason when there is one.
  if (document.LoadFromFile(path, loadError) != kLProcessCompleted || loadError[0] != 0) {
    error = loadError[0] != 0 ? loadError : "the interface file cannot be read";
    return false;
  }
  return WindowOfDocument(document, windowName, window, error);
}
