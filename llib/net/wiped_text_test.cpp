#include "llib/net/wiped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What each buffer held when the text gave it back.
std::string& HandedBack() {
  static std::string bytes;
  return bytes;
}

template <class T>
struct Recording : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Recording<U>;
  };
  Recording() = default;
  template <class U>
  Recording(const Recording<U>&) {}
  void deallocate(T* p, size_t n) {
    HandedBack().append(reinterpret_cast<const char*>(p), n * sizeof(T));
    std::allocator<T>::deallocate(p, n);
  }
};

// A request's text grows past several buffers and goes: none of them goes back holding
// any of the token.
TEST(WipedText, EveryBufferIsBlankWhenItGoesBack) {
  HandedBack().clear();
  {
    std::basic_string<char, std::char_traits<char>, LWipingAllocator<char, Recording<char>>> text;
    text += "GET /upload HTTP/1.0\r\nHost: example.org\r\n";
    for (int i = 0; i < 40; ++i) text += "Authorization: Bearer ya29.secret-token\r\n";
    EXPECT_NE(text.find("secret-token"), std::string::npos);
  }
  ASSERT_GT(HandedBack().size(), 40u * 40u);
  EXPECT_EQ(HandedBack().find_first_not_of('\0'), std::string::npos);
}

}  // namespace
