// A world as a site for a static game host: one zip whose index.html starts
// the world in fief at once, beside the page's files that play it and the
// world's five files. Made from the built web page (its player page and the
// list of the files the player loads), deterministic as a packed world is,
// and the same bytes as the page's own download of it.
#pragma once

#include <filesystem>

#include "fief/source/world_pack.h"

namespace fief_source {

// In the built web page: the player page, whose every WORLD_NAME_MARK
// becomes the world's name in the site's index.html, and the list of the
// other files it loads, one path a line.
inline constexpr char playerPageName[] = "play.html";
inline constexpr char playerListName[] = "player-files.txt";
inline constexpr char worldNameMark[] = "@WORLD_NAME@";
// Where the site holds the world's five files.
inline constexpr char siteWorldFolder[] = "world";

// The site's zip: index.html, the listed files in their order, world/ with
// the five files, then offline.json: them all for the service worker, and
// the hash of their paths and bytes (CRC-32) that keys its cache. Throws PackError naming what is missing or
// wrong in `site` (the built page) or in the world.
Bytes zipSite(const PackedWorld& world, const std::filesystem::path& site);

}  // namespace fief_source
