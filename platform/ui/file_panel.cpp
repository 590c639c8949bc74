/*
 * Runs Qt's own file dialog as a modal open or save panel and returns the chosen paths.
 * RunFilePanel translates the options into dialog settings, sizes the panel and blocks in exec
 * until the user is done. For a save that allows only certain extensions, the dialog's accept step
 * is overridden to turn down other names and keep the panel open. Names without an extension pass
 * that check and get the default one, if there is one, on the way out.
 */
#include "platform/ui/file_panel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

#include "platform/ui/native_widgets.h"
#include "platform/ui/standard_alert.h"

namespace platform::ui {
namespace {

// Every extension a save may end in: the default one, then the filters', each once.
std::vector<std::string> SaveTypes(const FilePanelOptions& options) {
  std::vector<std::string> types;
  auto add = [&types](const std::string& type) {
    if (!type.empty() && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  };
  add(options.defaultType);
  for (const FileFilter& filter : options.filters)
    for (const std::string& type : filter.types) add(type);
  return types;
}

QString NameFilter(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& type : filter.types) patterns << "*." + QString::fromStdString(type);
  if (patterns.isEmpty()) patterns << "*";
  return QString::fromStdString(filter.name) + " (" + patterns.join(' ') + ")";
}

class Panel : public QFileDialog {
public:
  Panel(QWidget* parent, const FilePanelOptions& options)
      : QFileDialog(parent), options_(options), saveTypes_(SaveTypes(options)) {}

  // Qt calls this when the user confirms. Returning without calling the base version leaves exec
  // running, which is how a refused name keeps the panel up.
  void accept() override {
    if (options_.kind == FilePanelKind::kSave && !options_.allowsOtherTypes && !saveTypes_.empty()) {
      const QStringList files = selectedFiles();
      // Only the part after the last dot counts, so "a.tar.gz" is judged as "gz". With mp4 and mov
      // allowed, "clip.MOV" passes because case is ignored, "clip.txt" is refused and plain "clip"
      // passes.
      QString suffix = files.isEmpty() ? QString() : QFileInfo(files.first()).suffix();
      bool allowed = suffix.isEmpty();
      for (const std::string& type : saveTypes_)
        allowed = allowed || suffix.compare(QString::fromStdString(type), Qt::CaseInsensitive) == 0;
      if (!allowed) {
        Refuse(QFileInfo(files.first()).fileName().toStdString());
        return;  // the panel stays for another name
      }
    }
    QFileDialog::accept();
  }

private:
  // Lists the extensions quoted and separated by commas. If the alert can't be created the name is
  // still refused, only without a message.
  void Refuse(const std::string& name) {
    std::string allowed;
    for (const std::string& type : saveTypes_)
      allowed += (allowed.empty() ? "" : ", ") + std::string("\u201c.") + type + "\u201d";
    std::string headline = saveTypes_.size() > 1 ? "The name must end in one of " + allowed + "."
                                                 : "The name must end in " + allowed + ".";
    Window* alert = CreateStandardAlert(AlertKind::kCaution, headline,
                                        "\u201c" + name + "\u201d has another extension. Choose another name.", {});
    if (alert != nullptr) RunStandardAlert(alert);
  }

  // A reference, so the caller's options must outlive the panel; RunFilePanel keeps both for the
  // length of one call.
  const FilePanelOptions& options_;
  const std::vector<std::string> saveTypes_;
};

// Room for the names, and the size, type and date columns as wide as what they show.
void LayOut(QFileDialog& panel, QWidget* owner) {
  QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  // Leaves 40 pixels free on small screens: 800 by 500 available gives 760 by 460, while 1280 by
  // 800 gives the full 880 by 560.
  panel.resize(std::min(880, room.width() - 40), std::min(560, room.height() - 40));
  // Finds the detail list inside Qt's dialog by its object name. It exists only in the non-native
  // dialog, so that option has to be set before this runs; if the list isn't found, the columns
  // keep Qt's layout.
  if (auto* list = panel.findChild<QTreeView*>("treeView")) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

}  // namespace

int RunFilePanel(const FilePanelOptions& options, Window* parent, std::vector<std::string>& chosen) {
  // A null or already disposed parent gives a panel without an owner.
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
      // An existing file is accepted without a question, so asking about overwriting is left to
      // the caller.
      panel.setOption(QFileDialog::DontConfirmOverwrite);
      if (!options.defaultType.empty()) panel.setDefaultSuffix(QString::fromStdString(options.defaultType));
      break;
  }
  // In Qt's dialog, ReadOnly also turns off renaming and deleting, not just new folders.
  panel.setOption(QFileDialog::ReadOnly, !options.canCreateFolders);
  if (!options.filters.empty()) {
    QStringList names;
    for (const FileFilter& filter : options.filters) names << NameFilter(filter);
    panel.setNameFilters(names);
    // An index past the end picks the last filter: 7 with three filters gives 2. The check for an
    // empty list above keeps size() - 1 from wrapping around.
    panel.selectNameFilter(names.at(qsizetype(std::min(options.selectedFilter, options.filters.size() - 1))));
  }
  if (options.kind == FilePanelKind::kSave && !options.fileName.empty())
    panel.selectFile(QString::fromStdString(options.fileName));
  LayOut(panel, owner);
  // Emptied before the panel runs, so Cancel leaves no paths from an earlier call.
  chosen.clear();
  if (panel.exec() != QDialog::Accepted) return 0;
  // Taken by value because the extension may be appended: "clip" with default type mp4 is returned
  // as "clip.mp4".
  for (QString file : panel.selectedFiles()) {
    // Qt adds its default suffix only to a typed name; a chosen one gets it here.
    if (options.kind == FilePanelKind::kSave && !options.defaultType.empty() && QFileInfo(file).suffix().isEmpty())
      file += "." + QString::fromStdString(options.defaultType);
    chosen.push_back(file.toStdString());
  }
  return chosen.empty() ? 0 : 1;
}

}  // namespace platform::ui
