// Text from outside the program made safe to show on a terminal: control
// characters are shown escaped, so a file name or a line of a file cannot
// move the cursor, retitle the window or clear the screen.
#pragma once

#include <string>
#include <string_view>

namespace ringfocus {

// Each byte below 0x20, DEL and the two bytes of a C1 control in UTF-8
// (U+0080..U+009F) as \xHH, a backslash as \\; every other byte as it
// stands.
std::string printable(std::string_view text);

}  // namespace ringfocus
