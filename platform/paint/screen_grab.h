// Grabbing the pixels of the X display's screen, and the pointer's picture and position,
// on a connection of its own (MIT-SHM when the server has it, XFixes for the pointer), so
// that a capture thread grabs without touching a window. Everything is in physical pixels
// of the screen. One object serves one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::paint {

class ScreenGrab {
public:
  // The display that DISPLAY names; null where there is no X display (Wayland without
  // Xwayland, a console) or its screen's pixels are not 24 or 32 bits in 32-bit words.
  static std::unique_ptr<ScreenGrab> Open();
  ~ScreenGrab();
  ScreenGrab(const ScreenGrab&) = delete;
  ScreenGrab& operator=(const ScreenGrab&) = delete;

  int GetScreenWidth() const;
  int GetScreenHeight() const;

  // The width x height pixels from (x, y) into BGRA rows (alpha 255) of stride bytes; what
  // lies outside the screen is black. False when the server refused the grab.
  bool Grab(int x, int y, int width, int height, uint8_t* bgra, size_t stride);

  struct Pointer {
    int x = 0, y = 0;        // the hot spot on the screen
    int hotX = 0, hotY = 0;  // the hot spot in the picture
    int width = 0, height = 0;
    // BGRA with straight (not premultiplied) alpha, row after row.
    std::vector<uint8_t> bgra;
    bool buttonDown = false;
  };
  // False when the server has no XFixes or did not answer.
  bool GetPointer(Pointer& pointer);

private:
  struct Connection;
  explicit ScreenGrab(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

}  // namespace platform::paint
