// The alert for an address that no program on this computer could open: it shows the
// address, so that the user can open it elsewhere, and "Copy Address" puts it on the
// clipboard.
#pragma once

// Every address that LCFURL::GotoURL could not have opened shows the alert from now on.
void LInstallAddressNotOpenedAlert();
void LShowAddressNotOpenedAlert(const char* address);
