// The platform runs fief inside mason and says how it ended; the machine comes
// back with mason's picture and colours, so nothing of the editor is redrawn.
#include "mason/play_test.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "fief/fief.h"
#include "fief/frame_loop.h"
#include "fief/playfield.h"
#include "fief/source/world_binary.h"
#include "fief/world.h"
#include "mason/editing.h"
#include "mason/world_folder.h"
#include "platform/run_program.h"

namespace mason {

namespace {

namespace fs = std::filesystem;

constexpr char folderPattern[] = "mason-play-XXXXXX";
constexpr char playedTo[] = "play: ";
constexpr char notPlayed[] = "not played: ";  // the source the editor holds does not build, as F2 says
constexpr char normalEnd[] = "play: the game ended";
constexpr char stopEnd[] = "play: stopped by Escape";
constexpr char noFolder[] = "play: no temporary folder";
constexpr char folderIn[] = " in ";
constexpr char noFiles[] = "play: cannot write the temporary ";
constexpr char notOnActor[] = "play: the player cannot start on an actor";

// A folder of its own for the built world, in the scratch folder the host
// gives, removed with everything in it when the play-test is over, however
// it ends.
class PlayFolder {
public:
    explicit PlayFolder(const std::string& scratch) {
        if (scratch.empty()) return;
        std::string pattern = (fs::path(scratch) / folderPattern).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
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

// The five files written plainly: the folder is thrown away after the game,
// so none of the one writer's care for a user's files is needed (its syncing
// to the disk would cost more than fief's start-up). The file that failed, or
// empty.
std::string writeScratch(const std::string& folder, const fief_source::WorldFiles& files) {
    auto write = [&](const char* name, const fief_source::Bytes& bytes) {
        std::ofstream out(fs::path(folder) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out.flush());
    };
    for (int f = 0; f < 4; ++f)
        if (!write(fief_source::imageFileNames[f], files.images[f])) return fief_source::imageFileNames[f];
    if (!write(fief_source::scriptFileName, files.scripts)) return fief_source::scriptFileName;
    return {};
}

// fief's own run, with the player moved to (x, y) once the world is shown, as
// a portal would move it.
void playFrom(platform::Machine& m, int x, int y) {
    fief::FiefState s;
    fief::startFief(m, s);
    fief::swapActorCell(s, 0);
    fief::moveLifted(m, s, 0, x, y);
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

std::optional<platform::RunOutcome> playInScratch(platform::Machine& m, const fief_source::WorldModel& world,
                                                  const std::function<void(platform::Machine&)>& program,
                                                  std::string& why) {
    const std::string scratch = m.scratchFolder();
    const PlayFolder folder(scratch);
    if (folder.path().empty()) {
        why = noFolder + (scratch.empty() ? std::string() : folderIn + scratch);
        return std::nullopt;
    }
    if (const std::string failed = writeScratch(folder.path(), fief_source::encodeWorld(world)); !failed.empty()) {
        why = noFiles + failed;
        return std::nullopt;
    }
    return platform::runInside(m, program, fief::moduleName, folder.path());
}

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
    std::string why;
    const std::optional<platform::RunOutcome> outcome = playInScratch(
        m, edited.world,
        [x, y](platform::Machine& inner) {
            if (x == startX && y == startY) return fief::runFief(inner);
            playFrom(inner, x, y);
        },
        why);
    if (!outcome) {
        s.message.assign(why);
        return;
    }
    describe(s, *outcome);
}

}  // namespace mason
