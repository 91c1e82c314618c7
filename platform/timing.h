// How long the machine's work takes in machine time. The hosts bring real time
// in line with machine time; these are the only knobs of the pacing.
#pragma once

#include <cstdint>

namespace platform {

// One iteration of a program's empty counting loop. 5 µs makes the modal
// screens' 7 001-step waits 35 ms, the editor's 10 000-step animation 20
// frames a second, the closing screen's 64 × 2 001-step fade 0.64 s and the
// error report's 200 000-step pause 1 s. A modal screen's colour turn is its
// wait, a key poll that finds nothing (emptyPollNs) and the rotation's 128
// colour-port writes (portWriteNs each): 35 + 10 + 3.84 ms, about 20 turns a
// second.
inline constexpr int64_t iterationNs = 5'000;

// A key poll that finds nothing. Polling never blocks, but an idle loop must
// not burn a core either; 10 ms also paces the editor's blinking colour (one
// step a poll) to a red–yellow–red swing of about 1.3 s.
inline constexpr int64_t emptyPollNs = 10'000'000;

// One frame of the tile game, whose loop has no clock of its own: a frame that
// finishes early waits for the rest of its period (25 frames a second).
inline constexpr int64_t framePeriodNs = 40'000'000;

// A write to a colour port. The fade-in's 17 408 port writes then take about
// half a second, long enough to be seen as a fade.
inline constexpr int64_t portWriteNs = 30'000;

}  // namespace platform
