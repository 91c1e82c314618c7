// The platform runs fief inside mason and says how it ended; the machine comes
// back with mason's picture and colours, so nothing of the editor is redrawn.
#include "mason/play_test.h"

#include <stdlib.h>

#include <filesystem>

#include "fief/fief.h"
#include "fief/frame_loop.h"
#include "fief/playfield.h"
#include "fief/source/world_dirs.h"
#include "fief/world.h"
#include "mason/editing.h"
#include "mason/world_folder.h"
#include "platform/run_program.h"

namespace mason {

namespace {

namespace fs = std::filesystem;

constexpr char folderPattern[] = "mason-play-XXXXXX";
constexpr char playedTo[] = "play: ";
constexpr char normalEnd[] = "play: the game ended";
constexpr char stopEnd[] = "play: stopped by Escape";
constexpr char noFolder[] = "play: no temporary folder: ";
constexpr char notOnActor[] = "play: the player cannot start on an actor";

// A folder of its own for the built world, removed with everything in it
// when the play-test is over, however it ends.
class PlayFolder {
public:
    PlayFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / folderPattern).string();
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PlayFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// fief's own run, with the player moved to (x, y) once the world is shown.
void playFrom(platform::Machine& m, int x, int y) {
    fief::FiefState s;
    fief::startFief(m, s);
    fief::swapActorCell(s, 0);
    fief::drawCell(m, s, s.actorX[0], s.actorY[0]);
    s.actorX[0] = int16_t(x);
    s.actorY[0] = int16_t(y);
    fief::swapActorCell(s, 0);
    fief::drawCell(m, s, x, y);
    for (;;) {
        fief::runFrame(m, s);
        if (s.exitRequested) break;
        m.paceFrame();
    }
    m.endProgram();
}

void describe(MasonState& s, const platform::RunOutcome& outcome) {
    switch (outcome.kind) {
        case platform::RunEnd::stop: s.message.assign(stopEnd); return;
        case platform::RunEnd::error:
            s.message.assign(playedTo).append(outcome.message);
            if (!outcome.detail.empty()) s.message.append(": ").append(outcome.detail);
            return;
        default: s.message.assign(normalEnd); return;
    }
}

}  // namespace

void playTest(platform::Machine& m, MasonState& s, bool atCursor) {
    const int x = atCursor ? s.cursorX : startX, y = atCursor ? s.cursorY : startY;
    if (cellAt(s, x, y)[0] == fief::actor && (x != startX || y != startY)) {
        s.message.assign(notOnActor);
        return;
    }
    const EditedSource edited = editedSource(s);
    if (!edited.refusal.empty()) {
        s.message.assign(playedTo).append(edited.refusal);
        return;
    }
    const PlayFolder folder;
    if (folder.path().empty()) {
        s.message.assign(noFolder).append(fs::temp_directory_path().string());
        return;
    }
    try {
        fief_source::writeWorldFiles(folder.path(), fief_source::encodeWorld(edited.world));
    } catch (const fief_source::FileError& e) {
        s.message.assign(playedTo).append(e.what());
        return;
    }
    const auto program = [x, y](platform::Machine& inner) {
        if (x == startX && y == startY) return fief::runFief(inner);
        playFrom(inner, x, y);
    };
    describe(s, platform::runInside(m, program, fief::moduleName, folder.path()));
}

}  // namespace mason
