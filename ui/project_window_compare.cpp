/*
 * Orders two items of a bin's listing, given as handles, for a sort. A handle is resolved through
 * a QMComparisonLookup into a QMComparisonItem, folder first and clip second;
 * ProjectWindowCompareItems then settles which group comes first, and hands a pair of clips to the
 * column comparison only when they lie in the same folder. The helpers give an ascending result,
 * which a turn of 1 or -1 keeps or reverses. The lookup holds a reference to the project and
 * pointers into its bins, so it must be dropped once the bins change.
 */
#include "ui/project_window_compare.h"

#include <strings.h>

#include "llib/gui/list_view_sorter.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/clip_type_string.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/project_data.h"

namespace {

int Sign(long long value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

int CompareText(const char* a, const char* b) {
  // Null counts as an empty string, case is ignored, and text past 260 bytes has no say. Sign is
  // needed since strncasecmp promises only the sign of its result, not its size.
  return Sign(strncasecmp(a != nullptr ? a : "", b != nullptr ? b : "", 260));
}

int CompareDate(const QMClip& a, const QMClip& b) {
  const bool fileA = a.IsClipFile(), fileB = b.IsClipFile();
  // Clip files go ahead of other clips and two others tie, so the casts below are reached only
  // when both are clip files.
  if (fileA != fileB)
    return fileA ? -1 : 1;
  if (!fileA)
    return 0;
  return Sign(static_cast<long long>(static_cast<const QMClipFile&>(a).GetCreationTimeT()) -
              static_cast<const QMClipFile&>(b).GetCreationTimeT());
}

int ComparePath(const QMClip& a, const QMClip& b) {
  const bool fileA = a.IsClipFile(), fileB = b.IsClipFile();
  if (fileA != fileB)
    return fileA ? -1 : 1;
  if (!fileA)
    return 0;
  return CompareText(static_cast<const QMClipFile&>(a).GetFilePath(), static_cast<const QMClipFile&>(b).GetFilePath());
}

}  // namespace

QMComparisonLookup::QMComparisonLookup(const QMProject& project, bool indexed) : project_(project) {
  const QMProjectData* data = project.GetCurrentData();
  if (data == nullptr || !indexed) return;
  // The first of a handle wins, as in the project's walks of its lists. Clips need no map:
  // the project's own index answers as fast.
  for (const QMFolder& folder : data->bins) folders_.emplace(folder.handle, &folder);
}

const QMFolder* QMComparisonLookup::GetFolder(uint32_t handle) const {
  if (handle == 0) return nullptr;
  // Empty covers an unindexed lookup, missing project data and a project without bins; all three
  // ask the project.
  if (folders_.empty()) return project_.GetFolder(handle);
  const auto at = folders_.find(handle);
  return at != folders_.end() ? at->second : nullptr;
}

const QMClip* QMComparisonLookup::GetClip(uint32_t handle) const {
  return handle != 0 ? project_.GetClip(handle) : nullptr;
}

QMComparisonItem::QMComparisonItem(const QMComparisonLookup& lookup, uint32_t handle) {
  if (const QMFolder* bin = lookup.GetFolder(handle)) {
    isFolder = true;
    folder = bin;
  } else if ((clip = lookup.GetClip(handle)) != nullptr) {
    // A clip whose folder is unknown keeps a null folder, which makes it tie with any other item.
    folder = lookup.GetFolder(clip->GetFolder());
  }
  folderHandle = folder != nullptr ? folder->handle : 0;
}

int LQMSortCompareClipsFromTheSameFolder(const QMClip& a, const QMClip& b, int column) {
  switch (column) {
    case 1: return CompareText(LQMGetClipTypeStringFromClip(&a), LQMGetClipTypeStringFromClip(&b));
    // Widened before subtracting, so the difference is taken in long long: 9000 against 5000 gives
    // 4000, then 1.
    case 2: return Sign(static_cast<long long>(a.GetDuration(true)) - b.GetDuration(true));
    case 3: return Sign(static_cast<long long>(a.GetIn(true)) - b.GetIn(true));
    case 4: return Sign(static_cast<long long>(a.GetOut(true)) - b.GetOut(true));
    case 5: return Sign(static_cast<long long>(a.GetMaxDuration(true)) - b.GetMaxDuration(true));
    case 6: return ComparePath(a, b);
    case 7: return CompareDate(a, b);
    case 8: return CompareText(a.GetNote(), b.GetNote());
    default: return LListViewSorter::LVDefaultCompareFunc(true, a.GetName(), b.GetName());
  }
}

int ProjectWindowLVCompareFunc(const QMProject& project, uint32_t a, uint32_t b, int column, bool ascending,
                               uint32_t currentBin) {
  // Unindexed, because filling the map walks all bins, which a single comparison would not repay.
  return ProjectWindowLVCompareFunc(QMComparisonLookup(project, false), a, b, column, ascending, currentBin);
}

int ProjectWindowLVCompareFunc(const QMComparisonLookup& lookup, uint32_t a, uint32_t b, int column, bool ascending,
                               uint32_t currentBin) {
  return ProjectWindowCompareItems(QMComparisonItem(lookup, a), QMComparisonItem(lookup, b), column,
                                   ascending, currentBin);
}

int ProjectWindowCompareItems(const QMComparisonItem& one, const QMComparisonItem& two, int column,
                              bool ascending, uint32_t currentBin) {
  if (one.folder == nullptr || two.folder == nullptr || (!one.isFolder && one.clip == nullptr) ||
      (!two.isFolder && two.clip == nullptr))
    return 0;
  const int turn = ascending ? 1 : -1;
  if (one.isFolder && two.isFolder)
    return turn * CompareText(one.folder->GetName(), two.folder->GetName());
  if (one.isFolder != two.isFolder) {
    const QMComparisonItem& bin = one.isFolder ? one : two;
    const QMComparisonItem& clip = one.isFolder ? two : one;
    const int binFirst = one.isFolder ? -1 : 1;
    // A sub-bin heads its own clips either way; the bin's own clips follow the groups when
    // ascending and lead them when descending.
    if (clip.folderHandle == bin.folderHandle)
      return binFirst;
    if (clip.folderHandle == currentBin)
      return binFirst * turn;
    // The clip stands for its folder's group here: ascending, a folder Apes against a clip in zoo
    // gives -1.
    return turn * CompareText(one.folder->GetName(), two.folder->GetName());
  }
  if (one.folderHandle != two.folderHandle) {
    if (one.folderHandle == currentBin)
      return turn;
    if (two.folderHandle == currentBin)
      return -turn;
    return turn * CompareText(one.folder->GetName(), two.folder->GetName());
  }
  return turn * LQMSortCompareClipsFromTheSameFolder(*one.clip, *two.clip, column);
}
