// The world's folder (the current directory): preparing it, opening its
// source, building the five world files from the editor's state, and saving.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fief/source/world_binary.h"
#include "mason/mason_state.h"
#include "mason/new_world.h"

namespace mason {

struct Opening {
    // "FILE:LINE: what": a file that cannot be read, or a line the editor
    // cannot hold (a map line it cannot read); the world is not opened
    std::vector<std::string> errors;
    // check's errors and warnings: shown once, then the world opens anyway, so
    // that its author can mend what the check finds
    std::vector<std::string> findings;
    std::string note;  // what was made in the folder first, or empty
};

// Whether the folder holds a source file or the five world files; one that
// does not is asked which new world it gets.
bool folderHoldsWorld();

// What the status bar and standard error say of a new world made so.
std::string_view newWorldNote(NewWorld made);

// Writes the new world `made` into the folder, which holds none; empty when
// written, else why not.
std::string makeNewWorld(NewWorld made);

// A folder without source gets one (a dump of the five world files it holds,
// else the new world `made`), then its source is read and checked; when it
// reads, the world is in s, s.checkErrors counts check's errors and the
// screen's tables are set up. A scripts.txt that does not assemble still
// opens: its faults are among the findings, the text is kept as it is for
// the script editor, and the world's scripts hold the lines that assemble.
Opening openWorld(MasonState& s, NewWorld made = NewWorld::demo);

// The source as the editor holds it: the files as opened, map.txt changed
// only where the map was edited, and the world they build; `refusal` says why
// when the map cannot be written so (the legend is full, raw.txt fixes an
// edited cell), and the rest is then not to be used. A scripts.txt that does
// not assemble is no refusal (the text is the author's to mend): its faults
// are in `scriptFaults`, the world's scripts hold the lines that assemble,
// and such a world is saved as source only and not played.
struct EditedSource {
    fief_source::SourceFiles files;
    fief_source::WorldModel world;
    std::string refusal;
    std::vector<fief_source::Finding> scriptFaults;
};
EditedSource editedSource(const MasonState& s);

// What check finds in a source, as fief-world check lists it (the faults of
// its files among them), the errors first: those keep the world files from
// being written.
std::vector<fief_source::Finding> findingsOf(const fief_source::SourceFiles& files);

// check's errors in the world the source builds to.
int checkErrorsOf(const EditedSource& edited);

// The source is the author's work: it is saved whatever check says. The five
// world files are written with it only when check finds no error, so that
// fief never gets a world that ends in an error report; files built by an
// earlier save are then left as they were (older than the source). The
// files of one save are written together: all of them or none.
// A source file changed on disk since this mason last read or wrote it
// (another mason saved, or another editor) is not overwritten unless
// `overwrite`: nothing is saved, and `changedOnDisk` names the files.
struct Saving {
    bool sourceSaved = false;
    std::string message;  // for the status bar: what was saved, or why nothing was
    std::vector<std::string> changedOnDisk;
};
Saving saveWorld(MasonState& s, bool overwrite = false);

// The world read again from the folder, the edits since the last save
// dropped (undo starts afresh); the message says what came of it. A source
// that no longer reads leaves the editor as it was.
std::string reloadWorld(MasonState& s);

// "2 errors, L lists them": the end of a message about check's errors.
std::string errorsListed(int errors);

// Whether the map is as last opened or saved.
bool unchanged(const MasonState& s);

// scripts.txt into the text the script editor edits, at its first use; false
// (and why in the message) when it is longer than the text holds.
bool openScriptText(MasonState& s);

// Whether scripts.txt as edited differs from the source as last opened or saved.
bool scriptsEdited(const MasonState& s);

// scripts.txt as edited, once opened in the editor; the source's own otherwise.
std::string_view scriptsText(const MasonState& s);

}  // namespace mason
