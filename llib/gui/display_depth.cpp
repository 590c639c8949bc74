#include "llib/gui/display_depth.h"

#include "platform/ui/screen.h"

int LMacGetCurrentColorDepth() { return platform::ui::GetMainScreenDepth(); }
