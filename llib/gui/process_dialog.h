// LProcessDialog<T>: the progress dialog that runs one data object's Process (the free
// function Process(LProcessInterface&, T&) of its subsystem) with the dialog as its
// interface, and keeps the result: 2 (failed) until Process returned.
// ProcessRunAsDialog<T> opens one over a window and answers the result; when the window
// cannot be made, Process is not run and the result is 2.
#pragma once

#include "llib/gui/progress_dialog.h"

// The part of both kinds of progress dialog that run one data object: Base is the dialog.
template <typename Base, typename T>
class LProcessDialogRunningData : public Base {
public:
  template <typename... Texts>
  explicit LProcessDialogRunningData(T& data, Texts... texts) : Base(texts...), data_(&data) {}

  bool MainFunction() override {
    result_ = Process(static_cast<LProcessInterface&>(*this), *data_);
    return true;
  }
  LProcessResult GetResult() const { return result_; }

private:
  LProcessResult result_ = kLProcessFailed;
  T* data_;
};

template <typename T>
class LProcessDialog : public LProcessDialogRunningData<LProgressDialog, T> {
public:
  LProcessDialog(const char* caption, T& data) : LProcessDialogRunningData<LProgressDialog, T>(data, caption) {}
};

template <typename T>
LProcessResult ProcessRunAsDialog(WindowRef parent, const char* caption, T& data) {
  LProcessDialog<T> dialog(caption, data);
  dialog.Open(parent);
  return dialog.GetResult();
}
