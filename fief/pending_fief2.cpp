// Empty turns and screens until the script machine and the modal screens are merged in.
#include "fief/dialogue_box.h"
#include "fief/game_over.h"
#include "fief/pause_screen.h"
#include "fief/script_machine.h"

namespace fief {

void runActors(platform::Machine&, FiefState&) {}
void findLabel(FiefState&, int) {}
void runDialogueBox(platform::Machine&, FiefState&, int) {}
void runPauseScreen(platform::Machine&, FiefState&) {}
void runGameOver(platform::Machine& m, FiefState&) { m.endProgram(); }

}  // namespace fief
