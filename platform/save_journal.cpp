// The save journal: its file format, its making and committing, and the
// finishing of saves that were cut short.
#include "platform/save_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

namespace platform::journal {

namespace {

constexpr char header[] = "fief save journal\n";
constexpr char committed[] = "commit\n";
constexpr char namePrefix[] = ".save-";
constexpr char nameSuffix[] = ".journal";
constexpr size_t maxJournalBytes = 1 << 20;  // far beyond the names of any save
constexpr int journalAttempts = 100;

const char* folderName(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

int lockFile(int fd, int how) {
    int result;
    while ((result = flock(fd, how)) != 0 && errno == EINTR) {
    }
    return result;
}

int writeText(int fd, const std::string& text) {
    return writeAll(fd, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// The whole file, or nothing when it cannot be read or is larger than `limit`.
std::optional<std::string> readAll(int fd, size_t limit) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return bytes;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || bytes.size() + size_t(n) > limit) return std::nullopt;
        bytes.append(buffer, size_t(n));
    }
}

// Paths in the journal: by name within its own folder, so that a folder
// moved after a cut-short save still finishes; elsewhere (a link's target)
// from the root.
std::string stored(const std::string& path, const std::string& folder) {
    if (folderOf(path) == folder) return path.substr(folder.size());
    return std::filesystem::absolute(path).string();
}
std::string reached(const std::string& path, const std::string& folder) {
    return path.front() == '/' ? path : folder + path;
}

// A path is its length in bytes, a space and its bytes.
void putPath(std::string& out, const std::string& path) { out += std::to_string(path.size()) + ' ' + path; }

bool takePath(const std::string& in, size_t& at, std::string& path) {
    size_t length = 0, digits = 0;
    for (; at < in.size() && in[at] >= '0' && in[at] <= '9' && digits < 5; ++at, ++digits)
        length = length * 10 + size_t(in[at] - '0');
    if (digits == 0 || length == 0 || at >= in.size() || in[at++] != ' ' || in.size() - at < length) return false;
    path = in.substr(at, length);
    at += length;
    return path.find('\0') == std::string::npos;
}

struct Contents {
    std::vector<Entry> entries;
    bool committed = false;
};

// A journal's entries as the program reaches them; none for a file that
// does not begin as ours. Entries after a damaged line are not trusted, and
// a journal with one is not committed.
std::optional<Contents> parse(const std::string& in, const std::string& folder) {
    if (in.compare(0, std::strlen(header), header) != 0) return std::nullopt;
    Contents c;
    size_t at = std::strlen(header);
    while (at + 2 < in.size() && (in[at] == 'R' || in[at] == 'P') && in[at + 1] == ' ') {
        Entry e{in[at] == 'P', {}, {}};
        size_t next = at + 2;
        if (!takePath(in, next, e.temporary) || next >= in.size() || in[next++] != ' ' ||
            !takePath(in, next, e.target) || next >= in.size() || in[next] != '\n')
            return c;
        e.temporary = reached(e.temporary, folder);
        e.target = reached(e.target, folder);
        c.entries.push_back(std::move(e));
        at = next + 1;
    }
    c.committed = in.compare(at, std::string::npos, committed) == 0;
    return c;
}

std::string text(const std::vector<Entry>& entries, const std::string& folder) {
    std::string out = header;
    for (const Entry& e : entries) {
        out += e.inPlace ? "P " : "R ";
        putPath(out, stored(e.temporary, folder));
        out += ' ';
        putPath(out, stored(e.target, folder));
        out += '\n';
    }
    return out;
}

bool isJournalName(const std::string& name) {
    const size_t prefix = std::strlen(namePrefix), suffix = std::strlen(nameSuffix);
    if (name.size() != prefix + 8 + suffix || name.compare(0, prefix, namePrefix) != 0 ||
        name.compare(prefix + 8, suffix, nameSuffix) != 0)
        return false;
    return name.substr(prefix, 8).find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool isRegular(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Finishes a committed journal's entries (a temporary already gone was
// renamed before the cut); the first failure's words, or none.
std::string finish(const std::vector<Entry>& entries) {
    std::string failure;
    for (const Entry& e : entries) {
        if (!isRegular(e.temporary)) continue;
        if (e.inPlace) {
            const int fd = open(e.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            const std::optional<std::string> bytes = fd < 0 ? std::nullopt : readAll(fd, SIZE_MAX);
            if (fd >= 0) close(fd);
            try {
                if (!bytes) throw std::runtime_error(e.temporary + ": " + std::strerror(errno));
                writeInPlace(e.target, {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
                unlink(e.temporary.c_str());
            } catch (const std::exception& error) {
                if (failure.empty()) failure = error.what();
            }
        } else if (rename(e.temporary.c_str(), e.target.c_str()) != 0 && failure.empty()) {
            failure = e.target + ": " + std::strerror(errno);
        }
    }
    std::set<std::string> folders;
    for (const Entry& e : entries) folders.insert(folderOf(e.target));
    for (const std::string& folder : folders) syncFolder(folder);
    return failure;
}

void recoverJournal(const std::string& folder, const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened, named;
    std::optional<Contents> contents;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && lockFile(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
        if (const std::optional<std::string> bytes = readAll(fd, maxJournalBytes)) {
            // Empty, it was made by a save killed before its first byte.
            if (bytes->empty()) unlink(path.c_str());
            contents = parse(*bytes, folder);
        }
    if (!contents) {  // not ours, or its save is still going on
        close(fd);
        return;
    }
    std::string names;
    for (const Entry& e : contents->entries) names += (names.empty() ? "" : ", ") + baseName(e.target);
    const char* where = folderName(folder);
    if (contents->committed) {
        if (const std::string failure = finish(contents->entries); !failure.empty()) {
            std::fprintf(stderr, "%s: a save that was cut short could not be finished: %s\n", where, failure.c_str());
            close(fd);
            return;  // kept, to be finished once the failure is mended
        }
        std::fprintf(stderr, "%s: finished a save that was cut short (%s)\n", where, names.c_str());
    } else {
        for (const Entry& e : contents->entries)
            if (isRegular(e.temporary)) unlink(e.temporary.c_str());
        std::fprintf(stderr, "%s: undid a save that was cut short; %s kept as before it\n", where, names.c_str());
    }
    unlink(path.c_str());
    syncFolder(folder);
    close(fd);
}

}  // namespace

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string randomDigits() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string digits;
    for (int i = 0; i < 8; ++i) digits += "0123456789abcdef"[generator() % 16];
    return digits;
}

void syncFolder(const std::string& folder) {
    const int fd = open(folderName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::optional<Journal> Journal::begin(const std::string& folder, const std::vector<Entry>& entries) {
    const std::string contents = text(entries, folder);
    for (int attempt = 0; attempt < journalAttempts; ++attempt) {
        std::string path = folder + namePrefix + randomDigits() + nameSuffix;
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::nullopt;
        Journal made(std::move(path), fd);
        // Locked before its first byte, so that no one takes it for a
        // leftover; one taken for an empty leftover before the lock is given up.
        if (lockFile(fd, LOCK_EX) != 0 && errno != ENOSYS && errno != EOPNOTSUPP) return std::nullopt;
        struct stat info;
        if (fstat(fd, &info) != 0) return std::nullopt;
        if (info.st_nlink == 0) {
            made.fd_ = -1;
            close(fd);
            continue;
        }
        if (writeText(fd, contents) != 0) return std::nullopt;
        return made;
    }
    return std::nullopt;
}

Journal::Journal(Journal&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) { other.fd_ = -1; }

Journal::~Journal() {
    if (fd_ < 0) return;
    unlink(path_.c_str());
    close(fd_);
}

int Journal::commit(const std::vector<Entry>& entries) {
    const std::string contents = text(entries, folderOf(path_)) + committed;
    if (const int error = writeText(fd_, contents); error != 0) return error;
    if (fsync(fd_) != 0) return errno;
    syncFolder(folderOf(path_));
    return 0;
}

void recover(const std::string& folder) {
    std::vector<std::string> journals;
    if (DIR* listing = opendir(folderName(folder))) {
        while (const dirent* entry = readdir(listing))
            if (isJournalName(entry->d_name)) journals.push_back(folder + entry->d_name);
        closedir(listing);
    }
    for (const std::string& path : journals) recoverJournal(folder, path);
}

}  // namespace platform::journal
