// LProcessDialog<T>: the progress dialog that runs one data object's Process (the free
// function Process(LProcessInterface&, T&) of its subsystem) with the dialog as its
// interface, and keeps the result: 2 (failed) until Process returned.
// ProcessRunAsDialog<T> opens one over a window and answers the result; when the window
// cannot be made, Process is not run and the result is 2.
#pragma once

#include "llib/gui/progress_dialog.h"

template <typename T>
class LProcessDialog : public LProgressDialog {
public:
  LProcessDialog(const char* caption, T& data) : LProgressDialog(caption), data_(&data) {}

  bool MainFunction() override {
    processResult_ = Process(static_cast<LProcessInterface&>(*this), *data_);
    return true;
  }
  LProcessResult GetResult() const { return processResult_; }

private:
  LProcessResult processResult_ = kLProcessFailed;
  T* data_;
};

template <typename T>
LProcessResult ProcessRunAsDialog(WindowRef parent, const char* caption, T& data) {
  LProcessDialog<T> dialog(caption, data);
  dialog.Open(parent);
  return dialog.GetResult();
}
