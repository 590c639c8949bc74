// The Uploads page of the preferences: the user's own client id, secret and key of each
// upload service (none is shipped), kept in the desktop's secret service. Also shown alone
// as "Upload Accounts" when an export to a service finds its id missing, with a line that
// says what the id is for.
#pragma once

#include <string>
#include <vector>

#include "llib/net/web_service_settings.h"
#include "ui/settings_page.h"

class QMSettingsPageUploads : public QMSettingsPage {
public:
  enum : int { kIntro = 15701, kFirstLabel = 15710, kFirstField = 15740 };

  const LDialog::OpenGenData& Layout() const override;
  const char* TabTitle() const override { return "Uploads"; }
  const char* HelpTopic() const override { return "qmsettingspageuploads"; }
  void InitDialog() override;
  void Store() override;

  // The line at the top in place of the general one.
  void SetIntro(const std::string& text) { intro_ = text; }
  // The field of the service's credential, 0 for one the service does not use.
  static int FieldOf(LWebServiceKind kind, LWebServiceCredential credential);
  // Whether Store could keep every value that changed.
  bool IsStored() const { return stored_; }

private:
  std::string intro_;
  std::vector<std::string> shown_;
  bool stored_ = true;
};

// The page alone in a sheet captioned "Upload Accounts", its line naming the service and
// what its credential is for. True when closed with OK.
bool QMRunUploadAccounts(LWindow& parent, LWebServiceKind kind);
