// QMBatchWizardPageEffects: the wizard page that builds the chain of video effects a
// batch applies to every input. The user picks effects from the library, orders, removes
// and edits them, and sees the result on a preview of any input. The page edits the
// run's chain directly, so there is nothing to store when it is left. The applied list
// shows the chain from last to first: the top row is applied last.
#pragma once

#include "export/batch_wizard_pages.h"
#include "export/batch_wizard_preview.h"
#include "llib/gui/inter_win_message_handler.h"

class QMBatchWizardPageEffects : public QMBatchWizardPageBase, public LInterWinMessageHandler {
public:
  enum : int {
    kFiles = 1300,
    kCmFile = 1301,
    kLibrary = 1302,
    kCmLibrary = 1303,
    kAdd = 1304,
    kApplied = 1305,
    kCmApplied = 1306,
    kMoveUp = 1307,
    kMoveDown = 1308,
    kRemove = 1309,
    kEdit = 1310,
  };
  static constexpr int kLibraryCount = 38;

  using QMBatchWizardPageBase::QMBatchWizardPageBase;

  void InitDialog() override;
  void DestroyDialog() override;
  void Activate() override;
  void Deactivate() override;
  void Command(int command, int notification) override;
  void EnableControls() override;
  bool CmOk() override { return true; }
  // 1311 (effect, the value changed): keeps Green Screen's pair in order, shows the change.
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

  // The library's effect types, in its order.
  static const int* GetLibraryTypes();
  void FillEffectChainList();
  // The chain's index of an applied row; -1 for none.
  int ChainIndexOfRow(int row) const;
  QMBatchWizardPreview& GetPreview() { return preview_; }

private:
  void CmAddEffect();
  void CmRemoveEffect();
  void CmMoveEffect(bool up);
  void CmEditEffect();
  void CmUpdatePreview();
  LEffectItem* EffectAt(int index) const;
  void SelectOnly(int list, int row);

  QMBatchWizardPreview preview_;
  bool made_ = false;
  bool selecting_ = false;
};
