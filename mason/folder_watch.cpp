// The source files' identities, by the platform's.
#include "mason/folder_watch.h"

namespace mason {

// Every source file name gets an entry; a file found in `written` is identified by those bytes,
// any other by its name alone.
FolderIdentities sourceIdentities(const fief_source::SourceFiles& written) {
    FolderIdentities ids;
    for (const char* name : fief_source::sourceFileNames) {
        const auto file = written.find(name);
        ids[name] = file == written.end() ? platform::identityOf(name) : platform::identityOf(name, file->second);
    }
    return ids;
}

std::vector<std::string> changedOnDisk(const FolderIdentities& known) {
    std::vector<std::string> changed;
    for (const char* name : fief_source::sourceFileNames) {
        const auto was = known.find(name);
        // A name without an entry in `known` is compared with a default FileIdentity, so an
        // incomplete map is no error here.
        if (!platform::unchangedSince(was == known.end() ? platform::FileIdentity{} : was->second, name))
            changed.push_back(name);
    }
    return changed;
}

}  // namespace mason
