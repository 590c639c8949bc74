// LControlHandleListable: a list node that holds one control, for the lists of controls
// that dialogs keep (the controls of a wizard's pages).
#pragma once

#include "llib/gen/owning_list.h"
#include "platform/ui/view.h"

class LControlHandleListable : public LListable {
public:
  explicit LControlHandleListable(platform::ui::View* control) : control_(control) {}
  platform::ui::View* GetControlHandle() const { return control_; }

private:
  platform::ui::View* control_;
};
