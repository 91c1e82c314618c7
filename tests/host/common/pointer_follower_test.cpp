// A window's mouse as the machine's pointer: presses beside the picture and
// their releases dropped, everything else through with the buttons held.
#include "host/common/pointer_follower.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::PointerEvent;
// Each button is one bit of the held set, so both together are first | second.
constexpr uint8_t first = platform::firstButton, second = platform::secondButton;

// One mouse report and the event it must give. An empty expectation means that the report is
// dropped; a move leaves the button at 0, as none is passed on.
struct MouseStep {
    enum { move, press, release } what;
    uint8_t button;
    host::PicturePoint at;
    std::optional<PointerEvent> expected;
};

TEST(PointerFollower, DropsPressesBesideThePictureAndCarriesTheButtonsHeld) {
    // The flag tells whether the mouse is over the picture. The point beside it still has
    // coordinates, here on the left edge, and an event that gets through carries them unchanged.
    const host::PicturePoint on{10, 20, true}, beside{0, 20, false};
    // An expected event lists its kind, the button that changed, the buttons held afterwards, then
    // x and y. With both down, releasing the second leaves first in the held set. A press in the
    // bars never enters that set: the move after it reports 0 held, and its release is dropped
    // even over the picture, since the program saw no press to match it. A release beside the
    // picture does get through when its press did, so no button stays stuck down. A second press
    // of a held button gives nothing.
    const struct {
        std::string what;
        std::vector<MouseStep> steps;
    } cases[] = {
        {"a click",
         {{MouseStep::press, first, on, PointerEvent{PointerEvent::press, first, first, 10, 20}},
          {MouseStep::release, first, on, PointerEvent{PointerEvent::release, first, 0, 10, 20}}}},
        {"a drag off the picture ends at its edge",
         {{MouseStep::press, first, on, PointerEvent{PointerEvent::press, first, first, 10, 20}},
          {MouseStep::move, 0, beside, PointerEvent{PointerEvent::move, 0, first, 0, 20}},
          {MouseStep::release, first, beside, PointerEvent{PointerEvent::release, first, 0, 0, 20}}}},
        {"a click in the bars, then a move over the picture",
         {{MouseStep::press, first, beside, std::nullopt},
          {MouseStep::move, 0, on, PointerEvent{PointerEvent::move, 0, 0, 10, 20}},
          {MouseStep::release, first, on, std::nullopt}}},
        {"both buttons",
         {{MouseStep::press, second, on, PointerEvent{PointerEvent::press, second, second, 10, 20}},
          {MouseStep::press, first, on, PointerEvent{PointerEvent::press, first, first | second, 10, 20}},
          {MouseStep::release, second, beside, PointerEvent{PointerEvent::release, second, first, 0, 20}},
          {MouseStep::release, first, on, PointerEvent{PointerEvent::release, first, 0, 10, 20}}}},
        {"a press reported twice",
         {{MouseStep::press, first, on, PointerEvent{PointerEvent::press, first, first, 10, 20}},
          {MouseStep::press, first, on, std::nullopt}}},
    };
    // Each case gets its own follower, because the held buttons are kept between calls and the
    // last case ends with one still down; the steps within a case depend on their order.
    for (const auto& c : cases) {
        host::PointerFollower follower;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const MouseStep& s = c.steps[i];
            const std::optional<PointerEvent> got = s.what == MouseStep::move    ? follower.moved(s.at)
                                                    : s.what == MouseStep::press ? follower.pressed(s.at, s.button)
                                                                                 : follower.released(s.at, s.button);
            EXPECT_EQ(got, s.expected) << c.what << ", step " << i;
        }
    }
}

}  // namespace
