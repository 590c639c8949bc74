// Whether a project text of the current format (versions 7 to 10) holds its sections as the
// writer puts them, checked before anything is loaded from it: every section header that is
// there names its section in order with a count of 0 or more, as many records follow as it
// counts, no more bins than a snapshot holds, and no bin inside a bin that is itself inside
// one. A text that ends before a section has no records in it. A valid checksum proves only
// that the text was made with the program's salt, not that it is whole: read past these
// rules, counts would take the records of one section for another's. A text that fails is
// damaged, as one whose checksum fails: the opener asks before it loads what it can.
#pragma once

// True when the text keeps the rules.
bool QMIsProjectTextWhole(const char* text);
// The checksum test, and for the current format these rules too.
bool QMIsProjectTextIntact(const char* text, int version);
