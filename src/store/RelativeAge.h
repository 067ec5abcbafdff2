#pragma once

#include <QString>

// How long ago something happened, as the lists show it: "now", "5 min ago", "2 h ago",
// "yesterday", then the date in the user's short format. Times are Unix seconds; `now` is
// a parameter so that callers and tests pin it. A time in the future, or not a number,
// reads as "now".
QString relativeAge(double timestamp, double now);
