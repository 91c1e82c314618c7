// Saves that meet a full file system or a folder without write permission:
// the run ends with the matching report, and each file of the save is
// replaced whole or not at all. The save is the editor's: PALETTE.NEW (text
// records), SPRITES.NEW (a memory image of 31 416 bytes), VEXLOG.NEW (text
// records), in that order, each closed before the next is opened.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/run_program.h"
#include "support/file_contents.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;
namespace msg = platform::msg;
using platform::Machine;

constexpr std::array<const char*, 3> saveOrder{"PALETTE.NEW", "SPRITES.NEW", "VEXLOG.NEW"};
constexpr size_t bankBytes = 31416;
constexpr uint16_t bankOffset = 54;
constexpr long page = 4096;  // the unit a tmpfs hands out
constexpr uid_t nobody = 65534;

// What the save writes: the tables of an editor that has edited something.
void saveEditorOrder(Machine& m) {
    m.openFile("PALETTE.NEW", 1, -1, 2);
    for (int16_t slot = 1; slot <= 44; ++slot) m.writeTextNumbers(1, std::vector<int16_t>{slot, 63, int16_t(slot % 7)});
    m.closeAll();
    static std::vector<uint8_t> bank(bankBytes);
    for (size_t i = 0; i < bank.size(); ++i) bank[i] = uint8_t(i * 7);
    m.setMemorySegment(0x1234, bank, bankOffset);
    m.saveMemoryImage("SPRITES.NEW", bankOffset, uint16_t(bankBytes));
    m.openFile("VEXLOG.NEW", 1, -1, 2);
    for (int frame = 0; frame < 204; ++frame) m.writeTextNumbers(1, std::vector<int16_t>{int16_t(frame % 2)});
    m.closeAll();
}

using testing_support::contentsOf;
using testing_support::namesIn;
using testing_support::writeFile;

// The three files as an earlier save left them: old, distinct, non-empty.
std::map<std::string, std::string> placeOldFiles(const fs::path& folder) {
    std::map<std::string, std::string> old;
    for (const char* name : saveOrder) {
        old[name] = std::string("old ") + name + " \x1a\r\n";
        writeFile(folder / name, old[name]);
    }
    return old;
}

// What each file holds after a save that succeeds.
std::map<std::string, std::string> savedFiles() {
    testing_support::ScratchDirectory scratch;
    testing_support::TestHost host;
    Machine m{host, "TEST    "};
    saveEditorOrder(m);
    std::map<std::string, std::string> saved;
    for (const char* name : saveOrder) saved[name] = contentsOf(name);
    return saved;
}

struct Report {
    platform::RunOutcome outcome;
    std::string stderrText;
};

// The save run as a program, with its report.
Report runSave() {
    testing_support::TestHost host;
    host.keys = {"k"};  // for the report's key wait
    Machine m{host, "LIMNER  "};
    testing::internal::CaptureStderr();
    const platform::RunOutcome outcome = platform::runProgram(m, saveEditorOrder);
    return {outcome, testing::internal::GetCapturedStderr()};
}

void expectReport(const Report& report, const std::string& message, const std::string& file) {
    EXPECT_EQ(report.outcome.message, message);
    EXPECT_EQ(report.outcome.status, 1);
    EXPECT_EQ(report.stderrText.find("\n" + message + " in module LIMNER   at address "), 0u) << report.stderrText;
    EXPECT_NE(report.stderrText.find("\n" + file + ": "), std::string::npos) << report.stderrText;
}

// Files before the one that failed hold the save's bytes; it and the ones
// after it hold their old bytes; nothing else is in the folder.
void expectReplacedWholeOrNotAtAll(const fs::path& folder, const std::string& failed,
                                   const std::map<std::string, std::string>& old,
                                   const std::set<std::string>& otherFiles = {}) {
    const std::map<std::string, std::string> saved = savedFiles();
    bool before = true;
    for (const char* name : saveOrder) {
        before = before && name != failed;
        const std::string expected = before ? saved.at(name) : old.at(name);
        EXPECT_TRUE(contentsOf(folder / name) == expected)
            << name << " should hold its " << (before ? "newly saved" : "old") << " bytes";
    }
    std::set<std::string> expectedNames(saveOrder.begin(), saveOrder.end());
    expectedNames.insert(otherFiles.begin(), otherFiles.end());
    EXPECT_EQ(namesIn(folder), expectedNames) << "a temporary or half-written file was left behind";
}

// --- a full file system

// Moves into a folder for the life of the object.
struct InFolder {
    fs::path previous = fs::current_path();
    explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }
};

// A small tmpfs of its own, unmounted when the object goes; only root can
// mount one.
struct SmallFileSystem {
    fs::path where;
    bool mounted = false;
    explicit SmallFileSystem(const fs::path& folder) : where(folder) {
        fs::create_directory(where);
        mounted = mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (mounted) umount2(where.c_str(), MNT_DETACH);
    }
    // Fills the file system, then gives back `pages` pages.
    void leaveFree(long pages) const {
        const fs::path filler = where / "filler";
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(page, 'x');
            while (out.write(block.data(), page) && out.flush()) {
            }
        }
        fs::resize_file(filler, fs::file_size(filler) / page * page - uintmax_t(pages * page));
        struct statvfs info;
        statvfs(where.c_str(), &info);
        ASSERT_EQ(long(info.f_bavail * info.f_frsize), pages * page) << "the filler did not leave what was asked";
    }
};

// A write failure injected below the machine: no file may grow past `bytes`
// (the system's answer is EFBIG, which the machine reports as "Disk full").
struct FileSizeLimit {
    rlimit saved{};
    bool set = false;
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit limit{bytes, saved.rlim_max};
        set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
    }
};

struct DiskFullCase {
    const char* failingFile;
    long freePages;        // on the small file system
    rlim_t fileSizeLimit;  // bytes, when none can be mounted
};

// The new palette takes one page and the bank eight, so 2 free pages let the
// palette through and stop the bank. (The frame modes, last, need one page,
// and the old files they replace give back at least that much.)
const DiskFullCase diskFullCases[] = {
    {"PALETTE.NEW", 0, 200},  // the palette's 387 bytes do not fit; the report's lines on standard error do
    {"SPRITES.NEW", 2, 1000},
};

TEST(SaveFaults, ASaveIntoAFullFileSystemReportsDiskFullAndLosesNoFile) {
    testing_support::ScratchDirectory scratch;
    const bool canMount = SmallFileSystem(scratch.path() / "probe").mounted;
    if (!canMount && !FileSizeLimit(RLIM_INFINITY).set) {
        GTEST_SKIP() << "neither a tmpfs can be mounted here (that needs root) nor a file size limit set";
    }
    for (const DiskFullCase& c : diskFullCases) {
        SCOPED_TRACE(std::string("the save fails at ") + c.failingFile +
                     (canMount ? " on a full tmpfs" : " by a file size limit"));
        const fs::path folder = scratch.path() / c.failingFile;
        std::optional<Report> report;
        std::map<std::string, std::string> old;
        if (canMount) {
            const SmallFileSystem disk(folder);
            old = placeOldFiles(folder);
            disk.leaveFree(c.freePages);
            const InFolder in(folder);
            report = runSave();
            expectReplacedWholeOrNotAtAll(folder, c.failingFile, old, {"filler"});
        } else {
            fs::create_directory(folder);
            old = placeOldFiles(folder);
            const InFolder in(folder);
            {
                const FileSizeLimit limit(c.fileSizeLimit);
                report = runSave();
            }
            expectReplacedWholeOrNotAtAll(folder, c.failingFile, old);
        }
        expectReport(*report, msg::diskFull, c.failingFile);
    }
}

// --- a folder without write permission

// Runs the save in a child process without the right to write into
// `folder`: as root, which may write anywhere, the child drops to the user
// nobody first. The reported message, or what kept the child from saving.
std::string saveInChildWithoutPrivileges(const fs::path& folder) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string said;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
            said = "cannot drop root's privileges";
        } else if (chdir(folder.c_str()) != 0) {
            said = "cannot enter the folder";
        } else {
            testing_support::TestHost host;
            host.keys = {"k"};
            Machine m{host, "LIMNER  "};
            said = "report: " + platform::runProgram(m, saveEditorOrder).message;
        }
        (void)!write(channel[1], said.data(), said.size());
        _exit(0);
    }
    close(channel[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

// A folder the saving user may not write: files the user may not write
// either stop the save at the first of them; files the user may write are
// written in place (the save ends normally, reaching the report's key wait
// only by running out of program: "report: " with no message).
TEST(SaveFaults, ASaveIntoAFolderWithoutWritePermissionWritesOnlyTheFilesTheUserMayWrite) {
    struct Case {
        const char* what;
        bool filesAreTheUsers;
    };
    for (const Case c : {Case{"files of another user", false}, Case{"files of the saving user", true}}) {
        SCOPED_TRACE(c.what);
        const bool asRoot = geteuid() == 0;            // then the child saves as nobody
        if (!asRoot && !c.filesAreTheUsers) continue;  // only root can give a file to another user
        testing_support::ScratchDirectory scratch;
        const fs::path folder = scratch.path() / "locked";
        fs::create_directory(folder);
        const std::map<std::string, std::string> old = placeOldFiles(folder);
        if (asRoot && c.filesAreTheUsers) {
            for (const char* name : saveOrder) ASSERT_EQ(chown((folder / name).c_str(), nobody, nobody), 0);
        }
        // The child must reach the folder as nobody, but not write into it.
        fs::permissions(scratch.path(), fs::perms(0755));
        fs::permissions(folder, fs::perms(0555));

        testing::internal::CaptureStderr();
        const std::string said = saveInChildWithoutPrivileges(folder);
        testing::internal::GetCapturedStderr();
        fs::permissions(folder, fs::perms(0755));  // so that the scratch directory can be removed

        if (said.rfind("report: ", 0) != 0) GTEST_SKIP() << "the save could not be run without privileges: " << said;
        if (c.filesAreTheUsers) {
            EXPECT_EQ(said, "report: ");
            const std::map<std::string, std::string> saved = savedFiles();
            for (const char* name : saveOrder) EXPECT_TRUE(contentsOf(folder / name) == saved.at(name)) << name;
            EXPECT_EQ(namesIn(folder), std::set<std::string>(saveOrder.begin(), saveOrder.end()));
        } else {
            EXPECT_EQ(said, std::string("report: ") + msg::permissionDenied);
            expectReplacedWholeOrNotAtAll(folder, saveOrder[0], old);
        }
    }
}

// A file the saving user may not write is not replaced, even in a folder
// where that user may make and rename files: the save stops at it.
TEST(SaveFaults, AFileTheUserMayNotWriteIsKeptInAFolderOpenToAll) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give the folder a file that another user may not write";
    testing_support::ScratchDirectory scratch;
    const fs::path folder = scratch.path() / "shared";
    fs::create_directory(folder);
    const std::map<std::string, std::string> old = placeOldFiles(folder);
    fs::permissions(scratch.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0777));
    // The palette and the modes are nobody's own; the bank stays root's, readable by all.
    for (const char* name : {"PALETTE.NEW", "VEXLOG.NEW"}) ASSERT_EQ(chown((folder / name).c_str(), nobody, nobody), 0);
    fs::permissions(folder / "SPRITES.NEW", fs::perms(0644));

    testing::internal::CaptureStderr();
    const std::string said = saveInChildWithoutPrivileges(folder);
    testing::internal::GetCapturedStderr();

    if (said.rfind("report: ", 0) != 0) GTEST_SKIP() << "the save could not be run without privileges: " << said;
    EXPECT_EQ(said, std::string("report: ") + msg::permissionDenied);
    expectReplacedWholeOrNotAtAll(folder, "SPRITES.NEW", old);
    struct stat info;
    ASSERT_EQ(stat((folder / "SPRITES.NEW").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u) << "the bank was replaced by a file of the saving user";
}

}  // namespace
