/*
 * Numbers the project's bins, offers them as move targets in a menu and maps a chosen number back
 * to its bin. The popup and both maps take their numbers from Numbering, so they agree as long as
 * the bin list stays the same between the calls. MoveTest decides which targets are enabled, and
 * the stand-alone check runs the same test for one target. Both helpers hold pointers into the
 * project's bins, so their results are used within one call and not kept.
 */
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

// The numbering: each bin's number in bin-list order; none at all past the last number.
std::vector<std::pair<const QMFolder*, unsigned>> Numbering(const QMProject& project) {
  std::vector<std::pair<const QMFolder*, unsigned>> numbers;
  const QMProjectData* data = project.GetCurrentData();
  if (data == nullptr) return numbers;
  unsigned id = kQMMoveToBinFirstId;
  for (const QMFolder& bin : data->bins) {
    // Tested before the bin is added: the 750th bin still gets 12749, while a 751st finds 12750
    // and throws away all the numbers given so far.
    if (id == kQMMoveToBinEndId) return {};
    numbers.emplace_back(&bin, id++);
  }
  return numbers;
}

// The move test of one selection against any number of targets: the bins are indexed and
// the listed items looked up once, so each target costs one pass over the items.
class MoveTest {
public:
  MoveTest(const QMProject& project, const QMHandleList& items) {
    if (const QMProjectData* data = project.GetCurrentData()) {
      for (const QMFolder& bin : data->bins) bins_.try_emplace(bin.handle, &bin);
    }
    for (const QMHandle& item : items) {
      Item resolved{item.handle, FindBin(item.handle), nullptr};
      // Clips are looked up only for handles that are no bin. A handle that is neither leaves both
      // pointers null, which CanMoveInto refuses.
      if (resolved.bin == nullptr) resolved.clip = project.GetClip(item.handle);
      items_.push_back(resolved);
    }
  }

  // One unfit item refuses the whole list. An empty list is accepted by any target that passes the
  // checks on the bin itself.
  bool CanMoveInto(unsigned target) const {
    const QMFolder* bin = FindBin(target);
    if (bin == nullptr) return false;
    int type = bin->type;
    // An untyped sub-bin takes its parent's type, so a sub-bin of the images bin refuses a video
    // just as the images bin does. If the parent cannot be found, the type is unknown and the move
    // is refused.
    if (bin->parent != 0 && type == 0) {
      const QMFolder* parent = FindBin(bin->parent);
      if (parent == nullptr) return false;
      type = parent->type;
    }
    for (const Item& item : items_) {
      if (item.handle == target) return false;
      if (item.bin != nullptr) {
        // Bins do not nest deeper, and typed bins stay where they are.
        if (item.bin->parent == target || bin->parent != 0 || item.bin->type != 0) return false;
        // The target's type is not asked for a bin: an untyped bin may go into a typed top-level
        // bin.
        continue;
      }
      if (item.clip == nullptr || item.clip->GetFolder() == target ||
          !BinTakes(type, item.clip->GetType()))
        return false;
    }
    return true;
  }

private:
  struct Item {
    uint32_t handle;
    const QMFolder* bin;
    const QMClip* clip;
  };

  const QMFolder* FindBin(uint32_t handle) const {
    auto found = bins_.find(handle);
    // Handle 0 means no bin, as in the parent field of a top-level bin, so it never matches.
    return handle != 0 && found != bins_.end() ? found->second : nullptr;
  }

  std::unordered_map<uint32_t, const QMFolder*> bins_;
  std::vector<Item> items_;
};

}  // namespace

void QMGetMoveToBinReverseMap(LMap<unsigned, unsigned>& map, const QMProject& project,
                              const QMHandleList& items) {
  map.Clear();
  if (items.IsEmpty()) return;
  for (const auto& [bin, id] : Numbering(project)) map.AddNew(bin->handle, id);
}

void QMGetMoveToBinMap(LMap<unsigned, unsigned>& map, const QMProject& project,
                       const QMHandleList& items) {
  map.Clear();
  if (items.IsEmpty()) return;
  for (const auto& [bin, id] : Numbering(project)) map.AddNew(id, bin->handle);
}

bool QMCanHandleListBeMovedToFolderWithHandle(unsigned target, const QMProject& project,
                                              const QMHandleList& items) {
  return MoveTest(project, items).CanMoveInto(target);
}

bool QMGetMoveToBinPopup(LPopupMenu& menu, const QMProject& project, const QMHandleList& items) {
  if (items.IsEmpty()) {
    menu.AppendMenuItem(int(kQMMoveToBinFirstId), "No Clips Selected", false);
    return false;
  }
  std::vector<std::pair<const QMFolder*, unsigned>> numbers = Numbering(project);
  // Without bins, or with too many to number, the menu is left as it was.
  if (numbers.empty()) return false;

  MoveTest test(project, items);
  std::vector<std::pair<const QMFolder*, unsigned>> topLevel;
  std::unordered_map<unsigned, std::vector<std::pair<const QMFolder*, unsigned>>> subBins;
  // Sub-bins are grouped under their parent's handle and shown only through a top-level parent.
  // One whose parent is gone keeps its number but gets no menu item.
  for (const auto& numbered : numbers) {
    if (numbered.first->parent == 0)
      topLevel.push_back(numbered);
    else
      subBins[numbered.first->parent].push_back(numbered);
  }
  bool addedSubMenu = false;
  // Only the top level is reversed; the sub-bins below keep the order of the bin list.
  for (auto at = topLevel.rbegin(); at != topLevel.rend(); ++at) {
    const auto& [bin, id] = *at;
    bool movable = test.CanMoveInto(bin->handle);
    auto children = subBins.find(bin->handle);
    if (children == subBins.end()) {
      menu.AppendMenuItem(int(id), bin->GetName(), movable);
      continue;
    }
    auto submenu = std::make_unique<LPopupMenu>();
    // The bin's name becomes the sub-menu's title, so its own number goes on this first item.
    submenu->AppendMenuItem(int(id), "Move to this Bin", movable);
    submenu->AppendSeparator();
    for (const auto& [child, childId] : children->second)
      submenu->AppendMenuItem(int(childId), child->GetName(), test.CanMoveInto(child->handle));
    menu.AppendSubMenu(std::move(submenu), bin->GetName());
    addedSubMenu = true;
  }
  return addedSubMenu;
}
