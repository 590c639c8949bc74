/*
 * Fills a list of pictures from an icon file or from the desktop and hands out one of them scaled
 * to the asked side. Each load that fills the list starts with Release, which also marks the
 * cached picture stale, so the next Draw renders it again. Icons loaded by name pass through a
 * cache shared by all LGuiIcon objects and guarded by a mutex; LoadFromFilePath and
 * LoadFromFileInfo go round it.
 */
#include "llib/gui/gui_icon.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "llib/unix/resources_folder.h"
#include "platform/paint/desktop_icons.h"

using platform::paint::Picture;

namespace {

// The sizes an icon file can hold, by the four-letter type of their entry.
struct IconType {
  int size;
  const char* type;
};
constexpr IconType kIconTypes[] = {{16, "is32"},  {32, "il32"},  {48, "ih32"},  {128, "it32"},
                                   {256, "ic08"}, {512, "ic09"}, {1024, "ic10"}};

// The side at which desktop icons are asked for.
constexpr int kDesktopIconSide = 256;

}  // namespace

LGuiIcon::LGuiIcon(int id) { LoadIcon(LGuiResourceName(id).text); }

bool LGuiIcon::LoadIcon(const char* name) {
  // Shipped icons do not change during a run: each is found and decoded once (windows that
  // build many panels ask for the same few again and again).
  struct Loaded {
    std::vector<Picture> images;
    int largestSize;
  };
  static std::mutex lock;
  static std::map<std::string, Loaded> loaded;
  {
    std::lock_guard<std::mutex> hold(lock);
    const auto at = loaded.find(name);
    if (at != loaded.end()) {
      Release();
      images_ = at->second.images;
      largestSize_ = at->second.largestSize;
      return HasIcon();
    }
  }
  LFilePathBuffer path;
  // A name without a file returns here before any Release, so the icon held so far stays.
  // LoadFromResource releases first and therefore ends up empty instead.
  if (!LGuiFindResourceFile(path, "icns", name, "icns")) return false;
  if (!LoadFromFilePath(path)) return false;
  // The lock is not held while the file is read, so two threads may both decode the same name;
  // emplace then keeps the first entry.
  std::lock_guard<std::mutex> hold(lock);
  loaded.emplace(name, Loaded{images_, largestSize_});
  return true;
}

bool LGuiIcon::LoadFromResource(const char* name) {
  Release();
  LoadIcon(name);
  return HasIcon();
}

bool LGuiIcon::LoadFromResource(int id) { return LoadFromResource(LGuiResourceName(id).text); }

bool LGuiIcon::LoadFromFilePath(const char* path) {
  Release();
  std::vector<platform::paint::PictureFileEntry> entries = platform::paint::ReadPictureFileEntries(path);
  int largestPicture = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    Picture picture = Picture::FromFileEntry(path, int(i));
    // An entry that gives no picture is skipped before the size check, so it cannot raise
    // largestSize_.
    if (picture.IsNull()) continue;
    images_.push_back(picture);
    largestPicture = std::max(largestPicture, picture.GetWidth());
    for (const IconType& t : kIconTypes) {
      if (entries[i].width == t.size && entries[i].subType == t.type && t.size > largestSize_) largestSize_ = t.size;
    }
  }
  if (largestSize_ == 0) largestSize_ = largestPicture;
  return HasIcon();
}

bool LGuiIcon::LoadFromFileInfo(const char* path) {
  Release();
  Picture picture = platform::paint::LoadFileTypeIcon(path, kDesktopIconSide);
  if (picture.IsNull()) return false;
  images_.push_back(picture);
  largestSize_ = picture.GetWidth();
  return true;
}

void LGuiIcon::Release() {
  images_.clear();
  largestSize_ = 0;
  needsRender_ = true;
}

int LGuiIcon::GetLargestSize() const { return HasIcon() ? largestSize_ : 0; }

Picture LGuiIcon::CreateCGImageRefWithSpecificSize(unsigned side) const {
  if (!HasIcon() || side == 0 || side > 4096) return Picture();
  // The smallest picture at least as large as asked, else the largest there is.
  const Picture* best = nullptr;
  // With pictures of 16, 32 and 128 pixels, side 32 picks 32, side 64 picks 128, and side 200
  // climbs to 128, which is then scaled up.
  for (const Picture& p : images_) {
    bool fits = p.GetWidth() >= int(side);
    if (!best) best = &p;
    else if (fits && (best->GetWidth() < int(side) || p.GetWidth() < best->GetWidth())) best = &p;
    else if (!fits && best->GetWidth() < int(side) && p.GetWidth() > best->GetWidth()) best = &p;
  }
  return best->Scaled(int(side), int(side));
}

void LGuiIcon::DrawIcon(LPaintTarget* target, int x, int y, int w, int h) const {
  if (!HasIcon() || w < 1 || h < 1) return;
  LGuiImage image;
  // The rendered picture is square, so the longer side is asked for and Draw fits it to the
  // rectangle: 16 x 24 renders 24 x 24 first.
  image.AssignAndRetain(CreateCGImageRefWithSpecificSize(unsigned(std::max(w, h))));
  image.Draw(target, x, y, w, h);
}

void LGuiIcon::Draw(LPaintTarget* target, int x, int y, int w, int h) {
  // For an icon emptied by Release this puts a null picture into cached_, so the old one is no
  // longer drawn.
  if (needsRender_) {
    cached_.AssignAndRetain(CreateCGImageRef());
    needsRender_ = false;
  }
  cached_.Draw(target, x, y, w, h);
}
