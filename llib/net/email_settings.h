// The sender of mails the program writes. There is no mail account of the program's own on
// this system, so both texts are empty.
#pragma once

// name and address: 260 bytes each.
void LEmailGetDefaultSettings(char* name, char* address);
