// A/B variants: the program's choice between two named variants of a feature, made at
// random once per user and kept: "Software"/"SVar" holds the names chosen so far, one
// after the other.
#pragma once

// True when "SVar" holds patternA; false when it holds patternB; otherwise one of the two
// is chosen from the process's supply of random bits (A for a set bit), appended to "SVar"
// and the answer given. Once the 31 bits of the supply are used, every new choice is B.
bool LSVariant(const char* patternA, const char* patternB);
inline bool LSVariantApp(const char* patternA, const char* patternB) { return LSVariant(patternA, patternB); }
