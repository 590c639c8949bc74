/*
 * Builds the page of upload credentials as one labelled field per service and credential, and
 * writes back the ones that were edited. Rows() sets the order of the fields, and a row's index
 * gives its control ids, so layout, filling, storing and FieldOf agree only while they all walk
 * that same list. InitDialog keeps a copy of each value it shows in shown_, and Store compares the
 * fields with it. QMRunUploadAccounts opens the same page alone in a sheet, with its own intro
 * line.
 */
#include "ui/settings_page_uploads.h"

#include "llib/gen/string_long.h"
#include "llib/gui/alert.h"
#include "llib/gui/property_sheet.h"

namespace {

// The order here is the order of the rows on the page. kFirstLabel and kFirstField lie 30 ids
// apart, so from the 31st row on a label would take the id of a field.
constexpr LWebServiceKind kServices[] = {LWebServiceKind::kYouTube, LWebServiceKind::kFacebook,
                                         LWebServiceKind::kFlickr, LWebServiceKind::kDropbox,
                                         LWebServiceKind::kGoogleDrive};
constexpr int kRowHeight = 28, kTop = 56;

constexpr const char* kIntroText =
    "Uploads go through an app of your own at each service: create one in the service's developer "
    "console and enter its ID and secret here. They are kept in the desktop's keyring.";

struct Row {
  LWebServiceKind kind;
  LWebServiceCredential credential;
};

// Asks each service which credentials it uses, at most three, and flattens the answers into one
// list. The index in that list is the row number everywhere else.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (LWebServiceKind kind : kServices) {
    LWebServiceCredential credentials[3];
    const int count = LWebServiceGetCredentials(kind, credentials, 3);
    for (int i = 0; i < count; ++i) rows.push_back({kind, credentials[i]});
  }
  return rows;
}

std::string ServiceName(LWebServiceKind kind) {
  LWebService service;
  LWebServiceGet(kind, service);
  return service.name;
}

// Rows start at kTop, below the intro, which ends 50 units down. Row 2, for example, has its top
// at y + 56 + 2 * 28 = y + 112.
void Layout(LDialog& page, int x, int y, bool standardButtons) {
  (void)standardButtons;
  page.AddStatic(QMSettingsPageUploads::kIntro, kIntroText, x + 16, y + 10, 706, 40);
  const std::vector<Row> rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const int top = y + kTop + int(i) * kRowHeight;
    const std::string label =
        ServiceName(rows[i].kind) + " " + LWebServiceCredentialName(rows[i].kind, rows[i].credential) + ":";
    page.AddStatic(QMSettingsPageUploads::kFirstLabel + int(i), label.c_str(), x + 16, top + 4, 190);
    LInputFlags flags;
    // Secrets are not shown to whoever looks at the screen.
    flags.password = rows[i].credential == LWebServiceCredential::kClientSecret;
    page.AddInput(QMSettingsPageUploads::kFirstField + int(i), flags, x + 210, top, 512);
  }
}

// The height is fixed at eleven rows, 56 + 11 * 28 + 8 = 372, and does not follow the number
// Rows() returns.
const LDialog::OpenGenData kLayout{738, kTop + 11 * kRowHeight + 8, "Uploads", false, Layout};

}  // namespace

const LDialog::OpenGenData& QMSettingsPageUploads::Layout() const { return kLayout; }

// Row index 3, for example, gives 15740 + 3 = 15743. No field can have the id 0, so 0 is free to
// mean that there is none.
int QMSettingsPageUploads::FieldOf(LWebServiceKind kind, LWebServiceCredential credential) {
  const std::vector<Row> rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].kind == kind && rows[i].credential == credential) return kFirstField + int(i);
  return 0;
}

void QMSettingsPageUploads::InitDialog() {
  if (!intro_.empty()) SetText(kIntro, intro_.c_str());
  const std::vector<Row> rows = Rows();
  // Sized to the rows before filling, because shown_[i] is written by row index below.
  shown_.assign(rows.size(), std::string());
  for (LWebServiceKind kind : kServices) {
    LWebService service;
    LWebServiceGet(kind, service);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].kind != kind) continue;
      const LWebServiceCredential c = rows[i].credential;
      // The last branch takes whatever is neither an API key nor a client ID as the secret, so a
      // further kind of credential needs a branch of its own.
      shown_[i] = c == LWebServiceCredential::kAPIKey     ? service.apiKey
                  : c == LWebServiceCredential::kClientId ? service.clientId
                                                          : service.clientSecret;
      SetText(kFirstField + int(i), shown_[i].c_str());
    }
  }
}

void QMSettingsPageUploads::Store() {
  const std::vector<Row> rows = Rows();
  stored_ = true;
  // The bound on shown_ means that nothing is written before InitDialog has run, as there is then
  // nothing to compare with. A failed write does not stop the loop: the other changed rows are
  // still tried, and one alert covers all failures.
  for (size_t i = 0; i < rows.size() && i < shown_.size(); ++i) {
    LStringLongTemplate<char> text;
    GetText(kFirstField + int(i), text);
    // Only what the user changed: an older plain setting that was shown stays where it is.
    if (shown_[i] == text.GetString()) continue;
    if (!LWebServiceSetCredential(rows[i].kind, rows[i].credential, text.GetString())) stored_ = false;
  }
  if (!stored_)
    LAlert::DisplayOkError(GetWindowRef(), "The upload accounts could not be stored.", "Qumara Video Editor");
}

namespace {

class UploadAccountsSheet : public LPropertySheet {
public:
  explicit UploadAccountsSheet(const std::string& intro) {
    // The intro must be set before the sheet opens, since InitDialog is what puts it over the
    // general text.
    page_.SetIntro(intro);
    AddPage(page_, page_.Layout(), page_.TabTitle());
  }
  QMSettingsPageUploads page_;
};

}  // namespace

bool QMRunUploadAccounts(LWindow& parent, LWebServiceKind kind) {
  LWebService service;
  LWebServiceGet(kind, service);
  // The intro names one credential only: the API key for Flickr, the client ID for every other
  // service.
  const LWebServiceCredential needed =
      kind == LWebServiceKind::kFlickr ? LWebServiceCredential::kAPIKey : LWebServiceCredential::kClientId;
  const std::string intro = std::string("Uploading to ") + service.name + " needs the " +
                            LWebServiceCredentialName(kind, needed) + " of an app of your own at " + service.name +
                            ", made in its developer console: the program ships none. It is kept in the "
                            "desktop's keyring.";
  UploadAccountsSheet sheet(intro);
  sheet.SetParent(&parent);
  return sheet.Open(parent.GetWindowRef(), "Upload Accounts");
}
