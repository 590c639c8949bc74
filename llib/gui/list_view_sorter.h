// LListViewSorter: the mix-in of a window that lets one of its lists be sorted by column.
// The default comparison orders texts naturally: case is ignored and runs of digits compare
// by value, however long. A window with another order overrides LVCompareFunc, turning its
// result for a descending order as the default does.
#pragma once

#include <cstdint>

class LListView;
class LWindow;

class LListViewSorter {
public:
  virtual ~LListViewSorter();
  // Registers with the list of that id and makes it sortable; nothing without a list.
  void LVSorterInit(LWindow& window, int id);
  virtual int LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b);
  // After a sort the user started from a header.
  virtual void SortCompleted() {}
  // -1, 0 or 1 for ascending; the opposite sign for descending.
  static int LVDefaultCompareFunc(bool ascending, const char* a, const char* b);

  LListView* sortedList = nullptr;
  // The user data of the two rows being compared, set before each comparison.
  uint32_t userDataA = 0;
  uint32_t userDataB = 0;
};
