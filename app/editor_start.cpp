/*
 * Connects the window code to the lower library by installing handlers, and splits the work around
 * the making of the application object. The first function runs the installer ahead of every hook;
 * the second needs windows, since it may show alerts.
 */
#include "app/editor_start.h"

#include "app/installer.h"
#include "llib/effects/install_sound_effect_stages.h"
#include "llib/gui/address_not_opened_alert.h"
#include "llib/gui/alert.h"
#include "llib/gui/raw_settings_dialog.h"
#include "llib/gui/rtf_codec.h"
#include "llib/gui/screen_capture_windows_install.h"
#include "llib/gui/window_services.h"
#include "llib/gui/window_settings_store_user.h"
#include "llib/sys/components.h"
#include "llib/sys/user_warning.h"
#include "llib/sys/web_pages.h"

void QMPrepareEditorStart(int argc, char** argv) {
  LInstallerInstallIfRequired(argc, argv);
  LWindowSettingsStoreUser::Install();
  LRawSettingsDialog::Install();
  LInstallRTFCodec();
  LInstallSoundEffectStages();
  LWindowServices::Current().openHelpPage = [](const char* page, platform::ui::Window* window) {
    LOpenHelpPage(window, page);
  };
  LInstallAddressNotOpenedAlert();
  LInstallScreenCaptureWindows();
}

void QMCheckEditorComponents() {
  // The presenter is set before the component calls, so that a warning they raise has an alert to
  // appear in.
  LUserWarningSetPresenter([](const char* title, const char* text, const char* button) {
    LAlertWithButtonText::DisplayOkWarning(nullptr, text, title, button);
  });
  LComponentInstallBundledComponentsFromResourcesFolder();
  LComponentSetPermissionsForAllComponents();
}
