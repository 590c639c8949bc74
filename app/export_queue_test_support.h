// A test double of the main window's export queue that runs nothing and reports no work,
// for window tests that do not export.
#pragma once

#include "export/export_queue_control.h"

namespace qmtest {

class QuietExportQueue : public QMExportQueueControl {
public:
  void Start(LQueuedNotifyDataHandler&) override {}
  bool IsWorking() const override { return false; }
  void ShowQueueWindow() override {}
  void CancelAll() override {}
  void Shutdown() override {}
};

}  // namespace qmtest
