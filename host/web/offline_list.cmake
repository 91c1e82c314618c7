# Writes the site's offline.json: every file of the site (SITE), which the
# service worker keeps, and the build's content hash, which changes with any
# of them. Run at build time by host/web/CMakeLists.txt:
#   cmake -DSITE=DIR -P offline_list.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files offline.json)
list(SORT files)
set(digests "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 build)
string(JOIN "\",\n  \"" listed ${files})
file(WRITE ${SITE}/offline.json "{\"build\": \"${build}\", \"files\": [\n  \"${listed}\"\n]}\n")
