#pragma once
// The GL entry points: libepoxy over desktop GL 3.3 core, or the GL ES 3.0
// headers themselves in a VARNOK_GLES build (the phones, and the desktop check
// of the phone renderer), so nothing outside ES 3.0 compiles there.
#ifdef VARNOK_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
