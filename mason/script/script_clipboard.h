// The script editor's text and the system's clipboard: the text's bytes are
// the PC's characters (as the editor and fief show them), the clipboard's
// text is UTF-8. Neither conversion allocates once `out` has its room.
#pragma once

#include <string>
#include <string_view>

namespace mason {

// The text's bytes as UTF-8: each byte the character the PC shows for it,
// tabs and line ends as they are.
void clipboardOf(std::string_view text, std::string& out);

// The clipboard's text as the text's bytes, every line end ("\r\n", "\r" or
// "\n") as `lineEnd`. Empty when it holds what the text cannot: a character
// the PC's set lacks, a control character other than a tab, bytes that are
// not UTF-8; `why` then says which.
bool textOfClipboard(std::string_view utf8, std::string_view lineEnd, std::string& out, std::string& why);

}  // namespace mason
