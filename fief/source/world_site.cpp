// The site's zip, from the built page's player files.
#include "fief/source/world_site.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fief_source {

namespace fs = std::filesystem;

namespace {

// A path of the list: relative, of plain names, none "." or "..".
bool isSafeEntry(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

// The zip's own checksum (CRC-32, reflected, as zlib's), carried on over `bytes`.
uint32_t crc32(uint32_t crc, std::span<const uint8_t> bytes) {
    crc = ~crc;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// What the service worker keeps of the site, and the site's content hash
// (every entry's path and bytes) for its cache: offline.json, as the web
// build writes the page's own.
Bytes offlineList(const NamedFiles& entries) {
    uint32_t crc = 0;
    std::string listed;
    for (const auto& [path, bytes] : entries) {
        const uint8_t end = 0;
        crc = crc32(crc32(crc32(crc, {reinterpret_cast<const uint8_t*>(path.data()), path.size()}), {&end, 1}), *bytes);
        listed += (listed.empty() ? "\"" : "\",\n  \"") + path;
    }
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08x", crc);
    const std::string json = "{\"build\": \"" + std::string(hash) + "\", \"files\": [\n  " + listed + "\"\n]}\n";
    return Bytes(json.begin(), json.end());
}

Bytes siteFile(const fs::path& site, const std::string& name) {
    const fs::path path = site / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw PackError(path.string() + ": missing from the built web page (tools/build-web.sh builds it)");
    return readFile(path);
}

}  // namespace

Bytes zipSite(const PackedWorld& world, const fs::path& site) {
    if (const std::string fault = worldNameFault(world.name); !fault.empty()) throw PackError(fault);
    // The name holds no character that means anything in HTML.
    const Bytes page = siteFile(site, playerPageName);
    std::string index(page.begin(), page.end());
    const std::string_view mark = worldNameMark;
    for (size_t at = index.find(mark); at != std::string::npos; at = index.find(mark, at + world.name.size()))
        index.replace(at, mark.size(), world.name);
    const Bytes indexBytes(index.begin(), index.end());

    const Bytes list = siteFile(site, playerListName);
    std::vector<std::pair<std::string, Bytes>> files;
    std::string_view rest(reinterpret_cast<const char*>(list.data()), list.size());
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty()) continue;
        if (!isSafeEntry(line) || line == "index.html" || line == "offline.json" ||
            line.starts_with(std::string(siteWorldFolder) + "/"))
            throw PackError((site / playerListName).string() + ": \"" + std::string(line) +
                            "\" is not a file of the page");
        files.push_back({std::string(line), siteFile(site, std::string(line))});
    }

    NamedFiles entries{{"index.html", &indexBytes}};
    for (const auto& [name, bytes] : files) entries.push_back({name, &bytes});
    for (const auto& [name, bytes] : builtFilesOf(world.built))
        entries.push_back({std::string(siteWorldFolder) + "/" + name, bytes});
    const Bytes offline = offlineList(entries);
    entries.push_back({"offline.json", &offline});
    return zipFiles(entries);
}

}  // namespace fief_source
