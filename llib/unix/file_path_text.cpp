// Taking paths apart and joining them; no file system access.
#include <cstring>

#include "llib/unix/file.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

const char* Text(const char* text) { return text ? text : ""; }

// Offset of the last separator, or -1.
ptrdiff_t LastSeparator(const char* path, size_t n) {
  for (size_t i = n; i > 0; --i)
    if (IsSeparator(path[i - 1])) return static_cast<ptrdiff_t>(i - 1);
  return -1;
}

// Offset where the file part starts.
size_t FilePartStart(const char* path, size_t n) { return static_cast<size_t>(LastSeparator(path, n) + 1); }

// Offset of the dot that starts the extension, or n. A dot that begins the file part is
// part of the name.
size_t ExtensionStart(const char* path, size_t n) {
  size_t file = FilePartStart(path, n);
  for (size_t i = n; i > file + 1; --i)
    if (path[i - 1] == '.') return i - 1;
  return n;
}

// Collects a result before it is stored, so an output may alias an input.
class PathBuilder {
public:
  void Add(const char* text, size_t n) {
    if (n >= kLFilePathSize - length_) {
      fits_ = false;
      return;
    }
    std::memcpy(text_ + length_, text, n);
    length_ += n;
  }
  void Add(const char* text) { Add(Text(text), std::strlen(Text(text))); }
  void Add(char c) { Add(&c, 1); }
  size_t GetLength() const { return length_; }
  char Last() const { return length_ ? text_[length_ - 1] : 0; }

  bool Store(LFilePathBuffer& out) {
    if (!fits_) {
      out[0] = 0;
      return false;
    }
    std::memcpy(out, text_, length_);
    out[length_] = 0;
    return true;
  }

private:
  char text_[kLFilePathSize];
  size_t length_ = 0;
  bool fits_ = true;
};

bool StorePart(LFilePathBuffer& out, const char* text, size_t n) {
  PathBuilder builder;
  builder.Add(text, n);
  return builder.Store(out);
}

// Wildcards over bytes; '?' takes one whole UTF-8 character.
bool Match(const char* pattern, const char* name, bool fold) {
  auto same = [fold](char a, char b) {
    if (fold) {
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    }
    return a == b;
  };
  auto step = [](const char* s) {
    ++s;
    while ((static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
    return s;
  };
  const char* p = pattern;
  const char* s = name;
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  // One remembered star is enough: a later star only moves the point to retry from, so
  // the match never backtracks further than that and stays linear in practice.
  while (*s) {
    if (*p == '*') {
      starPattern = ++p;
      starName = s;
    } else if (*p == '?') {
      ++p;
      s = step(s);
    } else if (*p && same(*p, *s)) {
      ++p;
      ++s;
    } else if (starPattern) {
      p = starPattern;
      s = starName = step(starName);
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

}  // namespace

bool LFile::_GetFolderFromPath(LFilePathBuffer& out, const char* path) {
  path = Text(path);
  ptrdiff_t separator = LastSeparator(path, std::strlen(path));
  if (separator < 0) return StorePart(out, "", 0);
  return StorePart(out, path, separator == 0 ? 1 : static_cast<size_t>(separator));
}

bool LFile::_GetFileFromPath(LFilePathBuffer& out, const char* path) {
  path = Text(path);
  size_t n = std::strlen(path);
  size_t file = FilePartStart(path, n);
  return StorePart(out, path + file, n - file);
}

bool LFile::_GetFileNameFromPath(LFilePathBuffer& out, const char* path) {
  path = Text(path);
  size_t n = std::strlen(path);
  size_t file = FilePartStart(path, n);
  return StorePart(out, path + file, ExtensionStart(path, n) - file);
}

bool LFile::_GetFileExtensionFromPath(LFilePathBuffer& out, const char* path) {
  path = Text(path);
  size_t n = std::strlen(path);
  size_t extension = ExtensionStart(path, n);
  return StorePart(out, path + extension, n - extension);
}

bool LFile::_ApplyNewFileExtension(LFilePathBuffer& out, const char* path, const char* extension) {
  path = Text(path);
  size_t n = std::strlen(path);
  PathBuilder builder;
  builder.Add(path, ExtensionStart(path, n));
  builder.Add(extension);
  return builder.Store(out);
}

bool LFile::_MakeFilePath(LFilePathBuffer& out, const char* folder, const char* name, const char* extension) {
  PathBuilder builder;
  builder.Add(folder);
  if (builder.GetLength() > 0 && !IsSeparator(builder.Last())) builder.Add('/');
  builder.Add(name);
  builder.Add(extension);
  return builder.Store(out);
}

bool LFile::MakeAbsoluteFilePath(LFilePathBuffer& out, const char* baseFolder, const char* path,
                                 const char* extension) {
  path = Text(path);
  size_t firstComponent = std::strcspn(path, "/\\");
  if (IsSeparator(path[0]) || std::memchr(path, ':', firstComponent) != nullptr) {
    PathBuilder builder;
    builder.Add(path);
    builder.Add(extension);
    return builder.Store(out);
  }
  LFilePathBuffer base;
  if (!StorePart(base, Text(baseFolder), std::strlen(Text(baseFolder)))) {
    out[0] = 0;
    return false;
  }
  for (;;) {
    if (path[0] == '.' && IsSeparator(path[1])) {
      path += 2;
    } else if (path[0] == '.' && path[1] == '.' && IsSeparator(path[2])) {
      size_t n = std::strlen(base);
      if (n < 2) break;
      // The base's parent: a trailing separator does not count, and the root stays.
      if (IsSeparator(base[n - 1])) --n;
      ptrdiff_t separator = LastSeparator(base, n);
      base[separator > 0 ? separator : separator == 0 ? 1 : 0] = 0;
      path += 3;
    } else {
      break;
    }
  }
  return _MakeFilePath(out, base, path, extension);
}

bool LFile::MakeFilePathUnix(LFilePathBuffer& out, const char* path) {
  PathBuilder builder;
  for (const char* p = Text(path); *p; ++p) builder.Add(*p == '\\' ? '/' : *p);
  return builder.Store(out);
}

bool LFile::EscapeFilePath(const char* path, LFilePathBuffer& out) {
  PathBuilder builder;
  for (const char* p = Text(path); *p; ++p) {
    if (*p == '"' || *p == '`' || *p == '$' || *p == '\\') builder.Add('\\');
    builder.Add(*p);
  }
  return builder.Store(out);
}

bool LFile::PreprocessName(const char* name, LFilePathBuffer& out) {
  PathBuilder builder;
  for (const char* p = Text(name); *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (c < 32 || std::strchr("\"*/:<>?\\|", c) != nullptr) continue;
    builder.Add(*p);
  }
  bool any = builder.GetLength() > 0;
  return builder.Store(out) && any;
}

bool LFile::IsMatch(const char* pattern, const char* name) { return Match(Text(pattern), Text(name), false); }

bool LFile::IsMatchInsensitive(const char* pattern, const char* name) { return Match(Text(pattern), Text(name), true); }

bool LFile::GetHumanReadableDriveFromPath(LFilePathBuffer& out, const char* path) {
  if (GetVolumeMountPoint(out, path)) return true;
  path = Text(path);
  PathBuilder builder;
  if (path[0] == '/') {
    builder.Add('/');
  } else {
    size_t n = 0;
    while ((path[n] >= 'a' && path[n] <= 'z') || (path[n] >= 'A' && path[n] <= 'Z') || (path[n] >= '0' && path[n] <= '9'))
      ++n;
    if (n > 0) {
      builder.Add(path, n);
      builder.Add(":\\");
    }
  }
  return builder.Store(out);
}
