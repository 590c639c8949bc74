/*
 * Registers a window as the sorter of one of its lists and supplies the natural text order.
 * LVCompareFunc reads the direction from the list and leaves the rest to LVDefaultCompareFunc,
 * which walks both texts side by side.
 */
#include "llib/gui/list_view_sorter.h"

#include <cstring>

#include "llib/gui/list_view.h"

LListViewSorter::~LListViewSorter() {
  // A list that has been given another sorter since keeps it.
  if (sortedList != nullptr && sortedList->GetSorter() == this)
    sortedList->SetSorter(nullptr);
}

void LListViewSorter::LVSorterInit(LWindow& window, int id) {
  LListView* list = LListView::GetListView(window, id);
  if (list == nullptr)
    return;
  sortedList = list;
  list->SetSorter(this);
  list->SetSortable(true);
}

int LListViewSorter::LVCompareFunc(LListViewSorter*, const char* a, const char* b) {
  return LVDefaultCompareFunc(sortedList == nullptr || sortedList->GetSortOrder() != 2, a, b);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII letters: the comparison must not change with the locale.
int Upper(char c) {
  // Unsigned, so that bytes above 127, as in UTF-8 text, sort after ASCII instead of as negative
  // numbers.
  auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u;
}

// Digit runs by value without reading them into a number, so no length overflows:
// leading zeros dropped, then the longer run is larger, then the digits decide.
int CompareRuns(const char* a, size_t lengthA, const char* b, size_t lengthB) {
  while (lengthA > 0 && *a == '0') ++a, --lengthA;
  while (lengthB > 0 && *b == '0') ++b, --lengthB;
  if (lengthA != lengthB)
    return lengthA < lengthB ? -1 : 1;
  // Two runs of zeros only have length 0 by now and compare equal.
  int c = std::memcmp(a, b, lengthA);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

int LListViewSorter::LVDefaultCompareFunc(bool ascending, const char* a, const char* b) {
  const int turn = ascending ? 1 : -1;
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (;;) {
    if (*a == 0 && *b == 0)
      return 0;
    if (*a == 0)
      return -turn;
    if (*b == 0)
      return turn;
    size_t runA = 0, runB = 0;
    while (IsDigit(a[runA])) ++runA;
    while (IsDigit(b[runB])) ++runB;
    if (runA > 0 && runB > 0) {
      if (int c = CompareRuns(a, runA, b, runB); c != 0)
        return c * turn;
      // Leading zeros decide only where both texts end: "7" comes before "007", but "a01b" and
      // "a1c" go on to compare "b" with "c".
      if (a[runA] == 0 && b[runB] == 0)
        return runA == runB ? 0 : (runA < runB ? -turn : turn);
      a += runA;
      b += runB;
      continue;
    }
    int ca = Upper(*a);
    int cb = Upper(*b);
    if (ca != cb)
      return ca < cb ? -turn : turn;
    ++a;
    ++b;
  }
}
