// A picture of the painting layer as the pixels a control or the cursor shows.
#pragma once

#include "platform/paint/picture.h"
#include "platform/ui/view.h"

// Empty for a null picture.
platform::ui::ViewImage LViewImageOf(const platform::paint::Picture& picture);
