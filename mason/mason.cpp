// mason's entry point: open the world, then one frame after another (a key
// and the pointer's events, the cells they changed drawn again, the colours
// cycled) until the editor is left.
#include "mason/mason.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "fief/palette.h"
#include "mason/folder_watch.h"
#include "mason/key_commands.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/new_world.h"
#include "mason/pointer_commands.h"
#include "mason/world_folder.h"

namespace mason {

namespace {

constexpr size_t textRoom = 256;  // the status texts' buffers, reserved once
constexpr char notOpened[] = "The world was not opened:";
constexpr char openedWith[] = "The world opened with these notes:";
constexpr char openElsewhere[] = "this world is open in another mason too";

void report(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::fprintf(stderr, "mason: %s\n", line.c_str());
}

void runFrame(platform::Machine& m, MasonState& s) {
    const platform::KeyString key = m.pollKey();
    if (!key.empty()) runKey(m, s, key);
    while (const std::optional<platform::PointerEvent> event = m.pollPointer()) runPointer(s, *event);
    redrawChanged(m, s);
    if (s.cycling) fief::cyclePalette(m, s.view);
}

}  // namespace

void runMason(platform::Machine& m) {
    const auto state = std::make_unique<MasonState>();
    MasonState& s = *state;
    for (platform::Text* t : {&s.message, &s.line, &s.barShown[0], &s.barShown[1]}) t->reserve(textRoom);
    NewWorld made = NewWorld::demo;
    if (!folderHoldsWorld()) {
        m.takeCloseRequests();
        m.takePointer();
        const std::optional<NewWorld> chosen = askNewWorld(m);
        if (!chosen) m.endProgram();  // left without making anything
        made = *chosen;
    }
    Opening opening = openWorld(s, made);
    m.setScreenMode(platform::graphicsMode);
    if (!opening.errors.empty()) {
        report(opening.errors);
        showList(m, s, notOpened, opening.errors);
        m.endProgramFailed();
    }
    if (!opening.note.empty()) std::fprintf(stderr, "mason: %s\n", opening.note.c_str());
    s.message.assign(opening.note);
    const platform::FolderLock lock(masonLockName);  // until the run ends, however it ends
    if (lock.sharedAtOpening()) {
        std::fprintf(stderr, "mason: %s; F2 asks before it overwrites a file saved there\n", openElsewhere);
        s.message.assign(openElsewhere);
    }
    if (!opening.findings.empty()) {
        report(opening.findings);
        showList(m, s, openedWith, opening.findings);
    }
    showMap(m, s);
    m.takeCloseRequests();  // unsaved changes are asked about, not dropped
    m.takePointer();
    m.takeClipboard();  // the script editor's copy and paste
    for (;;) {
        runFrame(m, s);
        if (s.leaving) break;
        m.noteUnsavedWork(!unchanged(s));
        m.paceFrame();
    }
    m.endProgram();
}

}  // namespace mason
