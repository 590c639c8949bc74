// QMDockableEmbeddedWindowHolder: the pair of instances of one dockable panel, one embedded
// in the owner (the main window), one in a floating QMDockDialog, for the whole run. The
// holder switches between them and remembers the state as "Docked" under its settings
// name; everything else reaches the panel in use only through operator->. The notifyee
// (the main window) hears every switch and moves the panel's state across.
// T is a QMDockableEmbeddedWindow. Main thread only.
#pragma once

#include <cstring>
#include <memory>

#include "llib/gui/application.h"
#include "llib/gui/frame_window.h"
#include "llib/sys/user_setting_values.h"
#include "ui/dockable_embedded_window.h"

template <class T>
class QMDockableEmbeddedWindowHolder;

template <class T>
class QMDockableEmbeddedWindowHolderNotifyee {
public:
  virtual ~QMDockableEmbeddedWindowHolderNotifyee() = default;
  virtual void EvWindowDockStateChanged(QMDockableEmbeddedWindowHolder<T>& /*holder*/, bool /*floating*/) {}
  virtual void EvDockWindowCmHelp(QMDockableEmbeddedWindowHolder<T>& /*holder*/) {}
};

// The floating window: created on the first undock, afterwards only shown and hidden;
// closing it docks the panel again.
template <class T>
class QMDockDialog : public LFrameWindow {
public:
  static constexpr int kSizeInCharacters[2] = {60, 20};

  QMDockDialog(const char* settingsName, const char* caption) {
    Copy(settingsName_, settingsName);
    Copy(caption_, caption);
  }

  void Show(LWindow& owner, QMDockableEmbeddedWindowHolder<T>& holder) {
    holder_ = &holder;
    if (!opened_ || !IsWindowValid()) {
      opened_ = OpenModeless(owner.GetWindowRef(), settingsName_, kSizeInCharacters[0], kSizeInCharacters[1],
                             kSizeInCharacters[0], kSizeInCharacters[1]);
    } else {
      ShowWindow(true);
    }
    if (IsWindowValid())
      LApplication::AddFloatingWindow(GetWindowRef());
  }
  void Hide() {
    if (!IsWindowValid())
      return;
    ShowWindow(false);
    LApplication::RemoveFloatingWindow(GetWindowRef());
  }

  void InitDialog() override {
    SetCaption(caption_);
    if (holder_ != nullptr && holder_->HasInstances())
      holder_->GetFloating().Init(*this);
  }
  void LayoutControls(int width, int height) override {
    if (holder_ == nullptr || !holder_->HasInstances())
      return;
    holder_->GetFloating().MovePixels(0, 0, width, height);
    holder_->GetFloating().EnableControls();
  }
  // Only hidden: the panel goes back into the owner.
  bool CmCancel() override {
    if (holder_ != nullptr)
      holder_->Dock();
    return false;
  }
  void CmHelp() override {
    if (holder_ != nullptr && holder_->GetNotifyee() != nullptr)
      holder_->GetNotifyee()->EvDockWindowCmHelp(*holder_);
  }
  void DestroyDialog() override {
    if (IsWindowValid())
      LApplication::RemoveFloatingWindow(GetWindowRef());
    if (holder_ != nullptr && holder_->HasInstances())
      holder_->GetFloating().Destroy();
    FrameWindowDestroy();
  }

  const char* GetSettingsName() const { return settingsName_; }
  bool IsOpened() const { return opened_; }

private:
  static void Copy(char (&to)[260], const char* from) {
    size_t n = from != nullptr ? std::min(strlen(from), sizeof to - 1) : 0;
    memcpy(to, from, n);
    to[n] = '\0';
  }

  QMDockableEmbeddedWindowHolder<T>* holder_ = nullptr;
  bool opened_ = false;
  char settingsName_[260] = {};
  char caption_[260] = {};
};

template <class T>
class QMDockableEmbeddedWindowHolder : public QMDockableEmbeddedWindowInterface {
public:
  QMDockableEmbeddedWindowHolder(const char* settingsName, const char* caption) : dialog_(settingsName, caption) {
    size_t n = std::min(strlen(settingsName), sizeof settingsName_ - 1);
    memcpy(settingsName_, settingsName, n);
  }
  // The floating window goes before the instances it shows.
  ~QMDockableEmbeddedWindowHolder() override {
    if (dialog_.IsWindowValid())
      dialog_.Close(0);
  }
  QMDockableEmbeddedWindowHolder(const QMDockableEmbeddedWindowHolder&) = delete;
  QMDockableEmbeddedWindowHolder& operator=(const QMDockableEmbeddedWindowHolder&) = delete;

  // Takes both instances; the docked one goes into the owner at once.
  void Init(LWindow& owner, std::unique_ptr<T> floating, std::unique_ptr<T> docked,
            QMDockableEmbeddedWindowHolderNotifyee<T>* notifyee) {
    owner_ = &owner;
    floating_ = std::move(floating);
    docked_ = std::move(docked);
    floating_->SetInterface(this);
    docked_->SetInterface(this);
    docked_->Init(owner);
    notifyee_ = notifyee;
  }

  bool IsDocked() const override { return isDocked_; }
  LWindow* GetOwnerWindow() const override { return owner_; }

  void UnDock() override {
    if (!isDocked_ || owner_ == nullptr)
      return;
    isDocked_ = false;
    dialog_.Show(*owner_, *this);
    if (dialog_.IsWindowValid())
      dialog_.RelayoutControls(dialog_);
    if (notifyee_ != nullptr)
      notifyee_->EvWindowDockStateChanged(*this, true);
    LUserSettingSet<bool>(settingsName_, "Docked", false);
  }
  void Dock() override {
    if (isDocked_)
      return;
    dialog_.Hide();
    isDocked_ = true;
    if (notifyee_ != nullptr)
      notifyee_->EvWindowDockStateChanged(*this, false);
    LUserSettingSet<bool>(settingsName_, "Docked", true);
  }
  // Floating only for a stored "0": anything else that is not a plain boolean reads as
  // docked, so a damaged entry never hides a panel.
  void LoadDockState() {
    char text[16] = {};
    if (LUserSettingGetText(settingsName_, "Docked", "1", text, sizeof text) && strcmp(text, "0") == 0)
      UnDock();
  }
  void Destroy() {
    if (docked_ != nullptr)
      docked_->Destroy();
    if (dialog_.IsWindowValid())
      dialog_.Close(0);
  }

  T* operator->() const { return isDocked_ ? docked_.get() : floating_.get(); }
  T& operator*() const { return *operator->(); }
  // The instance not in use, which the notifyee hands the state over from.
  T& GetOther() const { return isDocked_ ? *floating_ : *docked_; }
  T& GetDocked() const { return *docked_; }
  T& GetFloating() const { return *floating_; }
  bool HasInstances() const { return docked_ != nullptr && floating_ != nullptr; }
  QMDockableEmbeddedWindowHolderNotifyee<T>* GetNotifyee() const { return notifyee_; }
  QMDockDialog<T>& GetDockDialog() { return dialog_; }
  const char* GetSettingsName() const { return settingsName_; }

private:
  LWindow* owner_ = nullptr;
  QMDockDialog<T> dialog_;
  std::unique_ptr<T> floating_;
  std::unique_ptr<T> docked_;
  bool isDocked_ = true;
  QMDockableEmbeddedWindowHolderNotifyee<T>* notifyee_ = nullptr;
  char settingsName_[260] = {};
};
