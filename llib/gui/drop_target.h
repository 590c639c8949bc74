// LDropTarget: what a window that takes drops does with the point under the mouse, once
// the drag layer's point is in the window's own pixels: hovering answers whether the drop
// would be taken there, and leaving ends the hover.
#pragma once

class LDropTarget {
public:
  virtual ~LDropTarget() = default;

  virtual bool OnDragOver(int x, int y) = 0;
  virtual void OnDrop(int x, int y) = 0;
  virtual void OnLeave() {}
};
