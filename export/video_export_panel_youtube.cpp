/*
 * Runs the YouTube page of the upload settings: its controls, the checks on its texts, the
 * category list and the sign-in. Showing the page starts a thread that fetches the categories and
 * posts code 0 for a list or 1 for a failure, and the notification handler then fills the
 * pull-down. The thread's ids, titles and error are shared with the panel, which stops the thread
 * before it touches them. Saving checks the texts, turns the chosen category title back into its
 * id, signs in, and only then writes the caller's record. Closing the page stops the thread and
 * drops what it had queued.
 */
#include "export/video_export_panel_youtube.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "export/preset_names.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/gen/string_long.h"
#include "llib/gen/text_functions.h"
#include "llib/gui/alert.h"
#include "llib/gui/progress_dialog.h"
#include "llib/net/account_tokens.h"
#include "llib/net/https_request.h"
#include "llib/net/json_value.h"
#include "llib/net/ssl_component.h"
#include "llib/net/web_service_settings.h"
#include "llib/net/youtube_auth.h"
#include "llib/net/youtube_tag.h"
#include "llib/sys/user_setting_values.h"

namespace {

constexpr const char* kLoading = "Loading category list...";
// The only entry after a failed load. It is not among titles_, so SaveSettings finds no id for it
// and leaves the stored category as it is.
constexpr const char* kNotLoaded = "Default category";
// Bounds the whole answer, status line included, since the status is read from the same buffer as
// the document.
constexpr size_t kAnswerSize = 32767;
constexpr int kCategoryTimeoutMs = 30000;

// Keeps what the request said went wrong.
class ErrorKeeper : public LProcessInterfaceNested {
public:
  explicit ErrorKeeper(LProcessInterface& inner) : LProcessInterfaceNested(inner) {}
  // Stores the text here instead of passing it on, so that the caller can put it into its own
  // message. A null text becomes an empty one.
  void SetError(const char* text) override { error = text ? text : ""; }
  std::string error;
};

constexpr ToolListItem kTips[] = {
    {LVideoExportPanelYoutube::kFormat, "Choose an encoding preset for your video"},
    {LVideoExportPanelYoutube::kFrameRate, "Choose a frame rate for your video"},
    {LVideoExportPanelYoutube::kLogOut,
     "Deauthorize the application from uploading videos to your YouTube account"},
    {LVideoExportPanelYoutube::kTitle, "The title of the video as it will appear on YouTube"},
    {LVideoExportPanelYoutube::kDescription, "The description of the video as it will appear on YouTube"},
    {LVideoExportPanelYoutube::kCategory, "The category in which to file this video"},
    {LVideoExportPanelYoutube::kKeywords, "Optional keywords or tags to help people find your video"},
    {LVideoExportPanelYoutube::kPrivate,
     "Check this box to make the video hidden from the public. Only people with a direct link to "
     "the video may view it."},
};

// The cast matters where char is signed: bytes of UTF-8 characters from 0x80 up would be negative
// there and pass for blanks.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trim(const std::string& text, bool (*space)(char)) {
  // For a text of blanks only, first runs up to last, the second loop does nothing and the result
  // is empty.
  size_t first = 0, last = text.size();
  while (first < last && space(text[first])) ++first;
  while (last > first && space(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Cut to fit a field of size bytes, never inside a UTF-8 character.
std::string FitField(const std::string& text, size_t size) {
  if (text.size() < size) return text;
  // The field needs a byte for its closing zero. If the first byte left out continues a character,
  // the cut moves back to that character's start: "abé" is four bytes, and for a field of 4 the
  // end goes from 3 to 2, which gives "ab".
  size_t end = size - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Only the faults of an empty required field pass a title; for the others it stays empty and the
// popup gets no headline. The constant false lets a bool check return the call directly.
bool Fail(LYouTubeTextCheck& out, int control, const std::string& message, const char* title = "") {
  out.control = control;
  out.message = message;
  out.title = title;
  return false;
}

bool CheckKeywords(const char* keywords, LYouTubeTextCheck& out) {
  const int control = LVideoExportPanelYoutube::kKeywords;
  if (strpbrk(keywords, "\"<>") != nullptr)
    return Fail(out, control, "Keywords cannot contain \", <, or > characters");
  const std::string text = Trim(keywords, IsSpace);
  std::string joined;
  size_t start = 0;
  // The bound is inclusive so that the piece after the last comma is read too. With no comma left,
  // comma becomes the size and start one more, which ends the loop. An empty text makes one round
  // with an empty piece and is accepted.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string piece = Trim(text.substr(start, comma - start), IsSpace);
    start = comma + 1;
    // The white space is condensed in place, which needs a writable buffer with a closing zero.
    std::vector<char> condensed(piece.begin(), piece.end());
    condensed.push_back(0);
    LStringCondenseWhiteSpace(condensed.data());
    piece = condensed.data();
    if (piece.empty()) continue;
    // The limits apply to the prepared length, which can exceed the byte count: seven ampersands
    // are already more than 30.
    const size_t length = LYouTubeTagGetPreparedLength(piece.c_str());
    if (length <= 1) return Fail(out, control, "Keyword is too short: " + piece);
    if (length > 30)
      return Fail(out, control, "Keyword is too long: '" + piece + "'\nAll keywords should be ',' separated");
    if (!joined.empty()) joined += ',';
    joined += piece;
  }
  // The joined text is measured again with its commas, because keywords that each fit can still be
  // too long together.
  if (LYouTubeTagGetPreparedLength(joined.c_str()) > 500)
    return Fail(out, control, "Total length of keywords is too long");
  out.keywords = FitField(joined, sizeof LVideoExportSettings::tagUpload::tagYoutube::Keywords);
  return true;
}

}  // namespace

int LYouTubeCheckTexts(const char* title, const char* description, const char* keywords,
                       LYouTubeTextCheck& out) {
  // Clears what an earlier call left in the same object, so that an accepted text has neither
  // control nor message.
  out = LYouTubeTextCheck();
  const int titleId = LVideoExportPanelYoutube::kTitle, descriptionId = LVideoExportPanelYoutube::kDescription;
  // The comma operator runs Fail for its effect on out, drops its false and returns the control's
  // id. The callers take any id other than 0 as a refusal.
  if (Trim(title, IsSpace).empty())
    return Fail(out, titleId, "YouTube needs a title for every video: please enter one.", "Video Title Is Required"),
           titleId;
  if (strpbrk(title, "<>") != nullptr) return Fail(out, titleId, "Title cannot contain < or > characters"), titleId;
  if (LYouTubeTagGetPreparedLength(title) > 100) return Fail(out, titleId, "Title is too long"), titleId;

  // One pass from the left: every pair of spaces becomes one.
  const std::string trimmed = Trim(description, [](char c) { return c == ' '; });
  std::string text;
  text.reserve(trimmed.size());
  // A space is copied and its direct follower skipped, so four spaces give two and three also give
  // two. The result is not reduced further.
  for (size_t i = 0; i < trimmed.size(); ++i) {
    text += trimmed[i];
    if (trimmed[i] == ' ' && i + 1 < trimmed.size() && trimmed[i + 1] == ' ') ++i;
  }
  // Only spaces were trimmed above, so a description of line breaks is still there. This test uses
  // all blanks and refuses it, while line breaks around a proper text are kept.
  if (Trim(text, IsSpace).empty())
    return Fail(out, descriptionId, "YouTube needs a description for every video: please enter one.",
                "Video Description Is Required"),
           descriptionId;
  if (text.find_first_of("<>") != std::string::npos)
    return Fail(out, descriptionId, "Description cannot contain < or > characters"), descriptionId;
  if (LYouTubeTagGetPreparedLength(text.c_str()) >= 5001)
    return Fail(out, descriptionId, "Description too long"), descriptionId;
  out.description = FitField(text, sizeof LVideoExportSettings::tagUpload::tagYoutube::Description);
  // The keywords come last, so out.description may already be filled when they are refused. Use it
  // only when the result is 0.
  if (!CheckKeywords(keywords, out)) return out.control;
  return 0;
}

// ---- The category thread ----

void LYouTubeGetCategoriesThread::Fail(const std::string& reason) {
  // The reason is stored before the notification is posted, because the panel reads it when code 1
  // arrives. A thread told to stop posts nothing.
  error = reason;
  if (!IsToStop()) PostNotify(1, nullptr, 0);
}

void LYouTubeGetCategoriesThread::ThreadFunction() {
  error.clear();
  LWebService service;
  LWebServiceGet(LWebServiceKind::kYouTube, service);
  // The key rides in the query only: the request's errors never name the address.
  std::string url = std::string(service.apiURL) + "/youtube/v3/videoCategories?part=snippet&regionCode=US&key=" +
                    service.apiKey;
  std::vector<char> answer(kAnswerSize);
  // Keeps the limit at 1 or more: a negative setting would turn into a huge one in the unsigned
  // cast below.
  const int limit = std::max(1, LUserSettingGet<int>("WebService_YouTube", "CategoryTimeoutMs", kCategoryTimeoutMs));
  ErrorKeeper request(*this);
  const LProcessResult result = ProcessHTTPSGet(request, url.c_str(), answer.data(), answer.size(), unsigned(limit));
  // Overwrites the address, and the key in it, as soon as the request has returned and on every
  // path after it.
  std::fill(url.begin(), url.end(), 0);
  // A stopped request also ends without completing. Leaving here keeps that from being reported as
  // a failure.
  if (IsToStop()) return;
  if (result != kLProcessCompleted)
    return Fail(request.error.empty() ? "YouTube could not be reached." : request.error);
  const int status = LHTTPGetReturnCode(answer.data());
  if (status != 200) return Fail("YouTube refused the request (status " + std::to_string(status) + ").");
  const std::string unreadable = "YouTube's answer could not be read.";
  // The buffer starts with the status line, so the document is taken from the first brace on. An
  // answer like [] has none and counts as unreadable.
  const char* json = strchr(answer.data(), '{');
  if (json == nullptr) return Fail(unreadable);
  LJSONDocument document;
  // Keeps the parser's own error text from reaching the thread's interface; the user sees the
  // general message instead.
  ErrorKeeper reading(*this);
  if (document.Read(reading, json) != kLProcessCompleted) return Fail(unreadable);
  const LJSONValue* items = document.GetChild("items");
  if (items == nullptr) return Fail(unreadable);
  // Filled only now, after the document has proved readable. An incomplete item can still end the
  // run with part of the list in place, which does no harm because the panel does not read the
  // lists on code 1.
  ids.clear();
  titles.clear();
  for (size_t i = 0; i < items->GetCount(); ++i) {
    const LJSONValue* item = items->GetItem(i);
    char id[kLJSONStringSize], title[kLJSONStringSize];
    item->GetString("id", id);
    if (id[0] == 0) return Fail(unreadable);
    const LJSONValue* snippet = item->GetChild("snippet");
    if (snippet == nullptr) return Fail(unreadable);
    // An absent flag counts as not assignable. The title is checked after this, so an entry that
    // is skipped anyway may lack one.
    if (!snippet->GetBool("assignable", false)) continue;
    snippet->GetString("title", title);
    if (title[0] == 0) return Fail(unreadable);
    ids.push_back(id);
    titles.push_back(title);
  }
  if (!IsToStop()) PostNotify(0, nullptr, 0);
}

// ---- The panel ----

LVideoExportPanelYoutube::LVideoExportPanelYoutube(const LVideoExportSettings::tagUpload::tagYoutube& settings,
                                                   bool flag)
    : LEmbeddedWindow(false, true, flag), settings_(settings), thread_(this) {}

LVideoExportPanelYoutube::~LVideoExportPanelYoutube() { StopCategories(); }

void LVideoExportPanelYoutube::StopCategories() {
  // The thread is stopped before the queue is dropped, otherwise it could still post in between.
  // Both DestroyDialog and the destructor come here, so this has to stand being run twice.
  thread_.StopThreadNow();
  // A list that came after the stop must not reach a panel that is going away.
  QueuedNotifyDataHandlerDestroy();
}

void LVideoExportPanelYoutube::InitDialog() {
  AddStatic(kFormatLabel, "Format:");
  AddPullDownList(kFormat);
  FillYouTubePresetsList(*this, kFormat);
  AddStatic(kFrameRateLabel, "Frame Rate:");
  AddPullDownList(kFrameRate);
  FillYouTubeFrameRatesList(*this, kFrameRate);
  AddButton(kLogOut, "Log Out of YouTube");
  AddStatic(kTitleLabel, "Video Title:");
  AddInput(kTitle, 0, 0, 100);
  AddStatic(kDescriptionLabel, "Video Description:");
  AddEdit(kDescription);
  AddStatic(kCategoryLabel, "Category:");
  AddPullDownList(kCategory);
  AddStatic(kKeywordsLabel, "(Optional) Keywords:");
  AddInput(kKeywords, 0, 0, 100);
  AddStatic(kCategoryNote, "");
  AddCheckBox(kPrivate, "Private (hidden from public)");
  AddTools(tips_, kTips, int(std::size(kTips)), nullptr, 0);
  // Choices in the two lists are turned into the commands that Command handles.
  HandleControlEvent(kLNotifyPullDownChosen, kFormat, kFormatChosen);
  HandleControlEvent(kLNotifyPullDownChosen, kFrameRate, kFrameRateChosen);

  char name[260] = {};
  // The stored preset is looked up among the shown names. Without a match the list keeps the
  // selection it had.
  for (int i = 0; i < PDLGetCount(kFormat); ++i) {
    PDLGetText(kFormat, i, name);
    if (strcmp(name, settings_.Preset) == 0) PDLSetCurSel(kFormat, i);
  }
  char rate[32];
  // The rate is selected by its text, so a stored 30 picks the entry that reads "30".
  snprintf(rate, sizeof rate, "%d", int(settings_.FrameRate));
  PDLSetCurSel(kFrameRate, rate);

  LStringLongTemplate<char> token;
  LGoogleAuthCacheAccessTokenGet(kLYouTubeAuthCache, token);
  ShowControl(kLogOut, !token.IsEmpty());

  SetText(kTitle, settings_.Title);
  SetText(kDescription, settings_.Description);
  SetText(kKeywords, settings_.Keywords);
  SetCheck(kPrivate, settings_.Private);
  // The list stays locked on this one entry until EvQueuedNotifyData replaces it, on success as
  // well as on failure.
  PDLAddString(kCategory, kLoading);
  PDLSetCurSel(kCategory, 0);
  EnableControl(kCategory, false);
}

void LVideoExportPanelYoutube::DestroyDialog() { StopCategories(); }

void LVideoExportPanelYoutube::Command(int command, int notification) {
  (void)notification;
  char text[260] = {};
  switch (command) {
    case kFormatChosen:
      PDLGetText(kFormat, text);
      GetKeyFromPresetName(settings_.Preset, text);
      break;
    case kFrameRateChosen:
      PDLGetText(kFrameRate, text);
      // This is the only way a chosen rate gets into the record: SaveSettings starts from
      // settings_ and reads the format list again, but not this one.
      settings_.FrameRate = atoi(text);
      break;
    case kLogOut:
      LGoogleAuthCacheDelete(kLYouTubeAuthCache);
      ShowControl(kLogOut, false);
      break;
    default:
      break;
  }
}

void LVideoExportPanelYoutube::EvShow(LWindow* window) {
  (void)window;
  // A loaded list is kept for the life of the panel. After a failure ids_ is still empty, so the
  // next show tries again.
  if (!ids_.empty()) return;
  thread_.StopThreadNow();
  // The system's libssl, never a download: without it the list cannot come.
  char missing[260] = "";
  if (LSSLDownloadComponent(missing, sizeof missing)) {
    thread_.StartSame();
    return;
  }
  // With no thread running, the failure goes through the same handler as one that was posted. The
  // error has to be set first because the handler puts it into the note.
  thread_.error = missing;
  EvQueuedNotifyData(1, nullptr, 0);
}

void LVideoExportPanelYoutube::EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) {
  (void)data;
  (void)length;
  // Ends the thread before its error and lists are read below, as it writes to them while it runs.
  thread_.StopThreadNow();
  if (code == 1) {
    // Still usable: the video goes with the category it had, or the service's default.
    const std::string note = "The category list could not be loaded: " + thread_.error;
    SetText(kCategoryNote, note.c_str());
    PDLClear(kCategory);
    PDLAddString(kCategory, kNotLoaded);
    PDLSetCurSel(kCategory, 0);
    EnableControl(kCategory, true);
    return;
  }
  SetText(kCategoryNote, "");
  ids_ = thread_.ids;
  titles_ = thread_.titles;
  // A list without assignable entries is still a success: the label is greyed, the pull-down is
  // empty and there is no note.
  if (ids_.empty()) EnableControl(kCategoryLabel, false);
  PDLClear(kCategory);
  // A stored id that is not in the list falls back to the first entry. With ids 1 and 19, a stored
  // 19 selects index 1.
  int selected = 0;
  for (size_t i = 0; i < titles_.size(); ++i) {
    PDLAddString(kCategory, titles_[i].c_str());
    if (ids_[i] == settings_.CategoryID) selected = int(i);
  }
  if (!titles_.empty()) PDLSetCurSel(kCategory, selected);
  EnableControl(kCategory, true);
}

bool LVideoExportPanelYoutube::SaveSettings(LVideoExportSettings::tagUpload::tagYoutube& settings) {
  LStringLongTemplate<char> title, description, keywords;
  GetText(kTitle, title);
  GetText(kDescription, description);
  GetText(kKeywords, keywords);
  LYouTubeTextCheck check;
  if (LYouTubeCheckTexts(title.GetString(), description.GetString(), keywords.GetString(), check) != 0) {
    // The keywords field is near the bottom of the page, so the page is scrolled there before the
    // bubble points at it.
    if (check.control == kKeywords) SetScrollPositionY(kContentHeight);
    PopupControlDataInvalid(check.control, check.message.c_str(), check.title.empty() ? nullptr : check.title.c_str());
    return false;
  }
  // Everything is collected in a copy. A refused check or a cancelled sign-in then leaves both the
  // caller's record and settings_ unchanged.
  LVideoExportSettings::tagUpload::tagYoutube copy = settings_;
  snprintf(copy.Title, sizeof copy.Title, "%s", title.GetString());
  snprintf(copy.Description, sizeof copy.Description, "%s", check.description.c_str());
  snprintf(copy.Keywords, sizeof copy.Keywords, "%s", check.keywords.c_str());
  // Without the list the stored category stays.
  if (!ids_.empty()) copy.CategoryID[0] = 0;
  {
    char chosen[260] = {};
    if (PDLGetCount(kCategory) > 0) PDLGetText(kCategory, chosen);
    // The pull-down gives only the title, and ids_ has the same order as titles_, so the position
    // of the match leads to the id. Of two equal titles the first wins.
    for (size_t i = 0; i < titles_.size(); ++i) {
      if (titles_[i] == chosen) {
        snprintf(copy.CategoryID, sizeof copy.CategoryID, "%s", ids_[i].c_str());
        break;
      }
    }
  }
  copy.Private = GetCheck(kPrivate);
  char name[260] = {};
  PDLGetText(kFormat, name);
  if (name[0] != 0) GetKeyFromPresetName(copy.Preset, name);

  platform::ui::Window* parent = GetHost() != nullptr ? GetHost()->GetWindowRef() : GetWindowRef();
  // Without the system's TLS library neither the sign-in nor the upload can run.
  char missing[260];
  if (!LSSLDownloadComponent(missing, sizeof missing)) {
    LAlert::DisplayOkError(parent, missing, "Qumara Video Editor");
    return false;
  }
  LProcessResult signedIn;
  {
    // A sign-in that cannot be refreshed is no error: the user is asked to sign in.
    LProcessDialogRunInterface checking("Checking YouTube Authorization", parent);
    LProcessInterfaceQuiet quiet(checking);
    signedIn = LYouTubeAuthRefresh(quiet);
  }
  if (signedIn != kLProcessCompleted) {
    LProcessDialogRunInterface signing("Signing In to YouTube", parent);
    signedIn = LYouTubeAuthLogin(signing);
  }
  if (signedIn != kLProcessCompleted) return false;
  // The upload reads the token from its cache: no copy of it is kept in the record.
  copy.AccessToken[0] = 0;
  settings = copy;
  // Kept here too, so that a later save starts from the values just accepted.
  settings_ = copy;
  ShowControl(kLogOut, true);
  return true;
}

void LVideoExportPanelYoutube::LayoutControls(int x, int y, int width, int height) {
  (void)height;
  // The label column is as wide as the widest label plus 8. At a width of 620 and a column of 140,
  // the fields start at x + 150, are 460 wide and end 10 before the right edge.
  int labelWidth = 0;
  for (int id : {kFormatLabel, kFrameRateLabel, kTitleLabel, kDescriptionLabel, kCategoryLabel, kKeywordsLabel})
    labelWidth = std::max(labelWidth, MeasureStaticTextWidthPixels(id) + 8);
  const int left = x + 10, field = left + labelWidth;
  const int fieldWidth = std::max(60, width - labelWidth - 20);
  const int logOutWidth = MeasureButtonWidthPixels(kLogOut);
  int top = y + 8;
  MoveControlPixels(kFormatLabel, left, top + 3, labelWidth, 18);
  // The format list gives up the button's width and a gap of 10, so the two share the row.
  MoveControlPixels(kFormat, field, top, std::max(60, fieldWidth - logOutWidth - 10), 22);
  MoveControlPixels(kLogOut, x + width - 10 - logOutWidth, top, logOutWidth, 22);
  top += 30;
  // {label, field, field width (0: the whole), field height}
  const int rows[][4] = {{kFrameRateLabel, kFrameRate, 80, 22},
                         {kTitleLabel, kTitle, 0, 22},
                         {kDescriptionLabel, kDescription, 0, 70},
                         {kCategoryLabel, kCategory, 0, 22},
                         {0, kCategoryNote, 0, 18},
                         {kKeywordsLabel, kKeywords, 0, 22}};
  // Each row moves top on by its height plus 8. Together the six take 224, which puts the check
  // box at y + 262. The note has label id 0, so no label is placed beside it.
  for (const auto& row : rows) {
    if (row[0] != 0) MoveControlPixels(row[0], left, top + 3, labelWidth, 18);
    MoveControlPixels(row[1], field, top, row[2] != 0 ? row[2] : fieldWidth, row[3]);
    top += row[3] + 8;
  }
  MoveControlPixels(kPrivate, field, top, fieldWidth, 20);
}
