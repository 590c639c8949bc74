// "Move to Bin", the sub-menu of the bins' right-click menu and of the main window's menus:
// every bin of the project is numbered from 12000 in the order of the project's bin list
// (12749 the last; a project with more bins gets no numbers at all), the bins are offered
// as targets for the selected clips and bins, and a chosen number is mapped back to its bin
// with the same numbering. Numbers hold only until the bins change: callers build the maps
// again for every menu and every command.
#pragma once

#include "llib/gen/small_map.h"
#include "llib/gui/popup_menu.h"
#include "project/handle_list.h"
#include "project/project.h"

inline constexpr unsigned kQMMoveToBinFirstId = 12000;
// The first number no bin gets.
inline constexpr unsigned kQMMoveToBinEndId = 12750;

// Bin handle to its number; empty when no item is listed or the bins run past the numbers.
void QMGetMoveToBinReverseMap(LMap<unsigned, unsigned>& map, const QMProject& project,
                              const QMHandleList& items);
// Number to bin handle, from the same numbering; empty as the reverse map is.
void QMGetMoveToBinMap(LMap<unsigned, unsigned>& map, const QMProject& project,
                       const QMHandleList& items);
// Whether every listed clip and bin may go into the target bin: bins only into top-level
// bins other than their own, and never typed bins; clips only into bins of their kind (the
// images bin also takes blank and text clips) that do not hold them already.
bool QMCanHandleListBeMovedToFolderWithHandle(unsigned target, const QMProject& project,
                                              const QMHandleList& items);
// Appends the top-level bins oldest first (the reverse of the bin list): a bin with sub-bins as a
// sub-menu ("Move to this Bin", a separator, its sub-bins), any other as a plain item, each
// enabled by the move test. With nothing listed, the one disabled item "No Clips Selected".
// True only when some bin became a sub-menu.
bool QMGetMoveToBinPopup(LPopupMenu& menu, const QMProject& project, const QMHandleList& items);
