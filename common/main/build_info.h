// What this build is: compiler and flavour, for the banner and the crash report.
#pragma once

namespace zvc {

// For example "g++ 12.2.0, sanitized debug build".
const char *build_description();

}
