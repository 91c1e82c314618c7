// Every mason screen's help, for the tests that hold all of them to a rule:
// the screens that show it on F1, and the questions, which name their keys
// on the screen itself.
#pragma once

#include <vector>

#include "mason/cell_form.h"
#include "mason/check_list.h"
#include "mason/item_list.h"
#include "mason/key_commands.h"
#include "mason/new_world.h"
#include "mason/paint/palette_editor.h"
#include "mason/paint/tile_painter.h"
#include "mason/screen_keys.h"
#include "mason/script/script_editor.h"

namespace mason_testing {

inline std::vector<mason::ScreenHelp> everyScreenHelp() {
    return {mason::mapHelp(),     mason::cellFormHelp(), mason::tilePickerHelp(), mason::painterHelp(),
            mason::paletteHelp(), mason::itemListHelp(), mason::findingsHelp(),   mason::scriptHelp()};
}

inline std::vector<mason::ScreenHelp> everyQuestionHelp() { return {mason::newWorldHelp(), mason::findPromptHelp()}; }

inline std::vector<mason::ScreenHelp> everyHelp() {
    std::vector<mason::ScreenHelp> all = everyScreenHelp();
    for (mason::ScreenHelp& q : everyQuestionHelp()) all.push_back(std::move(q));
    return all;
}

}  // namespace mason_testing
