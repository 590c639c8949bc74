// Step 12 of a movie-disc export: the menu question's "Create Menu" road.
#include "app/main_dialog.h"

#include "llib/disc/movie_author.h"
#include "llib/unix/file.h"
#include "ui/menu_creator_dialog.h"

bool MainDialog::CreateDiscMenu(LVideoExportProcessData& data, const DiscMenuMovie& movie, bool& useChapters,
                                bool& asked, LFilePathBuffer& folder) {
  const LVideoExportSettings& settings = *data.exportSettings;
  if (!LFile::GetTempSubFolder(folder)) {
    folder[0] = '\0';
    TellExport("A folder for the disc's menus could not be made.", "Error", true);
    return false;
  }
  data.author.reset(new LMovieAuthor(settings.Type == kLExportBlurayMovieDisc ? kLMovieTypeBluray : kLMovieTypeDVD,
                                     folder, settings.Disc.Name, data.outputSettings->GetSectionName()));
  snprintf(data.titleName, sizeof data.titleName, "%s", data_.GetProject()->GetProjectName());
  // The scene pages show the chapters the disc will have: the bookmark question comes now,
  // once, and its answer stands when the chapters are made after the designer.
  if (!ExportDvdSettings(data, useChapters, asked))
    return false;
  LCountedPtr<ChapterPoints> chapters(new ChapterPoints());
  for (int32_t position : GetExportChapters()) chapters->AddChapter(position);
  LMovieTitle& title = *data.author->GetManager().GetTitle(1);
  title.AddVideoSource(data.titleName, movie.video, movie.sound, chapters,
                       LCountedPtr<LSubtitleContainer>(new LSubtitleContainer()));
  if (!RunMenuCreator(*data.author, movie))
    return false;
  title.DeleteVideos();
  return true;
}

bool MainDialog::RunMenuCreator(LMovieAuthor& author, const DiscMenuMovie& movie) {
  LMenuCreatorDialog dialog(author);
  dialog.SetDiscFrame(movie.width, movie.height, movie.wide);
  dialog.SetCursor(movie.cursor);
  return dialog.Open(GetWindowRef());
}
