// The product's name and version, as the program shows them.
#pragma once

// "Qumara Video Editor 0.1.0"
const char* QMProductVersionText();
// "0.1.0"
const char* QMProductVersionNumber();
