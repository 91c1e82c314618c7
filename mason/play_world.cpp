// The platform runs fief inside mason and says how it ended; the machine comes
// back with mason's picture and colours, so nothing of the editor is redrawn.
#include "mason/play_world.h"

#include <memory>
#include <optional>

#include "fief/pause_screen.h"
#include "fief/source/play_folder.h"
#include "fief/source/world_binary.h"
#include "mason/editing.h"
#include "mason/world_folder.h"
#include "platform/run_program.h"

namespace mason {

namespace {

constexpr char playedTo[] = "play: ";
constexpr char notPlayed[] = "not played: ";  // the source the editor holds does not build, as F2 says
constexpr char exitEnd[] = "play: out by the exit";
constexpr char quitEnd[] = "play: quit by Q";
constexpr char gameOverEnd[] = "play: game over";
constexpr char stopEnd[] = "play: stopped by Escape";
constexpr char notOnActor[] = "play: the player cannot start on an actor";

void describe(MasonState& s, const platform::RunOutcome& outcome, const fief::FiefState& played) {
    switch (outcome.kind) {
        case platform::RunEnd::stop: s.message.assign(stopEnd); return;
        case platform::RunEnd::error:
            s.message.assign(playedTo).append(outcome.message);
            if (!outcome.detail.empty()) s.message.append(": ").append(outcome.detail);
            return;
        default:
            s.message.assign(played.exitRequested ? exitEnd : fief::quitFromPause(played) ? quitEnd : gameOverEnd);
            return;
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
        s.message.assign(notPlayed).append(edited.refusal);
        return;
    }
    // fief loads any world the build makes, errors or not: what check finds
    // is where the game would end with an error report, which the play shows.
    // A script text that does not assemble builds nothing to play.
    s.checkErrors = checkErrorsOf(edited);
    if (!edited.scriptFaults.empty()) {
        const fief_source::Finding& first = edited.scriptFaults.front();
        s.message.assign(notPlayed).append(first.place).append(": ").append(first.message);
        return;
    }
    const fief_source::PlayFolder folder(m, fief_source::encodeWorld(edited.world));
    if (folder.path().empty()) {
        s.message.assign(playedTo).append(folder.why());
        return;
    }
    const std::optional<fief::SetDown> at =
        x == startX && y == startY ? std::nullopt : std::optional(fief::SetDown{x, y});
    const auto played = std::make_unique<fief::FiefState>();  // how the play ended
    describe(s, fief_source::playInside(m, *played, folder.path(), at), *played);
}

}  // namespace mason
