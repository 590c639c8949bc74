/*
 * Keeps one compiled xkb keymap for the process and answers which character a key types on it.
 * UseKeyboardLayout replaces that keymap, with one compiled from a layout name or with one made
 * from the names the X server keeps on its root window. The first KeyboardLayoutCharacter call
 * does the latter itself when no layout has been chosen yet. The shared state has no lock, so the
 * calls must stay on one thread.
 */
#include "platform/ui/keyboard_layout.h"

#include <QGuiApplication>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

namespace platform::ui {
namespace {

struct Keymap {
  ~Keymap() {
    if (keymap != nullptr)
      xkb_keymap_unref(keymap);
    if (context != nullptr)
      xkb_context_unref(context);
  }
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
};

struct LayoutState {
  // Set by the first attempt whatever its result, so a desktop without a usable keymap is not
  // asked again for each key.
  bool looked = false;
  std::unique_ptr<Keymap> keymap;
};

LayoutState& State() {
  static LayoutState& state = *new LayoutState;
  return state;
}

std::unique_ptr<Keymap> MakeKeymap(const std::string& rules, const std::string& model, const std::string& layout,
                                   const std::string& variant, const std::string& options) {
  auto made = std::make_unique<Keymap>();
  made->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (made->context == nullptr)
    return nullptr;
  // An empty name goes in as null, which leaves that choice to xkbcommon.
  xkb_rule_names names{rules.empty() ? nullptr : rules.c_str(), model.empty() ? nullptr : model.c_str(),
                       layout.empty() ? nullptr : layout.c_str(), variant.empty() ? nullptr : variant.c_str(),
                       options.empty() ? nullptr : options.c_str()};
  made->keymap = xkb_keymap_new_from_names(made->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  return made->keymap != nullptr ? std::move(made) : nullptr;
}

// The X server's "_XKB_RULES_NAMES": rules, model, layout, variant and options, each ended
// by a zero byte.
std::unique_ptr<Keymap> DesktopKeymap() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr)
    return nullptr;
  const char name[] = "_XKB_RULES_NAMES";
  // The 1 asks for the atom only if it exists. Otherwise the reply carries atom 0, the property
  // request below fails, and the result is null as well.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
  if (atom == nullptr)
    return nullptr;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  // The limit of 1024 counts units of four bytes, so up to 4096 bytes are read.
  xcb_get_property_reply_t* property =
      screen == nullptr ? nullptr
                        : xcb_get_property_reply(connection,
                                                 xcb_get_property(connection, 0, screen->root, atom->atom,
                                                                  XCB_ATOM_STRING, 0, 1024),
                                                 nullptr);
  free(atom);
  if (property == nullptr)
    return nullptr;
  std::string all(static_cast<const char*>(xcb_get_property_value(property)),
                  size_t(xcb_get_property_value_length(property)));
  free(property);
  std::string parts[5];
  size_t at = 0;
  // With "evdev", a zero byte and "pc105", the first pass ends at 5 and the next starts at 6. When
  // the text runs out, at stays at its size and the remaining parts come out empty.
  for (std::string& part : parts) {
    size_t end = all.find('\0', at);
    part = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? all.size() : end + 1;
  }
  // Only the first group: the layout the desktop starts with.
  for (std::string* list : {&parts[2], &parts[3]}) {
    // Layout and variant lists run in parallel, so both are cut: "us,de" with ",nodeadkeys"
    // becomes "us" with no variant.
    size_t comma = list->find(',');
    if (comma != std::string::npos)
      list->resize(comma);
  }
  return parts[2].empty() ? nullptr : MakeKeymap(parts[0], parts[1], parts[2], parts[3], parts[4]);
}

}  // namespace

bool UseKeyboardLayout(const char* layout) {
  LayoutState& state = State();
  state.looked = true;
  state.keymap = layout != nullptr ? MakeKeymap("evdev", "pc105", layout, "", "") : DesktopKeymap();
  return state.keymap != nullptr;
}

bool KeyboardLayoutCharacter(uint32_t xKeyCode, bool shift, char32_t* c) {
  LayoutState& state = State();
  if (!state.looked)
    UseKeyboardLayout(nullptr);
  if (state.keymap == nullptr)
    return false;
  const xkb_keysym_t* syms = nullptr;
  // Group 0, level 0 or 1. A key with no symbol there, or with several, gives character 0 while
  // the call still returns true.
  int count = xkb_keymap_key_get_syms_by_level(state.keymap->keymap, xKeyCode, 0, shift ? 1 : 0, &syms);
  *c = count == 1 ? xkb_keysym_to_utf32(syms[0]) : 0;
  return true;
}

}  // namespace platform::ui
