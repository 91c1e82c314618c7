// The picture's place in the window: whole-number 4 : 3 scaling, centred, and
// the largest 4 : 3 rectangle when the window is smaller than the picture.
#include <gtest/gtest.h>

#include <array>

#include "host/sdl/picture_fit.h"

namespace {

TEST(PictureFit, PlacesThePictureInWindowsOfEverySize) {
    struct Case {
        int windowWidth, windowHeight;
        host::Placement expected;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},          // the opening size: 3 ×
        {320, 240, {0, 0, 320, 240}},
        {1000, 800, {20, 40, 960, 720}},       // room to spare: still 3 ×, centred
        {1920, 1080, {320, 60, 1280, 960}},    // full HD: 4 ×, bars left and right
        {959, 2000, {159, 760, 640, 480}},     // a tall narrow window: 2 ×
        {300, 300, {0, 37, 300, 225}},         // below 1 ×: fits the width
        {640, 200, {187, 0, 266, 200}},        // below 1 × in height: fits the height
        {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        host::Placement p = host::fitPicture(c.windowWidth, c.windowHeight);
        EXPECT_EQ((std::array{p.x, p.y, p.width, p.height}),
                  (std::array{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.windowWidth << " x " << c.windowHeight;
    }
}

}  // namespace
