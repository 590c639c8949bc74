// Progress interfaces that pass one step's calls on to an outer interface: the nested one
// forwards everything but indeterminate mode; the sub-process one also maps the step's
// progress into a part of the outer progress and its status line n onto line n + 1.
#pragma once

#include "llib/gen/process_interface.h"

class LProcessInterfaceNested : public LProcessInterface {
public:
  explicit LProcessInterfaceNested(LProcessInterface& inner) : inner_(&inner) {}

  bool IsToStop() override { return inner_->IsToStop(); }
  int ProcessWait(unsigned ms) override { return inner_->ProcessWait(ms); }
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override {
    return inner_->ProcessWaitSignal(object, ms);
  }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override {
    return inner_->ProcessWaitSignalObjectGroup(group, ms);
  }
  void SetError(const char* text) override { inner_->SetError(text); }
  void SetStatus(const char* text, int line) override { inner_->SetStatus(text, line); }
  void SetProgress(double fraction) override { inner_->SetProgress(fraction); }

protected:
  LProcessInterface& Inner() const { return *inner_; }

private:
  LProcessInterface* inner_;
};

class LProcessInterfaceSubProcess : public LProcessInterfaceNested {
public:
  LProcessInterfaceSubProcess(LProcessInterface& inner, double start, double range)
      : LProcessInterfaceNested(inner), start_(start), range_(range) {}

  void SetProgress(double fraction) override { Inner().SetProgress(fraction * range_ + start_); }
  void SetStatus(const char* text, int line) override { Inner().SetStatus(text, line + 1); }

private:
  double start_;
  double range_;
};

// Passes everything on but the errors, for a step whose failure the caller reports itself.
class LProcessInterfaceQuiet : public LProcessInterfaceNested {
public:
  using LProcessInterfaceNested::LProcessInterfaceNested;
  void SetError(const char*) override {}
};
