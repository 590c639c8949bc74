// Text that may hold a secret (a request's Authorization header, a sign-in's form): its
// memory is wiped before it goes back to the heap, also the old buffer each time the text
// grows, so no copy of the secret outlives the text.
#pragma once

#include <string.h>

#include <memory>
#include <string>

template <class T, class Base = std::allocator<T>>
class LWipingAllocator : public Base {
public:
  using value_type = T;
  template <class U>
  struct rebind {
    using other = LWipingAllocator<U, typename std::allocator_traits<Base>::template rebind_alloc<U>>;
  };
  LWipingAllocator() = default;
  template <class U, class B>
  LWipingAllocator(const LWipingAllocator<U, B>&) {}

  void deallocate(T* p, size_t n) {
    explicit_bzero(p, n * sizeof(T));
    Base::deallocate(p, n);
  }
  template <class U, class B>
  bool operator==(const LWipingAllocator<U, B>&) const { return true; }
};

using LWipedText = std::basic_string<char, std::char_traits<char>, LWipingAllocator<char>>;
