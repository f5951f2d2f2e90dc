#pragma once
// The windows' text face: the system's own UI font, for Latin and Cyrillic alike.

namespace kestrion {

// Call once the application exists. On Windows the UI font comes first, and after it faces
// that stand in where it is missing: under Wine, Qt knows only the host's fonts, and without
// a face to fall back on it took the first family it knew (a serif maths face) for every
// Latin text. Elsewhere the desktop's font is left as it is.
void useUiFont();

}  // namespace kestrion
