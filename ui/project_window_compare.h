// The order of the bins' items (clip and sub-bin handles) in both views: each sub-bin is
// followed by its own clips, sub-bins by name, the clips lying directly in the bin after
// every sub-bin group when ascending and before them when descending. Clips of one bin
// compare by the sorted column; the Name column orders names naturally.
#pragma once

#include <cstdint>
#include <unordered_map>

class QMClip;
class QMFolder;
class QMProject;

// The project's bins by handle, for a sort that looks every item up again and again while
// the project does not change; clips are found by the project's own look-up, which has an
// index of its own. Not indexed, it only asks the project: for a comparison or two.
class QMComparisonLookup {
public:
  explicit QMComparisonLookup(const QMProject& project, bool indexed = true);
  const QMFolder* GetFolder(uint32_t handle) const;
  const QMClip* GetClip(uint32_t handle) const;

private:
  const QMProject& project_;
  std::unordered_map<uint32_t, const QMFolder*> folders_;
};

// One side of a comparison: the item and the bin it stands for or lies in.
struct QMComparisonItem {
  QMComparisonItem(const QMComparisonLookup& lookup, uint32_t handle);
  bool isFolder = false;
  const QMFolder* folder = nullptr;
  uint32_t folderHandle = 0;
  const QMClip* clip = nullptr;
};

// Two clips of the same bin by the column of the details view; -1, 0 or 1, ascending.
int LQMSortCompareClipsFromTheSameFolder(const QMClip& a, const QMClip& b, int column);
// Two items already looked up; one that was not found equals every other.
int ProjectWindowCompareItems(const QMComparisonItem& one, const QMComparisonItem& two, int column,
                              bool ascending, uint32_t currentBin);
// The items a and b; an item that cannot be found equals every other.
int ProjectWindowLVCompareFunc(const QMComparisonLookup& lookup, uint32_t a, uint32_t b, int column, bool ascending,
                               uint32_t currentBin);
// The same for one comparison, looked up in the project's lists.
int ProjectWindowLVCompareFunc(const QMProject& project, uint32_t a, uint32_t b, int column, bool ascending,
                               uint32_t currentBin);
