#include "platform/paint/screen_grab.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::paint {

namespace {

// A depth-24 screen leaves the fourth byte undefined. The grab is bound by memory the
// server has just written, so the copy goes 16 bytes at a time.
void OpaqueCopy(const uint32_t* in, uint32_t* out, int count) {
  int i = 0;
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  for (; i + 4 <= count; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), alpha));
  for (; i < count; ++i) out[i] = in[i] | 0xFF000000u;
}

}  // namespace

struct ScreenGrab::Connection {
  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  bool shm = false;
  bool xfixes = false;
  // The shared segment the server writes grabs into, grown as grabs need.
  xcb_shm_seg_t segment = 0;
  int shmId = -1;
  uint8_t* shmData = nullptr;
  size_t shmSize = 0;

  ~Connection() {
    ReleaseSegment();
    if (c != nullptr) xcb_disconnect(c);
  }

  void ReleaseSegment() {
    if (shmData == nullptr) return;
    xcb_shm_detach(c, segment);
    shmdt(shmData);
    shmData = nullptr;
    shmSize = 0;
  }

  bool EnsureSegment(size_t size) {
    if (shmData != nullptr && shmSize >= size) return true;
    ReleaseSegment();
    // Removed at once: it lives while both ends keep it attached, and no crash leaves it behind.
    shmId = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (shmId < 0) return false;
    void* data = shmat(shmId, nullptr, 0);
    if (data == reinterpret_cast<void*>(-1)) {
      shmctl(shmId, IPC_RMID, nullptr);
      return false;
    }
    segment = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, uint32_t(shmId), 0));
    shmctl(shmId, IPC_RMID, nullptr);
    if (error != nullptr) {
      std::free(error);
      shmdt(data);
      return false;
    }
    shmData = static_cast<uint8_t*>(data);
    shmSize = size;
    return true;
  }

  // The area's pixels, iw * 4 bytes a row, or null; reply is what to free afterwards.
  const uint8_t* GetImage(int x, int y, int w, int h, void*& reply) {
    reply = nullptr;
    const size_t size = size_t(w) * size_t(h) * 4;
    if (shm && EnsureSegment(size)) {
      xcb_generic_error_t* error = nullptr;
      auto* r = xcb_shm_get_image_reply(c,
                                        xcb_shm_get_image(c, screen->root, int16_t(x), int16_t(y), uint16_t(w),
                                                          uint16_t(h), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                                        &error);
      if (r != nullptr) {
        std::free(r);
        return shmData;
      }
      std::free(error);
      // A server that cannot share memory with us (another host) still answers plain grabs.
      ReleaseSegment();
      shm = false;
    }
    xcb_generic_error_t* error = nullptr;
    auto* r = xcb_get_image_reply(c,
                                  xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(x), int16_t(y),
                                                uint16_t(w), uint16_t(h), ~0u),
                                  &error);
    std::free(error);
    if (r == nullptr || size_t(xcb_get_image_data_length(r)) < size) {
      std::free(r);
      return nullptr;
    }
    reply = r;
    return xcb_get_image_data(r);
  }
};

std::unique_ptr<ScreenGrab> ScreenGrab::Open() {
  auto connection = std::make_unique<Connection>();
  int screenNumber = 0;
  connection->c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection->c)) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(connection->c);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem <= 0) return nullptr;
  connection->screen = screens.data;
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return nullptr;
  const uint8_t depth = connection->screen->root_depth;
  if (depth != 24 && depth != 32) return nullptr;
  bool words = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
    if (f.data->depth == depth) words = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
  if (!words) return nullptr;

  if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection->c, &xcb_shm_id);
      ext != nullptr && ext->present) {
    auto* version = xcb_shm_query_version_reply(connection->c, xcb_shm_query_version(connection->c), nullptr);
    connection->shm = version != nullptr;
    std::free(version);
  }
  if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection->c, &xcb_xfixes_id);
      ext != nullptr && ext->present) {
    // The server speaks XFixes to a client only after it has told its version.
    auto* version =
        xcb_xfixes_query_version_reply(connection->c, xcb_xfixes_query_version(connection->c, 4, 0), nullptr);
    connection->xfixes = version != nullptr;
    std::free(version);
  }
  return std::unique_ptr<ScreenGrab>(new ScreenGrab(std::move(connection)));
}

ScreenGrab::ScreenGrab(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

ScreenGrab::~ScreenGrab() = default;

int ScreenGrab::GetScreenWidth() const { return connection_->screen->width_in_pixels; }

int ScreenGrab::GetScreenHeight() const { return connection_->screen->height_in_pixels; }

bool ScreenGrab::Grab(int x, int y, int width, int height, uint8_t* bgra, size_t stride) {
  if (width <= 0 || height <= 0) return true;
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min<long>(long(x) + width, GetScreenWidth());
  const int bottom = std::min<long>(long(y) + height, GetScreenHeight());
  const bool inside = left == x && top == y && right - left == width && bottom - top == height;
  if (!inside) {
    for (int row = 0; row < height; ++row) {
      auto* out = reinterpret_cast<uint32_t*>(bgra + size_t(row) * stride);
      std::fill(out, out + width, 0xFF000000u);
    }
    if (right <= left || bottom <= top) return true;
  }
  const int w = right - left, h = bottom - top;
  void* reply = nullptr;
  const uint8_t* pixels = connection_->GetImage(left, top, w, h, reply);
  if (pixels == nullptr) return false;
  for (int row = 0; row < h; ++row) {
    const auto* in = reinterpret_cast<const uint32_t*>(pixels + size_t(row) * size_t(w) * 4);
    auto* out = reinterpret_cast<uint32_t*>(bgra + size_t(row + top - y) * stride) + (left - x);
    OpaqueCopy(in, out, w);
  }
  std::free(reply);
  return true;
}

bool ScreenGrab::GetPointer(Pointer& pointer) {
  if (!connection_->xfixes) return false;
  xcb_connection_t* c = connection_->c;
  auto imageCookie = xcb_xfixes_get_cursor_image(c);
  auto buttonsCookie = xcb_query_pointer(c, connection_->screen->root);
  auto* image = xcb_xfixes_get_cursor_image_reply(c, imageCookie, nullptr);
  auto* buttons = xcb_query_pointer_reply(c, buttonsCookie, nullptr);
  pointer.buttonDown =
      buttons != nullptr && (buttons->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
  std::free(buttons);
  if (image == nullptr) return false;
  pointer.x = image->x;
  pointer.y = image->y;
  pointer.hotX = image->xhot;
  pointer.hotY = image->yhot;
  pointer.width = image->width;
  pointer.height = image->height;
  const size_t count = size_t(image->width) * image->height;
  const uint32_t* argb = xcb_xfixes_get_cursor_image_cursor_image(image);
  if (size_t(xcb_xfixes_get_cursor_image_cursor_image_length(image)) < count) {
    std::free(image);
    return false;
  }
  pointer.bgra.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    // The server's cursor pixels are premultiplied by their alpha.
    const uint32_t p = argb[i], a = p >> 24;
    uint8_t* out = &pointer.bgra[i * 4];
    for (int channel = 0; channel < 3; ++channel) {
      uint32_t v = (p >> (8 * channel)) & 0xFF;
      out[channel] = a == 0 ? 0 : uint8_t(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
    }
    out[3] = uint8_t(a);
  }
  std::free(image);
  return true;
}

}  // namespace platform::paint
