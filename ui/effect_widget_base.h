// QMEffectWidgetBase: the on-preview widget of an effect panel, which the panel owns and
// listens to; the panel keeps its position current.
#pragma once

#include "ui/widget_base.h"

class QMEffectWidgetBase : public QMWidgetBase {
public:
  explicit QMEffectWidgetBase(QMWidgetNotifyee& notifyee) : QMWidgetBase(&notifyee) {}
};
