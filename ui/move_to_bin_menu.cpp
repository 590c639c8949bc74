#include "ui/move_to_bin_menu.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "project/clip.h"
#include "project/folder.h"
#include "project/project_data.h"

namespace {

// The clip kinds a bin of the type takes; type 0 takes any.
bool BinTakes(int binType, int clipType) {
  if (binType == 0) return true;
  if (binType == kQMClipImage)
    return clipType == kQMClipBlank || clipType == kQMClipImage || clipType == kQMClipText;
  return clipType == binType;
}

unsigned IdOf(const LMap<unsigned, unsigned>& reverse, unsigned bin) {
  static const unsigned kNone = 0;
  return reverse.GetValue(bin, kNone);
}

}  // namespace

void QMGetMoveToBinReverseMap(LMap<unsigned, unsigned>& map, const QMProject& project,
                              const QMHandleList& items) {
  map.Clear();
  const QMProjectData* data = project.GetCurrentData();
  if (items.IsEmpty() || data == nullptr) return;
  unsigned id = kQMMoveToBinFirstId;
  for (const QMFolder& bin : data->bins) {
    if (id == kQMMoveToBinEndId) {
      map.Clear();
      return;
    }
    map.SetValue(bin.handle, id++);
  }
}

void QMGetMoveToBinMap(LMap<unsigned, unsigned>& map, const QMProject& project,
                       const QMHandleList& items) {
  map.Clear();
  LMap<unsigned, unsigned> reverse;
  QMGetMoveToBinReverseMap(reverse, project, items);
  if (reverse.IsEmpty()) return;
  for (const QMFolder& bin : project.GetCurrentData()->bins) {
    unsigned id = IdOf(reverse, bin.handle);
    if (id < kQMMoveToBinFirstId || id >= kQMMoveToBinEndId) {
      map.Clear();
      return;
    }
    map.SetValue(id, bin.handle);
  }
}

bool QMCanHandleListBeMovedToFolderWithHandle(unsigned target, const QMProject& project,
                                              const QMHandleList& items) {
  const QMFolder* bin = project.GetFolder(target);
  if (bin == nullptr) return false;
  int type = bin->type;
  if (bin->parent != 0 && type == 0) {
    const QMFolder* parent = project.GetFolder(bin->parent);
    if (parent == nullptr) return false;
    type = parent->type;
  }
  for (const QMHandle& item : items) {
    if (item.handle == target) return false;
    if (const QMFolder* folder = project.GetFolder(item.handle)) {
      // Bins do not nest deeper, and typed bins stay where they are.
      if (folder->parent == target || bin->parent != 0 || folder->type != 0) return false;
      continue;
    }
    const QMClip* clip = project.GetClip(item.handle);
    if (clip == nullptr || clip->GetFolder() == target || !BinTakes(type, clip->GetType()))
      return false;
  }
  return true;
}

bool QMGetMoveToBinPopup(LPopupMenu& menu, const QMProject& project, const QMHandleList& items) {
  if (items.IsEmpty()) {
    menu.AppendMenuItem(int(kQMMoveToBinFirstId), "No Clips Selected", false);
    return false;
  }
  LMap<unsigned, unsigned> reverse;
  QMGetMoveToBinReverseMap(reverse, project, items);
  if (reverse.IsEmpty()) return false;

  std::vector<const QMFolder*> topLevel;
  std::unordered_map<unsigned, std::vector<const QMFolder*>> subBins;
  for (const QMFolder& bin : project.GetCurrentData()->bins) {
    if (bin.parent == 0)
      topLevel.push_back(&bin);
    else
      subBins[bin.parent].push_back(&bin);
  }
  bool addedSubMenu = false;
  for (auto at = topLevel.rbegin(); at != topLevel.rend(); ++at) {
    const QMFolder& bin = **at;
    int id = int(IdOf(reverse, bin.handle));
    bool movable = QMCanHandleListBeMovedToFolderWithHandle(bin.handle, project, items);
    auto children = subBins.find(bin.handle);
    if (children == subBins.end()) {
      menu.AppendMenuItem(id, bin.GetName(), movable);
      continue;
    }
    auto submenu = std::make_unique<LPopupMenu>();
    submenu->AppendMenuItem(id, "Move to this Bin", movable);
    submenu->AppendSeparator();
    for (const QMFolder* child : children->second) {
      submenu->AppendMenuItem(
          int(IdOf(reverse, child->handle)), child->GetName(),
          QMCanHandleListBeMovedToFolderWithHandle(child->handle, project, items));
    }
    menu.AppendSubMenu(std::move(submenu), bin.GetName());
    addedSubMenu = true;
  }
  return addedSubMenu;
}
