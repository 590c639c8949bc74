// The pages of the export wizard. Every page is shown exactly while its identifier is the
// last entry of the wizard's history; a page left forward keeps its entry, one left with
// Back takes it away. Selection pages offer command-link buttons that choose the next
// page; settings pages hold the export panel of the current export type.
#pragma once

#include <memory>

#include "export/video_export_panel_disc.h"
#include "export/video_export_panel_file.h"
#include "export/video_export_panel_image_sequence.h"
#include "export/video_export_panel_upload.h"
#include "export/video_export_wizard_data.h"
#include "llib/gui/cool_button_container.h"
#include "llib/gui/wizard.h"

class QMVideoExportWizardPage : public LWizardPage, public LCoolButtonContainer {
public:
  static constexpr int kButtonHeight = 76;
  static constexpr int kButtonStep = 77;

  QMVideoExportWizardPage(QMVideoExportWizardData& data, int id) : data_(data), id_(id) {}

  int GetPageID() const { return id_; }
  // A picture button "<title> - <description>" with the application's picture icon.
  void AddMenuButton(int id, const char* title, const char* description, int icon);
  int GetCommandLinkWidthPixels();

  bool IsPageValid() override { return data_.history.Last() == id_; }
  void Activate() override { leavingForward_ = false; }
  void Deactivate() override;
  bool CmOk() override;

protected:
  // What a page adds to the history when accepted; false keeps it.
  virtual bool Accept() { return true; }

  bool leavingForward_ = false;
  QMVideoExportWizardData& data_;
  int id_;
};

// A page of command-link buttons, one per button of the routing table that leads to an
// export this build offers, centred in a column.
class QMVideoExportWizardPageSelection : public QMVideoExportWizardPage {
public:
  using QMVideoExportWizardPage::QMVideoExportWizardPage;
  void InitDialog() override;
  void Activate() override;
  void Command(int command, int notification) override;

protected:
  bool Accept() override;
};

class QMVideoExportWizardPageExportType : public QMVideoExportWizardPageSelection {
public:
  explicit QMVideoExportWizardPageExportType(QMVideoExportWizardData& data)
      : QMVideoExportWizardPageSelection(data, kQMWizardPageExportType) {}
};
class QMVideoExportWizardPageFileType : public QMVideoExportWizardPageSelection {
public:
  explicit QMVideoExportWizardPageFileType(QMVideoExportWizardData& data)
      : QMVideoExportWizardPageSelection(data, kQMWizardPageFileType) {}
};
class QMVideoExportWizardPageDiscType : public QMVideoExportWizardPageSelection {
public:
  explicit QMVideoExportWizardPageDiscType(QMVideoExportWizardData& data)
      : QMVideoExportWizardPageSelection(data, kQMWizardPageDiscType) {}
};
class QMVideoExportWizardPageDiscDataType : public QMVideoExportWizardPageSelection {
public:
  explicit QMVideoExportWizardPageDiscDataType(QMVideoExportWizardData& data)
      : QMVideoExportWizardPageSelection(data, kQMWizardPageDiscDataType) {}
};
class QMVideoExportWizardPageUploadType : public QMVideoExportWizardPageSelection {
public:
  explicit QMVideoExportWizardPageUploadType(QMVideoExportWizardData& data)
      : QMVideoExportWizardPageSelection(data, kQMWizardPageUploadType) {}
};

// The settings of a computer, portable, 3D or image sequence export. The panel is made
// again from the record at every Activate, so what was typed and left with Back is gone.
class QMVideoExportWizardPageVideoFileSettings : public QMVideoExportWizardPage {
public:
  explicit QMVideoExportWizardPageVideoFileSettings(QMVideoExportWizardData& data)
      : QMVideoExportWizardPage(data, kQMWizardPageVideoFileSettings) {}
  ~QMVideoExportWizardPageVideoFileSettings() override;

  void Activate() override;
  void DestroyDialog() override;

  // The one panel that exists, or null.
  LEmbeddedWindow* GetPanel() const;
  LVideoExportPanelBase* GetFilePanel() const;
  LVideoExportPanelImageSequence* GetImageSequencePanel() const { return imageSequence_.get(); }

protected:
  bool Accept() override;

private:
  void DestroyPanels();

  std::unique_ptr<LVideoExportPanelComputer> computer_;
  std::unique_ptr<LVideoExportPanelPortable> portable_;
  std::unique_ptr<LVideoExportPanelStereoscopic> stereoscopic_;
  std::unique_ptr<LVideoExportPanelImageSequence> imageSequence_;
};

// "Choose Disc Settings": the disc panel of the disc export type, made again at every
// Activate. A movie disc's name must keep to the letters, digits, "_" and space that
// its file system takes.
class QMVideoExportWizardPageDiscSettings : public QMVideoExportWizardPage {
public:
  explicit QMVideoExportWizardPageDiscSettings(QMVideoExportWizardData& data)
      : QMVideoExportWizardPage(data, kQMWizardPageDiscSettings) {}
  ~QMVideoExportWizardPageDiscSettings() override;

  void Activate() override;
  void DestroyDialog() override;
  LVideoExportPanelDisc* GetPanel() const { return panel_.get(); }
  // The movie-disc name rule.
  static bool IsMovieDiscNameValid(const char* name);

protected:
  bool Accept() override;

private:
  void DestroyPanel();
  std::unique_ptr<LVideoExportPanelDisc> panel_;
};
// The settings of an upload: the upload panel of the export type, made again from the
// record at every Activate.
class QMVideoExportWizardPageUploadSettings : public QMVideoExportWizardPage {
public:
  explicit QMVideoExportWizardPageUploadSettings(QMVideoExportWizardData& data)
      : QMVideoExportWizardPage(data, kQMWizardPageUploadSettings) {}
  ~QMVideoExportWizardPageUploadSettings() override;

  void Activate() override;
  void DestroyDialog() override;
  LVideoExportPanelUpload* GetPanel() const { return panel_.get(); }

protected:
  bool Accept() override;

private:
  void DestroyPanel();

  std::unique_ptr<LVideoExportPanelUpload> panel_;
};

// Never seen: it finishes the wizard as soon as it shows.
class QMVideoExportWizardPageCreate : public QMVideoExportWizardPage {
public:
  explicit QMVideoExportWizardPageCreate(QMVideoExportWizardData& data)
      : QMVideoExportWizardPage(data, kQMWizardPageCreate) {}
  void Activate() override;
};
