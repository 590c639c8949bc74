// LMainWindowUtilBase: what the main window does facing the user outside editing: the
// feedback and newsletter pages, the first close noted, the rate-this-program prompt on the
// twelfth close, the share links, and the usage counts loaded with it and saved at its end
// (they stay on this computer). A page opens in the user's browser only when asked for.
#pragma once

#include <string>

#include "llib/gui/window.h"

// The product's page: "Distributor"/"URL" of the shared settings (the README that ships
// with the program when unset), "https://" put in front of a value without a scheme.
std::string LCustomGetURLWithProtocol();

class LMainWindowUtilBase {
public:
  static constexpr int kRateLoveIt = 5000;
  static constexpr int kRateNoAnswer = 5004;

  LMainWindowUtilBase();
  virtual ~LMainWindowUtilBase() = default;

  // Notes the first close ("Settings"/"Thanks"); it opens no page.
  void FirstExitAfterInstallCheck();
  // Counts the close in "Settings"/"Runs"; on the close where it was 11 asks, and true.
  bool CheckRateIt(WindowRef window);
  void MainWindowCloseProgramSequence(WindowRef window);
  // The close sequence when it has not run yet, then the usage counts saved.
  void EvMainWindowUtilBaseDestroy(WindowRef window);

  bool CmShareFacebook();
  bool CmShareLinkedIn();
  bool CmShareStumbleUpon();
  bool CmShareGooglePlus();
  bool CmShareTwitter();

  const std::string& GetProductPageURL() const { return productPage_; }

protected:
  // The choice of the rate prompt (5000 to 5004, -1 when closed); the dialog by default.
  virtual int AskRateIt(WindowRef window);

private:
  bool closeSequenceRun_ = false;
  std::string productPage_;
  std::string productPageEncoded_;
};
