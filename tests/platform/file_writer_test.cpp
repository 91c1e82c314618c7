// The one file writer: a save keeps what the user sees of the file (links,
// owner, group, permission bits), leaves every file whole (old or new) when
// it is killed, cleans up after a killed save, and lets two saves into one
// folder both go on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_writer.h"
#include "support/file_contents.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
// Serves below as user id and as group id; chown takes plain numbers, so no such account has to
// exist. It has to differ from 0, the id the ownership test runs under.
constexpr uid_t nobody = 65534;

// The text goes over byte by byte with no newline added, and a WriteError passes through to the
// caller.
void save(const std::string& path, const std::string& text) {
    platform::writeWholeFile(path, Bytes(text.begin(), text.end()));
}

using testing_support::contentsOf;
using testing_support::namesIn;
using testing_support::writeFile;

// lstat describes a link itself and not its target. A function that returns a value cannot use
// ASSERT, so a failed call is reported and the zeroed struct is returned.
struct stat statOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(lstat(file.c_str(), &info), 0) << file;
    return info;
}

// The second text is shorter than the first and the third is empty, so an old tail left behind
// would show in the comparison.
TEST(FileWriter, ANewFileIsMadeAndAnOldOneReplacedWhole) {
    testing_support::ScratchDirectory scratch;
    save("A.NEW", "first, and longer");
    EXPECT_EQ(contentsOf("A.NEW"), "first, and longer");
    save("A.NEW", "second");
    EXPECT_EQ(contentsOf("A.NEW"), "second");
    save("A.NEW", "");
    EXPECT_EQ(contentsOf("A.NEW"), "");
    // No temporary file or journal may be left beside the saved file once a save has returned.
    EXPECT_EQ(namesIn("."), std::set<std::string>{"A.NEW"});
}

TEST(FileWriter, ALinkIsFollowedAndStaysALink) {
    testing_support::ScratchDirectory scratch;
    fs::create_directory("shared");
    writeFile("shared/SPRITES.NEW", "old");
    fs::create_symlink("shared/SPRITES.NEW", "SPRITES.NEW");
    fs::create_symlink("SPRITES.NEW", "ALIAS.NEW");  // a link to a link
    // The folder exists but the file does not: a save through this link has to make the target,
    // not put a plain file in the link's place.
    fs::create_symlink("shared/MISSING.NEW", "DANGLING.NEW");

    // The path runs ALIAS.NEW to SPRITES.NEW to shared/SPRITES.NEW. A rename onto either link
    // would turn it into a plain file and leave the shared one old.
    save("ALIAS.NEW", "new");
    EXPECT_TRUE(fs::is_symlink("SPRITES.NEW"));
    EXPECT_TRUE(fs::is_symlink("ALIAS.NEW"));
    EXPECT_EQ(contentsOf("shared/SPRITES.NEW"), "new");
    save("DANGLING.NEW", "made");
    EXPECT_TRUE(fs::is_symlink("DANGLING.NEW"));
    EXPECT_EQ(contentsOf("shared/MISSING.NEW"), "made");
    EXPECT_EQ(namesIn("shared"), (std::set<std::string>{"SPRITES.NEW", "MISSING.NEW"}));
}

// A rename would give one name a new inode and leave BACKUP.NEW on the old contents. The unchanged
// inode and the link count of 2 show that the bytes were written into the file both names share.
TEST(FileWriter, AHardLinkedFileIsWrittenInPlaceUnderEveryName) {
    testing_support::ScratchDirectory scratch;
    // Longer than the new text, so a write in place that forgot to cut the file to its new length
    // would fail the comparison.
    writeFile("SPRITES.NEW", "old contents, longer than the new");
    fs::create_hard_link("SPRITES.NEW", "BACKUP.NEW");
    const ino_t inode = statOf("SPRITES.NEW").st_ino;
    save("SPRITES.NEW", "new");
    EXPECT_EQ(contentsOf("BACKUP.NEW"), "new");
    EXPECT_EQ(contentsOf("SPRITES.NEW"), "new");
    EXPECT_EQ(statOf("SPRITES.NEW").st_ino, inode);
    EXPECT_EQ(statOf("SPRITES.NEW").st_nlink, 2u);
}

TEST(FileWriter, PermissionBitsAreKept) {
    testing_support::ScratchDirectory scratch;
    for (const mode_t mode : {0600, 0640, 0755, 0604}) {
        SCOPED_TRACE(mode);
        writeFile("F.NEW", "old");
        // Set outright in each round, since the file is still there from the round before and the
        // umask would affect a newly made one.
        ASSERT_EQ(chmod("F.NEW", mode), 0);
        save("F.NEW", "new");
        // The mask drops the file type from st_mode: a regular file's 0100640 becomes 0640.
        EXPECT_EQ(statOf("F.NEW").st_mode & 07777, mode);
        EXPECT_EQ(contentsOf("F.NEW"), "new");
    }
}

TEST(FileWriter, AnotherUsersFileKeepsItsOwnerAndAFileItsGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    testing_support::ScratchDirectory scratch;
    writeFile("THEIRS.NEW", "old");
    // From here the file belongs to someone other than the saver. The unchanged inode checked
    // below means it is rewritten in place, which keeps the owner without a chown.
    ASSERT_EQ(chown("THEIRS.NEW", nobody, nobody), 0);
    const ino_t inode = statOf("THEIRS.NEW").st_ino;
    save("THEIRS.NEW", "new");
    EXPECT_EQ(contentsOf("THEIRS.NEW"), "new");
    EXPECT_EQ(statOf("THEIRS.NEW").st_uid, nobody) << "the file became the saver's";
    EXPECT_EQ(statOf("THEIRS.NEW").st_ino, inode);

    writeFile("GROUP.NEW", "old");
    // Here the saver owns the file and just the group differs. The inode is not checked, so the
    // writer may replace the file as long as the new one carries the group.
    ASSERT_EQ(chown("GROUP.NEW", 0, nobody), 0);
    save("GROUP.NEW", "new");
    EXPECT_EQ(statOf("GROUP.NEW").st_gid, nobody) << "the file lost its group";
    EXPECT_EQ(contentsOf("GROUP.NEW"), "new");
}

// Refusals say which file failed and leave it as it was.
TEST(FileWriter, RefusalsNameTheFileThatFailed) {
    testing_support::ScratchDirectory scratch;
    writeFile("READONLY.NEW", "old");
    // Root may open a 0444 file for writing, so when the test runs as root the refusal has to come
    // from a look at the permission bits.
    chmod("READONLY.NEW", 0444);
    fs::create_directory("FOLDER.NEW");
    // The link's target lies in a folder that does not exist, so following the link succeeds but
    // making the file cannot.
    fs::create_symlink("gone/SPRITES.NEW", "LINK.NEW");
    struct Case {
        const char* name;
        // The path expected in the error. It differs from `name` for the link alone, where the
        // resolved target is reported and not the link.
        const char* failing;
        int error;
    };
    // A file without write permission is reported as EROFS, not EACCES; callers that look at the
    // error number meet that value. The last two cases both lack the folder, one behind a link and
    // one in the path itself.
    for (const Case& c : {Case{"READONLY.NEW", "READONLY.NEW", EROFS}, Case{"FOLDER.NEW", "FOLDER.NEW", EISDIR},
                          Case{"LINK.NEW", "gone/SPRITES.NEW", ENOENT}, Case{"none/A.NEW", "none/A.NEW", ENOENT}}) {
        SCOPED_TRACE(c.name);
        try {
            save(c.name, "new");
            ADD_FAILURE() << "the save was not refused";
        } catch (const platform::WriteError& error) {
            EXPECT_EQ(error.file, c.failing);
            EXPECT_EQ(error.error, c.error);
            // rfind with start 0 can match nowhere but at the beginning, so this tests that the
            // message starts with the file's name and a colon.
            EXPECT_EQ(std::string(error.what()).rfind(std::string(c.failing) + ": ", 0), 0u) << error.what();
        }
        // The check made ahead of a save has to refuse the same paths as the save itself, or a
        // caller would learn of the failure too late.
        EXPECT_THROW(platform::checkWritable(c.name), platform::WriteError);
    }
    EXPECT_EQ(contentsOf("READONLY.NEW"), "old");
    // The refused saves left no temporary files, and the missing folders `gone` and `none` were
    // not made.
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"READONLY.NEW", "FOLDER.NEW", "LINK.NEW"}));
}

// No file may grow past `bytes` while the object lives.
struct FileSizeLimit {
    // The limits as they were before, put back by the destructor.
    rlimit saved{};
    explicit FileSizeLimit(rlim_t bytes) {
        // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with EFBIG, which the writer can turn into an exception.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        // Lowers the soft limit and keeps the hard one: a process without privilege could not
        // raise a lowered hard limit again.
        const rlimit limit{bytes, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit covers the whole process, the test's own files included, so keep such an object in
    // a narrow scope. The signal goes back to its default action, not to a handler set earlier.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
    }
};

// The second name forces the write in place, where there is no separate new file to throw away:
// 1000 bytes against a limit of 100 have to be refused before the old three are touched.
TEST(FileWriter, AWriteInPlaceThatCannotFitChangesNothing) {
    testing_support::ScratchDirectory scratch;
    writeFile("SPRITES.NEW", "old");
    fs::create_hard_link("SPRITES.NEW", "BACKUP.NEW");
    {
        const FileSizeLimit limit(100);
        EXPECT_THROW(save("SPRITES.NEW", std::string(1000, 'x')), platform::WriteError);
    }
    EXPECT_EQ(contentsOf("BACKUP.NEW"), "old");
}

// On a full disk the room for the new contents is reserved before the
// first byte is written: the old file stays whole under every name.
TEST(FileWriter, AWriteInPlaceOnAFullDiskChangesNothing) {
    testing_support::ScratchDirectory scratch;
    fs::create_directory("disk");
    // The file system is small enough to fill at once, and it keeps the full disk away from the
    // real one. Without the right to mount, the test is skipped, not failed.
    if (mount("tmpfs", "disk", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (that needs root)";
    // Declared after the scratch directory and so destroyed before it, on early returns too: the
    // mount is gone by the time the folder around it is cleaned up. MNT_DETACH works even while
    // something in it is still open.
    struct Unmount {
        ~Unmount() { umount2("disk", MNT_DETACH); }
    } unmount;
    const std::string old(1000, 'o');
    writeFile("disk/SPRITES.NEW", old);
    fs::create_hard_link("disk/SPRITES.NEW", "disk/BACKUP.NEW");
    {
        std::ofstream filler("disk/filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Writes blocks until one fails. The flush matters: without it the stream's buffer could
        // take a block that the disk has no room for, and the failure would come late.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    try {
        // The old 1000 bytes take up far less room than 40000, so rewriting the file over its own
        // space cannot be enough.
        save("disk/SPRITES.NEW", std::string(40000, 'n'));
        ADD_FAILURE() << "the save did not meet the full disk";
    } catch (const platform::WriteError& error) {
        EXPECT_EQ(error.error, ENOSPC);
    }
    // Compared inside EXPECT_TRUE so that a failure does not print the long contents.
    EXPECT_TRUE(contentsOf("disk/SPRITES.NEW") == old) << "the file was partly rewritten";
    EXPECT_TRUE(contentsOf("disk/BACKUP.NEW") == old);
}

// A world's files are saved together: a failure at the last file, whether
// refused before writing or met while writing, leaves every file as it was.
TEST(FileWriter, FilesSavedTogetherAreAllNewOrAllOld) {
    // The first two files could be saved without trouble in both rounds; just the last one fails,
    // when the others may already have been prepared.
    testing_support::ScratchDirectory scratch;
    const std::string small = "new", large(1000, 'x');
    for (const bool refusedBeforeWriting : {true, false}) {
        SCOPED_TRACE(refusedBeforeWriting ? "the last file is a folder" : "the last file does not fit");
        for (const char* name : {"WORLD.PAL", "WORLD.TIL"}) writeFile(name, "old");
        // The first round leaves a folder under this name, and the second needs a plain file
        // there.
        fs::remove_all("WORLD.000");
        if (refusedBeforeWriting)
            fs::create_directory("WORLD.000");
        else
            writeFile("WORLD.000", "old");
        // With the folder the contents are small, so the size limit plays no part and the folder
        // alone is the cause of the refusal.
        const std::string& last = refusedBeforeWriting ? small : large;
        const platform::FileContents files[] = {
            {"WORLD.PAL", {reinterpret_cast<const uint8_t*>(small.data()), small.size()}},
            {"WORLD.TIL", {reinterpret_cast<const uint8_t*>(small.data()), small.size()}},
            {"WORLD.000", {reinterpret_cast<const uint8_t*>(last.data()), last.size()}},
        };
        {
            // The 3 bytes of `small` fit under 100, the 1000 of `large` do not.
            const FileSizeLimit limit(100);
            EXPECT_THROW(platform::writeWholeFiles(files), platform::WriteError);
        }
        EXPECT_EQ(contentsOf("WORLD.PAL"), "old");
        EXPECT_EQ(contentsOf("WORLD.TIL"), "old");
        // Besides the old contents, the folder has to be free of temporaries and of the journal
        // after both kinds of failure.
        EXPECT_EQ(namesIn("."), (std::set<std::string>{"WORLD.PAL", "WORLD.TIL", "WORLD.000"}));
    }
}

// --- temporary files and the save journal

constexpr char leftover[] = ".SPRITES.NEW.save-0123abcd";

// A journal as a save cut short leaves it: `entries` are "R temporary target"
// (renamed) or "P temporary target" (written in place).
void writeJournal(const std::string& name, const std::vector<std::string>& entries, bool committed) {
    // The first line marks the file as a journal. Names are written with their length ahead: "R
    // .map.txt.save-00000001 map.txt" becomes "R 22 .map.txt.save-00000001 7 map.txt".
    std::string text = "fief save journal\n";
    for (const std::string& entry : entries) {
        // Splits at white space, so the names passed in `entries` must not contain any.
        std::istringstream words(entry);
        std::string kind, temporary, target;
        words >> kind >> temporary >> target;
        text += kind + " " + std::to_string(temporary.size()) + " " + temporary + " " + std::to_string(target.size()) +
                " " + target + "\n";
    }
    // The closing line is the whole difference between a save to be finished and one to be undone.
    writeFile(name, committed ? text + "commit\n" : text);
}

// What the next save into the folder does with what a cut-short save left:
// a committed journal's renames are finished (a temporary already gone was
// renamed before the cut), an uncommitted one's temporaries removed, and
// nothing that no journal names is touched.
TEST(FileWriter, TheNextSaveFinishesOrUndoesASaveCutShort) {
    struct Case {
        const char* what;
        bool committed;
        std::string mapAfter, worldAfter;
    };
    for (const Case& c :
         {Case{"committed", true, "new map", "new world"}, Case{"not committed", false, "old map", "old world"}}) {
        SCOPED_TRACE(c.what);
        testing_support::ScratchDirectory scratch;
        writeFile("map.txt", "old map");
        writeFile("WORLD.000", "old world");
        writeFile("hard", "old hard");
        // The second name shows how the P entry is carried out: a rename onto `hard` would leave
        // hard.link with the old contents.
        fs::create_hard_link("hard", "hard.link");
        writeFile(".map.txt.save-00000001", "new map");
        writeFile(".WORLD.000.save-00000002", "new world");
        writeFile(".hard.save-00000003", "new hard");
        // WORLD.PAL's temporary is deliberately not made, as if its rename had come before the
        // cut. Recovery has to pass over the missing file and go on to the entry after it.
        writeJournal(".save-0000000a.journal",
                     {"R .map.txt.save-00000001 map.txt", "R .WORLD.000.save-00000002 WORLD.000",
                      "R .WORLD.PAL.save-00000004 WORLD.PAL", "P .hard.save-00000003 hard"},
                     c.committed);
        // Ours only by the name: no journal names them.
        writeFile(leftover, "half a bank");
        writeFile(".notes.txt.save-12345678", "the user's own");
        // Named like a journal but without the journal's first line, so its name alone must not
        // get it read or removed.
        writeFile(".save-0000000b.journal", "the user's own too");
        // Saves a file that the journal does not mention: recovery belongs to the folder, not to
        // the file being saved.
        save("OTHER.NEW", "x");
        EXPECT_EQ(contentsOf("map.txt"), c.mapAfter);
        EXPECT_EQ(contentsOf("WORLD.000"), c.worldAfter);
        EXPECT_EQ(contentsOf("hard.link"), c.committed ? "new hard" : "old hard") << "written in place";
        // In both cases the journal and the temporaries it names are gone. WORLD.PAL is absent
        // because this test never made it.
        EXPECT_EQ(namesIn("."),
                  (std::set<std::string>{"map.txt", "WORLD.000", "hard", "hard.link", "OTHER.NEW", leftover,
                                         ".notes.txt.save-12345678", ".save-0000000b.journal"}));
        EXPECT_EQ(contentsOf(leftover), "half a bank");
    }
}

TEST(FileWriter, ASaveStillGoingOnIsLeftAlone) {
    testing_support::ScratchDirectory scratch;
    writeFile(leftover, "being written");
    writeJournal(".save-0000000a.journal", {std::string("R ") + leftover + " SPRITES.NEW"}, false);
    // flock belongs to the open file, not to the process, so a lock held here also stops the
    // writer when it opens the journal anew in this same process.
    const int fd = open(".save-0000000a.journal", O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);  // as its writer holds it
    save("OTHER.NEW", "new");
    // Neither way into recovery, a save or the direct call, may touch the locked journal or the
    // temporary it names.
    platform::finishInterruptedSaves(".");
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"OTHER.NEW", leftover, ".save-0000000a.journal"}));
    // Closing the descriptor drops the lock, as the death of a writer would. The journal now
    // counts as cut short, and being uncommitted it is undone.
    close(fd);
    platform::finishInterruptedSaves(".");
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"OTHER.NEW"}));
}

TEST(FileWriter, FoldersAndLinksWithTemporaryNamesBlockNoSave) {
    testing_support::ScratchDirectory scratch;
    fs::create_directory(".SPRITES.NEW.tmp");
    fs::create_directory(leftover);
    writeFile("elsewhere", "kept");
    // A link under a temporary's name must not be written through, or the new contents would land
    // in `elsewhere`.
    fs::create_symlink("elsewhere", ".SPRITES.NEW.save-fedcba98");
    for (int i = 0; i < 3; ++i) save("SPRITES.NEW", "save " + std::to_string(i));
    EXPECT_EQ(contentsOf("SPRITES.NEW"), "save 2");
    EXPECT_EQ(contentsOf("elsewhere"), "kept");
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"SPRITES.NEW", ".SPRITES.NEW.tmp", leftover, "elsewhere",
                                                   ".SPRITES.NEW.save-fedcba98"}));
}

// --- saves killed, and saves side by side

// Two versions of each file, of several sizes, each telling itself apart.
std::vector<std::string> versionsOf(int file) {
    // The shift multiplies by 16 for each file: 1000, 16000 and 256000 bytes.
    const size_t size = size_t(1000) << (4 * file);  // 1 kB, 16 kB, 256 kB
    // File 1 has 16000 times 'b' or 16007 times 'B'. Letter and length both differ, so a mixture,
    // a cut-off file or an old tail equals neither version.
    return {std::string(size, char('a' + file)), std::string(size + 7, char('A' + file))};
}
// The position in this array is the file number that versionsOf and generation take.
const char* const killedFiles[] = {"PALETTE.NEW", "SPRITES.NEW", "VEXLOG.NEW"};

// Each file is saved by a call of its own, so after a kill the three may hold different versions;
// just the wholeness of each is tested.
TEST(FileWriter, ASaveKilledAtAnyMomentLeavesEachFileWholeOldOrNew) {
    testing_support::ScratchDirectory scratch;
    for (int f = 0; f < 3; ++f) writeFile(killedFiles[f], versionsOf(f)[0]);
    // A fixed seed repeats the delays, but where a kill meets the save still depends on the
    // scheduler.
    std::mt19937 random(20261225);
    int killedMidway = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop by itself, so it cannot run on into the parent's
            // checks. It starts at 1 because version 0 is on disk in the first round, and the
            // first save should change something.
            for (int n = 1;; ++n)
                for (int f = 0; f < 3; ++f) {
                    const std::string bytes = versionsOf(f)[n % 2];
                    platform::writeWholeFile(killedFiles[f], Bytes(bytes.begin(), bytes.end()));
                }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        // Waits until the child is really gone: before that it could still hold its locks, and it
        // would stay behind as a zombie.
        waitpid(child, nullptr, 0);
        for (int f = 0; f < 3; ++f) {
            const std::string now = contentsOf(killedFiles[f]);
            const auto versions = versionsOf(f);
            EXPECT_TRUE(now == versions[0] || now == versions[1])
                << killedFiles[f] << " holds " << now.size() << " bytes after the kill in round " << round;
        }
        // Counted before the next save cleans up; more than the three names means that a temporary
        // or a journal was left.
        killedMidway += namesIn(".").size() > 3;
        // The next save cleans up after the killed one.
        save("OTHER.NEW", "x");
        // Removed so that the folder has to hold exactly the three files again.
        fs::remove("OTHER.NEW");
        EXPECT_EQ(namesIn("."), (std::set<std::string>(std::begin(killedFiles), std::end(killedFiles))));
    }
    // Not an assertion on timing: a note of how many kills met a save half done.
    std::cout << killedMidway << " of 40 kills left a temporary file behind\n";
}

// Generation `n` of killed file `f`: its number, then bytes of a size that
// differs from file to file.
std::string generation(int f, int n) { return std::to_string(n) + "\n" + versionsOf(f)[n % 2]; }

// A world's files saved together, killed at random moments: once the folder
// is opened again (which finishes or undoes a save cut short), every file
// belongs to one generation, whether the kill left a journal or not.
TEST(FileWriter, ASaveOfSeveralFilesKilledAtAnyMomentReadsBackAsOneGeneration) {
    testing_support::ScratchDirectory scratch;
    fs::create_directory("w");
    for (int f = 0; f < 3; ++f) writeFile("w/" + std::string(killedFiles[f]), generation(f, 0));
    std::mt19937 random(20270103);
    int withJournal = 0, withoutJournal = 0, generationsSeen = 0;
    constexpr int kills = 300;
    for (int round = 0; round < kills; ++round) {
        // The child goes on from the generation now on disk, so numbers grow across the rounds and
        // do not start over.
        int first = 0;
        std::istringstream(contentsOf("w/PALETTE.NEW")) >> first;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = first + 1;; ++n) {
                // The entries in `files` point into these strings, so they have to live until
                // writeWholeFiles returns.
                std::string bytes[3];
                std::vector<platform::FileContents> files;
                for (int f = 0; f < 3; ++f) {
                    bytes[f] = generation(f, n);
                    files.push_back({"w/" + std::string(killedFiles[f]),
                                     {reinterpret_cast<const uint8_t*>(bytes[f].data()), bytes[f].size()}});
                }
                platform::writeWholeFiles(files);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        bool journalLeft = false;
        // Has to be looked at before recovery, which removes the journal.
        for (const std::string& name : namesIn("w")) journalLeft |= name.ends_with(".journal");
        ++(journalLeft ? withJournal : withoutJournal);
        // Until this call the files may belong to different generations; it stands for opening the
        // folder again.
        platform::finishInterruptedSaves("w");
        // Whichever generation the palette holds is taken as the right one, since a kill may fall
        // before or after the commit. The other two files then have to match it.
        int n = 0;
        std::istringstream(contentsOf("w/PALETTE.NEW")) >> n;
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(contentsOf("w/" + std::string(killedFiles[f])) == generation(f, n), true)
                << killedFiles[f] << " is not of generation " << n << " after the kill in round " << round;
        EXPECT_EQ(namesIn("w"), (std::set<std::string>(std::begin(killedFiles), std::end(killedFiles))))
            << "round " << round;
        // Generations count up from 0 across the rounds, so the last one read is also the number
        // of saves that took effect.
        generationsSeen = n;
    }
    // Not an assertion on timing: a note of where the kills met the saves.
    std::cout << withJournal << " of " << kills << " kills left a journal behind, " << withoutJournal << " none; "
              << generationsSeen << " generations saved\n";
}

// Both children save under the same name without any agreement between them. Neither may fail
// because of the other, and what is left must be whole banks.
TEST(FileWriter, TwoProgramsSavingIntoOneFolderBothGoOn) {
    testing_support::ScratchDirectory scratch;
    constexpr int saves = 300;
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing_support::TestHost host;
            platform::Machine m{host, "LIMNER  "};
            // One program's bank is all 0 and the other's all 1, so any byte tells whose it is.
            std::vector<uint8_t> bank(31416, uint8_t(program));
            m.setMemorySegment(0x1C48, bank, 54);
            for (int n = 0; n < saves; ++n) {
                try {
                    m.saveMemoryImage("SPRITES.NEW", 54, uint16_t(bank.size()));
                } catch (const platform::MachineError& error) {
                    std::cerr << "save " << n << ": " << error.message << ": " << error.detail << "\n";
                    // _exit ends the child here, without returning into the test runner or running
                    // the exit handlers it inherited. Status 1 tells the parent that a save
                    // failed.
                    _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal has no exit status, hence the test of WIFEXITED first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program's save failed";
    }
    const std::string bank = contentsOf("SPRITES.NEW");
    // Seven bytes stand ahead of the 31416 of the bank, 31423 in all; the search below starts
    // behind them.
    ASSERT_EQ(bank.size(), 7u + 31416u);
    // The last byte says whose bank it is; finding no other value from position 7 on means that
    // the whole bank came from one program.
    EXPECT_EQ(bank.find_first_not_of(bank.back(), 7), std::string::npos) << "the bank mixes both programs' saves";
    // Each program kept the other's last save beside its own, in one file.
    for (const std::string& name : namesIn(".")) {
        if (name == "SPRITES.NEW") continue;
        // Any other name fails here, so this also shows that no temporary or journal outlived the
        // saves.
        EXPECT_TRUE(name == "SPRITES.NEW.other-1" || name == "SPRITES.NEW.other-2") << name;
        const std::string other = contentsOf(name);
        EXPECT_EQ(other.size(), 7u + 31416u) << name;
        EXPECT_EQ(other.find_first_not_of(other.back(), 7), std::string::npos) << name;
    }
}

}  // namespace
