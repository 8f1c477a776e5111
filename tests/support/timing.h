#pragma once

// Sanitizer builds run the code several times slower. Upper bounds on wall-clock time in
// the probe and worker tests are multiplied by this one factor, which the build sets
// (CORVANE_TIME_SCALE); lower bounds never are.
#ifndef CORVANE_TIME_SCALE
#define CORVANE_TIME_SCALE 1
#endif
inline constexpr double TIME_SCALE = CORVANE_TIME_SCALE;
