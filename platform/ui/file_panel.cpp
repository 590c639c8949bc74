#include "platform/ui/file_panel.h"

#include <QFileDialog>
#include <QFileInfo>

#include "platform/ui/native_widgets.h"
#include "platform/ui/standard_alert.h"

namespace platform::ui {
namespace {

class Panel : public QFileDialog {
public:
  Panel(QWidget* parent, const FilePanelOptions& options) : QFileDialog(parent), options_(options) {}

  void accept() override {
    if (options_.kind == FilePanelKind::kSave && !options_.allowsOtherTypes && !options_.types.empty()) {
      const QStringList files = selectedFiles();
      QString suffix = files.isEmpty() ? QString() : QFileInfo(files.first()).suffix();
      bool allowed = suffix.isEmpty();
      for (const std::string& type : options_.types)
        allowed = allowed || suffix.compare(QString::fromStdString(type), Qt::CaseInsensitive) == 0;
      if (!allowed) {
        Refuse(QFileInfo(files.first()).fileName().toStdString());
        return;  // the panel stays for another name
      }
    }
    QFileDialog::accept();
  }

private:
  void Refuse(const std::string& name) {
    std::string allowed;
    for (const std::string& type : options_.types) {
      if (allowed.find("\u201c." + type + "\u201d") != std::string::npos) continue;
      allowed += (allowed.empty() ? "" : ", ") + std::string("\u201c.") + type + "\u201d";
    }
    std::string headline = options_.types.size() > 1 ? "The name must end in one of " + allowed + "."
                                                     : "The name must end in " + allowed + ".";
    Window* alert = CreateStandardAlert(AlertKind::kCaution, headline,
                                        "\u201c" + name + "\u201d has another extension. Choose another name.", {});
    if (alert != nullptr) RunStandardAlert(alert);
  }

  const FilePanelOptions& options_;
};

}  // namespace

int RunFilePanel(const FilePanelOptions& options, Window* parent, std::vector<std::string>& chosen) {
  QWidget* owner = Window::IsValid(parent) ? NativeWidget(parent) : nullptr;
  Panel panel(owner, options);
  panel.setOption(QFileDialog::DontUseNativeDialog);
  panel.setWindowModality(Qt::ApplicationModal);
  panel.setWindowTitle(QString::fromStdString(options.title));
  panel.setDirectory(QString::fromStdString(options.folder));
  switch (options.kind) {
    case FilePanelKind::kOpenFile:
      panel.setFileMode(QFileDialog::ExistingFile);
      break;
    case FilePanelKind::kOpenFiles:
      panel.setFileMode(QFileDialog::ExistingFiles);
      break;
    case FilePanelKind::kOpenFolder:
      panel.setFileMode(QFileDialog::Directory);
      panel.setOption(QFileDialog::ShowDirsOnly);
      break;
    case FilePanelKind::kSave:
      panel.setAcceptMode(QFileDialog::AcceptSave);
      panel.setFileMode(QFileDialog::AnyFile);
      panel.setOption(QFileDialog::DontConfirmOverwrite);
      if (!options.types.empty()) panel.setDefaultSuffix(QString::fromStdString(options.types.front()));
      break;
  }
  panel.setOption(QFileDialog::ReadOnly, !options.canCreateFolders);
  if (!options.types.empty()) {
    QStringList patterns;
    for (const std::string& type : options.types) patterns << "*." + QString::fromStdString(type);
    panel.setNameFilter(patterns.join(' '));
  }
  chosen.clear();
  if (panel.exec() != QDialog::Accepted) return 0;
  for (QString file : panel.selectedFiles()) {
    // Qt adds its default suffix only to a typed name; a chosen one gets it here.
    if (options.kind == FilePanelKind::kSave && !options.types.empty() && QFileInfo(file).suffix().isEmpty())
      file += "." + QString::fromStdString(options.types.front());
    chosen.push_back(file.toStdString());
  }
  return chosen.empty() ? 0 : 1;
}

}  // namespace platform::ui
