// The pages of the batch conversion wizard "Batch Video Editor". Every page works on the one
// QMBatchWizardData of the run: it shows the data when it is shown and writes its controls
// back when Next is pressed, so going Back and returning shows what was typed. The
// conversion runs on the main thread from the process page's timer.
#pragma once

#include <string>
#include <vector>

#include "export/batch_wizard_data.h"
#include "export/batch_wizard_preview.h"
#include "project/loadable_files.h"
#include "llib/gui/wizard.h"
#include "llib/gui/wizard_process_base.h"

// "Video Files" and "Qumara Batch Files (.qmb)", as the file panels take them.
extern const char kQMBatchVideoFilesFilter[];
extern const char kQMBatchFilesFilter[];

// What every page of the run does alike: help, the question on Cancel, and the file panels,
// which start in and remember the folder of "AddMediaFilesDefaultFolder".
class QMBatchWizardPageBase : public LWizardPage {
public:
  explicit QMBatchWizardPageBase(QMBatchWizardData& data) : data_(data) {}

  void CmHelp() override;
  // Asks before losing a run that has files; true closes the wizard.
  bool CmCancel() override;

  bool BrowseForReadFiles(std::vector<std::string>& list, const char* filter);
  bool BrowseForReadFile(LFilePathBuffer& path, const char* filter, const char* defaultExtension);
  bool BrowseForWriteFile(LFilePathBuffer& path, const char* filter, const char* defaultExtension);
  bool BrowseForFolder(LFilePathBuffer& path);

  QMBatchWizardData& GetData() const { return data_; }

protected:
  // One row per input, its file name, the first selected.
  void FillFileNames(int list);

  QMBatchWizardData& data_;
};

class QMBatchWizardPageMediaFiles : public QMBatchWizardPageBase {
public:
  enum : int { kList = 1000, kAddFiles = 1001, kAddFolder = 1002, kRemove = 1003, kCmSelection = 1004 };
  using QMBatchWizardPageBase::QMBatchWizardPageBase;

  void InitDialog() override;
  void DestroyDialog() override;
  void Activate() override;
  void Command(int command, int notification) override;
  void EnableControls() override;
  bool CmOk() override;

  // Checks the files and adds a row for each that gives a picture; one alert for the rest.
  void AddFiles(std::vector<std::string> paths);
  // The loadable video files under folder, sub-folders too, each put in front of those
  // found before it; false when a folder could not be listed (what could be is found).
  static bool CollectFolder(const char* folder, std::vector<std::string>& found,
                            QMLoadableVideoServices* alerts = nullptr);

private:
  void CmAddFiles();
  void CmAddFolder();
  void CmRemove();
  bool made_ = false;
};

class QMBatchWizardPageLoadBatchFile : public QMBatchWizardPageBase {
public:
  enum : int { kLoad = 1100, kUnload = 1101, kPathLabel = 1102, kPath = 1103 };
  using QMBatchWizardPageBase::QMBatchWizardPageBase;

  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;

  // Tried on a scratch copy first: the path is taken only when it loads.
  void LoadFile(const char* path);
};

class QMBatchWizardPageTransforms : public QMBatchWizardPageBase {
public:
  enum : int {
    kFlipLabel = 1200,
    kFlipHorizontal = 1201,
    kFlipVertical = 1202,
    kRotateLabel = 1203,
    kRotation = 1204,
    kRotateLeft = 1205,
    kRotateRight = 1206,
    kCropLabel = 1207,
    kCrop = 1208,
    kCmCrop = 1209,
    kStretchLabel = 1210,
    kStretch = 1211,
    kCmStretch = 1212,
    kFiles = 1213,
    kCmFile = 1214,
  };
  static constexpr int kRatioCount = 9;
  struct Ratio {
    LAspectRatio ratio;
    char name[260];
  };

  explicit QMBatchWizardPageTransforms(QMBatchWizardData& data);

  void InitDialog() override;
  void DestroyDialog() override;
  void Activate() override;
  void Deactivate() override;
  void Command(int command, int notification) override;
  bool CmOk() override;

  const Ratio& GetRatio(int row) const { return ratios_[row]; }
  // The row whose ratio equals ratio once both are reduced; -1 for none.
  int FindRatio(const LAspectRatio& ratio) const;
  // (angle + step) modulo 360, never negative.
  static int RotateBy(int angle, int step);
  QMBatchWizardPreview& GetPreview() { return preview_; }

private:
  int RotationTyped();
  LAspectRatio SelectedRatio(int id);
  void CmRotate(int step);
  void CmUpdatePreview();

  Ratio ratios_[kRatioCount];
  QMBatchWizardPreview preview_;
  bool made_ = false;
};

class QMBatchWizardPageOutputSettings : public QMBatchWizardPageBase {
public:
  enum : int {
    kFormatLabel = 1400,
    kFormat = 1401,
    kFolderLabel = 1402,
    kFolder = 1403,
    kBrowseFolder = 1404,
    kSavePathLabel = 1405,
    kSavePath = 1406,
    kBrowseSavePath = 1407,
  };
  static constexpr int kFormatCount = 11;
  static const char* const kFormats[kFormatCount + 1];

  using QMBatchWizardPageBase::QMBatchWizardPageBase;

  void InitDialog() override;
  void Activate() override;
  void Deactivate() override;
  void Command(int command, int notification) override;
  bool CmOk() override;

private:
  // The extension chosen ("" for "Same as input"), and the save path with "None" as "".
  void ChosenExtension(char (&extension)[260]);
  void ChosenSavePath(LFilePathBuffer& path);
  bool taken_ = false;
};

class QMBatchWizardPageOutputProcess : public LWizardProcessBase {
public:
  static constexpr int kPageWidth = 684, kPageHeight = 145;
  explicit QMBatchWizardPageOutputProcess(QMBatchWizardData& data) : data_(data) {}

  void InitDialog() override;
  void Activate() override;
  // While the conversion runs, Cancel asks it to stop and the page then moves on to say
  // so; the wizard is not closed under the running job.
  bool CmCancel() override;
  void Start() override;

  bool IsRunning() const { return running_; }

private:
  QMBatchWizardData& data_;
  bool running_ = false;
};

class QMBatchWizardPageDone : public QMBatchWizardPageBase {
public:
  enum : int { kImport = 1500, kReveal = 1501 };
  using QMBatchWizardPageBase::QMBatchWizardPageBase;

  void InitDialog() override;
  void Activate() override;
  bool CmOk() override;
  // The files are made: closing by Cancel takes the choices as Finish does.
  bool CmCancel() override { return CmOk(); }
};
