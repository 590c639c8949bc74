// Seeding of the platform's random generator (rand), once at start-up.
#pragma once

// Seeds with the millisecond tick count, then again with the time in seconds
// XOR the first number drawn.
void randomize();
