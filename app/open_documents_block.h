// The block in which a second start of the program hands its files to the running one: a
// 32-bit count, then that many path buffers of 4096 bytes, each path ending with a zero
// inside its buffer. A block that is not exactly that is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kLOpenDocumentsPathBytes = 4096;
inline constexpr uint32_t kLOpenDocumentsMaxPaths = 128;

// Empty when there are no paths, too many, or one that does not fit its buffer (a path is
// never cut).
std::vector<uint8_t> LMakeOpenDocumentsBlock(const std::vector<std::string>& paths);
// False, and out empty, for a block whose count disagrees with its length, more than 128
// or no paths, or a path without its zero.
bool LReadOpenDocumentsBlock(const uint8_t* data, size_t size, std::vector<std::string>& out);
