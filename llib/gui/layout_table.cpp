/*
 * Computes a grid layout in two steps and moves the controls into it. Rows are collected between
 * StartTable and EndTable; EndTable measures them into cumulative boundaries, and Layout stretches
 * these to a given size and places each cell between two of them. A nested table has to be
 * measured before its parent, which reads its minimum size and weights like those of any other
 * cell. Layout does not measure again, so EndTable must follow every change of cells.
 */
#include "llib/gui/layout_table.h"

#include <algorithm>

#include "llib/gui/window.h"

namespace {

// A span of 0 or less counts as 1, so each cell covers at least one column and row.
int Span(int span) { return std::max(span, 1); }

// Grows the boundaries from `to` on until the cells' columns (or rows) from..to hold need.
void Grow(std::vector<int>& boundaries, int from, int to, int need) {
  // Moving the later boundaries along keeps the other columns from shrinking. With {0, 50, 80} and
  // a cell over both columns that needs 100, only the last boundary moves: {0, 50, 100}.
  // Cumulative weights grow the same way.
  int have = boundaries[size_t(to)] - boundaries[size_t(from)];
  if (need <= have) return;
  for (size_t k = size_t(to); k < boundaries.size(); ++k) boundaries[k] += need - have;
}

// The boundaries with the room beyond the minimum shared out by the cumulative weights.
void Stretch(const std::vector<int>& minimum, const std::vector<int>& weights, int size,
             std::vector<int>& out) {
  out = minimum;
  int minimumSize = minimum.back(), totalWeight = weights.back();
  // No spare room or no weight leaves the minimum boundaries, and keeps the division below away
  // from zero.
  if (size <= minimumSize || totalWeight <= 0) return;
  // Minimum {0, 50, 80} with weights {0, 1, 3} at size 110 shares out 30 and gives {0, 60, 110}.
  // The last boundary lands exactly on the size; the product is formed in 64 bits.
  for (size_t k = 0; k < out.size(); ++k)
    out[k] = int(int64_t(size - minimumSize) * weights[k] / totalWeight + minimum[k]);
}

// Where a cell of minimum size goes in a slot, and how large it is.
void Place(int slotStart, int slotSize, int minimum, int weight, int align, int& start, int& size) {
  start = slotStart;
  size = slotSize;
  // A weighted cell fills its slot; an unweighted one keeps its minimum, so 40 centred in a slot
  // of 100 at 10 starts at 40. Both align enums use 1 for the middle and 2 for the far end.
  if (weight != 0 || slotSize == minimum) return;
  size = minimum;
  if (align == 1)
    start += (slotSize - minimum) >> 1;
  else if (align == 2)
    start += slotSize - minimum;
}

}  // namespace

void LGUILayoutControl::Layout(LWindow& window, int x, int y, int width, int height) {
  window.MoveControlPixels(id, x, y, width, height);
}

void LGUILayoutControl::SetVisible(LWindow& window, bool visible) {
  window.ShowControl(id, visible);
}
bool LGUILayoutControl::IsVisible(LWindow& window) { return window.IsControlVisible(id); }

void LGUILayoutTableRow::SetVisible(LWindow& window, bool visible) {
  for (LGUILayoutCell& cell : cells) cell.SetVisible(window, visible);
}

bool LGUILayoutTableRow::IsVisible(LWindow& window) {
  // Spacers answer false, so a row of spaces alone does not count as visible.
  for (LGUILayoutCell& cell : cells)
    if (cell.IsVisible(window)) return true;
  return false;
}

void LGUILayoutTable::StartTable(LWindow& window) {
  window_ = &window;
  // Clearing drops the rows, so the pointer to the last one has to be reset with them.
  rows_.Clear();
  lastRow_ = nullptr;
  openRow_.reset();
  rowCount_ = columnCount_ = 0;
}

void LGUILayoutTable::EndTable(LWindow& window) {
  window_ = &window;
  Measure();
}

void LGUILayoutTable::StartRow() { openRow_ = std::make_unique<LGUILayoutTableRow>(); }

void LGUILayoutTable::EndRow() {
  if (openRow_) AppendRow(openRow_.release());
}

void LGUILayoutTable::AppendRow(LGUILayoutTableRow* row) {
  rows_.AddAfter(row, LListIterator<LGUILayoutTableRow>(lastRow_));
  lastRow_ = row;
}

template <typename T>
T* LGUILayoutTable::Add(T* cell) {
  LList<LGUILayoutCell>& list = openRow_ ? openRow_->cells : unplaced_;
  // The tail is found by walking the list, which keeps cells in the order they were added.
  LGUILayoutCell* last = nullptr;
  for (LGUILayoutCell& c : list) last = &c;
  list.AddAfter(cell, LListIterator<LGUILayoutCell>(last));
  return cell;
}

LGUILayoutControl* LGUILayoutTable::AddControl(int id, int minWidth, int minHeight, int weightX,
                                               int weightY, LGUILayoutHAlign alignX,
                                               LGUILayoutVAlign alignY) {
  return AddControl(new LGUILayoutControl(id), minWidth, minHeight, weightX, weightY, alignX, alignY);
}

LGUILayoutControl* LGUILayoutTable::AddControl(LGUILayoutControl* cell, int minWidth, int minHeight,
                                               int weightX, int weightY, LGUILayoutHAlign alignX,
                                               LGUILayoutVAlign alignY) {
  cell->minWidth = minWidth;
  cell->minHeight = minHeight;
  cell->weightX = weightX;
  cell->weightY = weightY;
  cell->alignX = alignX;
  cell->alignY = alignY;
  return Add(cell);
}

LGUILayoutSpacer* LGUILayoutTable::AddHSpace(int width) { return AddHSpaceElastic(width, 0); }

LGUILayoutSpacer* LGUILayoutTable::AddHSpaceElastic(int width, int weight) {
  auto* cell = new LGUILayoutSpacer;
  cell->minWidth = width;
  cell->weightX = weight;
  return Add(cell);
}

void LGUILayoutTable::AddVSpaceRowElastic(int height, int weight) {
  auto* cell = new LGUILayoutSpacer;
  cell->minHeight = height;
  cell->weightY = weight;
  // This row bypasses openRow_, so a call between StartRow and EndRow puts it above the row still
  // open.
  auto* row = new LGUILayoutTableRow;
  row->cells.AddTop(cell);
  AppendRow(row);
}

LGUILayoutTable* LGUILayoutTable::AddTable(LGUILayoutTable* table) {
  return table ? Add(table) : nullptr;
}

void LGUILayoutTable::Measure() {
  int rows = 0, columns = 0, i = 0;
  for (LGUILayoutTableRow& row : rows_) {
    int count = 0, extent = i;
    for (LGUILayoutCell& cell : row.cells) {
      count += Span(cell.spanX);
      // A cell in row 1 (counted from 0) with spanY 3 extends the grid to 4 rows, even when fewer
      // were added.
      extent = std::max(extent, i + Span(cell.spanY));
    }
    columns = std::max(columns, count);
    rows = std::max(rows, extent);
    ++i;
  }
  rowCount_ = rows;
  columnCount_ = columns;
  x_.assign(size_t(columns) + 1, 0);
  weightsX_.assign(size_t(columns) + 1, 0);
  y_.assign(size_t(rows) + 1, 0);
  weightsY_.assign(size_t(rows) + 1, 0);
  i = 0;
  for (LGUILayoutTableRow& row : rows_) {
    int c = 0;
    for (LGUILayoutCell& cell : row.cells) {
      int e = c + Span(cell.spanX), r = i + Span(cell.spanY);
      Grow(x_, c, e, cell.minWidth);
      Grow(weightsX_, c, e, cell.weightX);
      Grow(y_, i, r, cell.minHeight);
      Grow(weightsY_, i, r, cell.weightY);
      c = e;
    }
    ++i;
  }
  minWidth = x_.back();
  minHeight = y_.back();
  weightX = weightsX_.back();
  weightY = weightsY_.back();
}

void LGUILayoutTable::Layout(LWindow& window, int x, int y, int width, int height) {
  if (x_.empty()) return;
  Stretch(x_, weightsX_, width, layoutX_);
  Stretch(y_, weightsY_, height, layoutY_);
  int i = 0;
  for (LGUILayoutTableRow& row : rows_) {
    int c = 0;
    for (LGUILayoutCell& cell : row.cells) {
      int e = c + Span(cell.spanX), r = i + Span(cell.spanY);
      int cx, cw, cy, ch;
      Place(x + layoutX_[size_t(c)], layoutX_[size_t(e)] - layoutX_[size_t(c)], cell.minWidth,
            cell.weightX, cell.alignX, cx, cw);
      Place(y + layoutY_[size_t(i)], layoutY_[size_t(r)] - layoutY_[size_t(i)], cell.minHeight,
            cell.weightY, cell.alignY, cy, ch);
      // For a nested table this repeats the stretching and placing inside the slot.
      cell.Layout(window, cx, cy, cw, ch);
      c = e;
    }
    ++i;
  }
}

void LGUILayoutTable::SetVisible(LWindow& window, bool visible) {
  for (LGUILayoutTableRow& row : rows_) row.SetVisible(window, visible);
}

bool LGUILayoutTable::IsVisible(LWindow& window) {
  for (LGUILayoutTableRow& row : rows_)
    if (row.IsVisible(window)) return true;
  return false;
}
