// LGUILayoutTable: places a window's controls in a grid. A window builds rows of cells
// (controls, fixed or elastic spaces, nested tables), measures the table once, and lays it
// out into any rectangle later: each column gets the width its widest cells need, each row
// the height its tallest cells need, and what is left over goes to the columns and rows in
// proportion to the weights of the cells over them. A table is itself a cell, so tables
// nest. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "llib/gen/owning_list.h"

class LWindow;

enum LGUILayoutHAlign : int32_t {
  kLGUILayoutLeft = 0,
  kLGUILayoutHCenter = 1,
  kLGUILayoutRight = 2
};
enum LGUILayoutVAlign : int32_t {
  kLGUILayoutTop = 0,
  kLGUILayoutVCenter = 1,
  kLGUILayoutBottom = 2
};

class LGUILayoutCell : public LListable {
public:
  virtual ~LGUILayoutCell() = default;
  virtual void Layout(LWindow& window, int x, int y, int width, int height) = 0;
  virtual void SetVisible(LWindow& window, bool visible) {
    (void)window;
    (void)visible;
  }
  virtual bool IsVisible(LWindow& window) {
    (void)window;
    return false;
  }

  int minWidth = 0;
  int minHeight = 0;
  // A weight above 0 takes the whole width (or height) of the slot and lends itself to the
  // columns (or rows) the cell covers.
  int weightX = 0;
  int weightY = 0;
  LGUILayoutHAlign alignX = kLGUILayoutHCenter;
  LGUILayoutVAlign alignY = kLGUILayoutVCenter;
  int spanX = 1;
  int spanY = 1;
};

// A window control, moved and sized in window pixels.
class LGUILayoutControl : public LGUILayoutCell {
public:
  explicit LGUILayoutControl(int controlId) : id(controlId) {}
  void Layout(LWindow& window, int x, int y, int width, int height) override;
  void SetVisible(LWindow& window, bool visible) override;
  bool IsVisible(LWindow& window) override;

  int id;
};

// Empty space; never visible.
class LGUILayoutSpacer : public LGUILayoutCell {
public:
  void Layout(LWindow&, int, int, int, int) override {}
};

class LGUILayoutTableRow : public LListable {
public:
  virtual ~LGUILayoutTableRow() = default;
  virtual void SetVisible(LWindow& window, bool visible);
  // Any cell visible.
  virtual bool IsVisible(LWindow& window);

  LList<LGUILayoutCell> cells;
};

class LGUILayoutTable : public LGUILayoutCell {
public:
  LGUILayoutTable() = default;
  LGUILayoutTable(const LGUILayoutTable&) = delete;
  LGUILayoutTable& operator=(const LGUILayoutTable&) = delete;

  // Places every cell inside the rectangle.
  void Layout(LWindow& window, int x, int y, int width, int height) override;
  void SetVisible(LWindow& window, bool visible) override;
  bool IsVisible(LWindow& window) override;

  // Remembers the window and starts empty.
  virtual void StartTable(LWindow& window);
  // Measures the grid: the table's minimum size and weights become those of its grid.
  virtual void EndTable(LWindow& window);
  virtual void StartRow();
  // Appends the open row at the end of the table; nothing without one.
  virtual void EndRow();

  // Cells go into the open row; with no row open they are kept out of the table.
  LGUILayoutControl* AddControl(int id, int minWidth, int minHeight, int weightX, int weightY,
                                LGUILayoutHAlign alignX, LGUILayoutVAlign alignY);
  LGUILayoutSpacer* AddHSpace(int width);
  // 10 pixels.
  LGUILayoutSpacer* AddHSpaceStandard() { return AddHSpace(10); }
  LGUILayoutSpacer* AddHSpaceElastic(int width, int weight);
  // A whole row holding one spacer.
  void AddVSpaceRow(int height) { AddVSpaceRowElastic(height, 0); }
  void AddVSpaceRowElastic(int height, int weight);
  // A table already ended, owned from now on.
  LGUILayoutTable* AddTable(LGUILayoutTable* table);
  // The same for a control cell of the caller's own kind, owned from now on.
  LGUILayoutControl* AddControl(LGUILayoutControl* cell, int minWidth, int minHeight, int weightX, int weightY,
                                LGUILayoutHAlign alignX, LGUILayoutVAlign alignY);

  int GetRowCount() const { return rowCount_; }
  const LList<LGUILayoutTableRow>& GetRows() const { return rows_; }
  int GetColumnCount() const { return columnCount_; }

private:
  template <typename T>
  T* Add(T* cell);
  void AppendRow(LGUILayoutTableRow* row);
  void Measure();

  std::unique_ptr<LGUILayoutTableRow> openRow_;
  LWindow* window_ = nullptr;
  int rowCount_ = 0;
  int columnCount_ = 0;
  // Column boundaries at minimum size, cumulative column weights, the boundaries of a
  // layout; the same for rows.
  std::vector<int> x_, weightsX_, layoutX_;
  std::vector<int> y_, weightsY_, layoutY_;
  LList<LGUILayoutTableRow> rows_;
  LGUILayoutTableRow* lastRow_ = nullptr;
  // Cells added with no row open.
  LList<LGUILayoutCell> unplaced_;
};
