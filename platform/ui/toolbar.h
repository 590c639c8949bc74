// A window's toolbar: a strip above the window's content with buttons, spaces, separators
// and custom-drawn items, each known by an identifier. Pressing a button calls its action;
// custom items draw themselves and take their own mouse input. While the toolbar is shown,
// the window's content starts below it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/paint/picture.h"
#include "platform/ui/geometry.h"

class QPainter;

namespace platform::ui {

class Window;

enum class ToolbarDisplayMode { kIconAndLabel, kIconOnly, kLabelOnly };
enum class ToolbarSizeMode { kNormal, kSmall };

// A custom item: its size, its drawing and its mouse (points in the item's coordinates).
struct ToolbarCustomItem {
  int width = 0;
  int height = 0;
  std::function<void(QPainter& painter)> paint;
  std::function<void(int x, int y)> press;
  std::function<void(int x, int y, bool inside)> drag;
  std::function<void(int x, int y, bool inside)> release;
  std::function<void()> leave;
};

class Toolbar {
public:
  // Made hidden, its strip height fixed; the window must outlive it.
  Toolbar(Window* window, int height);
  ~Toolbar();
  Toolbar(const Toolbar&) = delete;
  Toolbar& operator=(const Toolbar&) = delete;

  // The icon is the theme's icon of that name when there is one, else the picture.
  void AddButton(const std::string& identifier, const std::string& label, const std::string& tip,
                 const paint::Picture& picture, const std::string& themeIcon, bool checkable,
                 std::function<void()> action);
  void AddCustom(const std::string& identifier, const std::string& label, const std::string& tip,
                 ToolbarCustomItem item);
  void AddSeparator();
  void AddFlexibleSpace();
  void AddFixedSpace();
  void RemoveAll();
  bool Remove(const std::string& identifier);
  bool Has(const std::string& identifier) const;

  bool SetEnabled(const std::string& identifier, bool enabled);
  bool IsEnabled(const std::string& identifier) const;
  bool SetChecked(const std::string& identifier, bool checked);
  bool IsChecked(const std::string& identifier) const;
  bool SetPicture(const std::string& identifier, const paint::Picture& picture);
  void Redraw(const std::string& identifier);
  // The item's view in the window's coordinates (the toolbar's top at 0); empty when the
  // item is not on the toolbar.
  Rect GetItemFrame(const std::string& identifier) const;
  std::string GetTip(const std::string& identifier) const;

  void SetShown(bool shown);
  bool IsShown() const;
  int GetHeight() const { return height_; }
  void SetHeight(int height);
  void SetDisplayMode(ToolbarDisplayMode mode);
  ToolbarDisplayMode GetDisplayMode() const { return displayMode_; }
  void SetSizeMode(ToolbarSizeMode mode) { sizeMode_ = mode; }
  ToolbarSizeMode GetSizeMode() const { return sizeMode_; }

  struct Native;
  Native& GetNative() const { return *native_; }

private:
  void Relayout();

  std::unique_ptr<Native> native_;
  Window* window_;
  int height_;
  ToolbarDisplayMode displayMode_ = ToolbarDisplayMode::kIconAndLabel;
  ToolbarSizeMode sizeMode_ = ToolbarSizeMode::kNormal;
};

}  // namespace platform::ui
