// The random numbers that the library's samplings draw (the usage part of web addresses):
// the platform's generator, rand, which the program seeds once at start-up (randomize).
// Tests put a source of their own in its place, so that what they check never depends on
// the clock.
#pragma once

using LRandomNumberSource = int (*)();

// A number from 0 to RAND_MAX, from the current source.
int LRandomNumber();
// Makes source the one that LRandomNumber draws from (nullptr: rand again); returns the
// previous one (nullptr for rand).
LRandomNumberSource LSetRandomNumberSource(LRandomNumberSource source);
